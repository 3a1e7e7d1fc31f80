// The error box on the accessibility bus: a second window of the application while it is shown,
// an alert whose text and OK a screen reader reads when the box takes the keyboard.
#include "platform/forms/fltk/AccessibleErrorBox.h"

#include <array>
#include <optional>

#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/AccessibleObject.h"
#include "platform/forms/fltk/AccessibleTree.h"
#include "platform/forms/fltk/AtkLibrary.h"

namespace forms::fltk::accessibility {
namespace {

std::optional<TShownErrorBox> shown;
std::array<AtkObject*, 3> parts{};  // alert, text, OK; each holds a reference

AtkObject*& Slot(int part) {
  return parts[static_cast<std::size_t>(part + 1)];
}

}  // namespace

const TShownErrorBox* ShownErrorBox() {
  return shown ? &*shown : nullptr;
}

AtkObject* ErrorBoxAccessible(int part) {
  if (!shown || part < -1 || part > 1) return nullptr;
  AtkObject*& object = Slot(part);
  if (object == nullptr) {
    constexpr TAccessibleKind kinds[] = {TAccessibleKind::Alert, TAccessibleKind::AlertText,
                                         TAccessibleKind::AlertButton};
    object = NewAccessible(kinds[part + 1], nullptr, part);
    Atk().atk_object_set_parent_(object,
                                 part < 0 ? ApplicationAccessible() : ErrorBoxAccessible(-1));
  }
  return object;
}

void ErrorBoxShown(Fl_Window& box, Fl_Widget& textWidget, Fl_Widget& ok, const std::string& caption,
                   const std::string& text) {
  shown = TShownErrorBox{&box, &textWidget, &ok, caption, text};
  if (!Active()) return;
  AtkObject* alert = ErrorBoxAccessible(-1);
  Atk().g_signal_emit_by_name_(ApplicationAccessible(), "children-changed::add",
                               static_cast<guint>(Atk().atk_object_get_index_in_parent_(alert)),
                               alert);
  FocusMayHaveMoved();  // the box is the active window now, its OK focused
}

void ErrorBoxClosed() {
  if (!shown) return;
  AtkObject* alert = Slot(-1);
  const gint index = alert != nullptr ? Atk().atk_object_get_index_in_parent_(alert) : -1;
  shown.reset();
  if (!Active()) return;
  FocusMayHaveMoved();  // back to the window that had the keyboard, if it has it again
  if (alert != nullptr)
    Atk().g_signal_emit_by_name_(ApplicationAccessible(), "children-changed::remove",
                                 static_cast<guint>(index), alert);
  for (AtkObject*& object : parts) {
    if (object == nullptr) continue;
    AsAccessible(object)->gone = true;
    Atk().atk_object_notify_state_change_(object, ATK_STATE_DEFUNCT, TRUE);
    Atk().g_object_unref_(object);
    object = nullptr;
  }
}

}  // namespace forms::fltk::accessibility
