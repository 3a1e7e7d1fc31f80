// Key presses and releases, handed to ATK's key-event listeners before a window acts on them, as
// a toolkit does: a screen reader's own keys (Where Am I, its modifier) reach it this way, and
// the keys it takes for itself never reach the window.
#include "platform/forms/fltk/AccessibleKeys.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <map>
#include <string>
#include <utility>

#include "platform/forms/fltk/Accessibility.h"

namespace forms::fltk::accessibility {
namespace {

using TListener = std::pair<AtkKeySnoopFunc, gpointer>;

std::map<guint, TListener>& Listeners() {
  static std::map<guint, TListener> listeners;
  return listeners;
}

bool IsGraphicAscii(const std::string& text) {
  return text.size() == 1 && text[0] > ' ' && text[0] < 0x7f;
}

// What a toolkit puts in the event's string: the character typed where it is a visible one,
// else the key's name ("space", "Return", "KP_Enter", "c" for Ctrl+C).
std::string KeyString(bool press, const std::string& typed, KeySym keysym) {
  if (IsGraphicAscii(typed)) return typed;
  // Text beyond ASCII comes in UTF-8 from FLTK's own look-up, made for the press.
  if (press && Fl::event_length() > 0 && static_cast<unsigned char>(Fl::event_text()[0]) >= 0x80)
    return Fl::event_text();
  const char* name = XKeysymToString(keysym);
  return name != nullptr ? name : std::string();
}

}  // namespace

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  static guint lastId = 0;
  Listeners()[++lastId] = {listener, data};
  return lastId;
}

void RemoveKeyEventListener(guint id) {
  Listeners().erase(id);
}

bool KeyTaken(int event) {
  if (!Active() || Listeners().empty() || (event != FL_KEYBOARD && event != FL_KEYUP)) return false;
  if (fl_xevent == nullptr || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
    return false;
  XKeyEvent key = fl_xevent->xkey;
  char typed[16] = {};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&key, typed, sizeof typed - 1, &keysym, nullptr);
  const bool press = key.type == KeyPress;
  std::string text = KeyString(press, std::string(typed, length > 0 ? length : 0), keysym);
  AtkKeyEventStruct atkEvent{};
  atkEvent.type = press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  atkEvent.state = key.state;  // the modifiers held before this key, as X and GDK give them
  atkEvent.keyval = static_cast<guint>(keysym);
  atkEvent.length = static_cast<gint>(text.size());
  atkEvent.string = text.data();
  atkEvent.keycode = static_cast<guint16>(key.keycode);
  atkEvent.timestamp = static_cast<guint32>(key.time);
  // Every listener hears the key, as with a toolkit; one that takes it keeps it from the window.
  // (A listener may remove itself, or another, while it runs.)
  const auto listeners = Listeners();
  bool taken = false;
  for (const auto& [id, listener] : listeners)
    if (Listeners().contains(id) && listener.first(&atkEvent, listener.second) != 0) taken = true;
  return taken;
}

}  // namespace forms::fltk::accessibility
