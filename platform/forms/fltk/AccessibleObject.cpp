// The ATK objects of the window, read from the window classes at every question.
#include "platform/forms/fltk/AccessibleObject.h"
#include "platform/forms/fltk/AtkLibrary.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Window.H>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/fltk/AccessibleActions.h"
#include "platform/forms/fltk/AccessibleErrorBox.h"
#include "platform/forms/fltk/AccessibleTree.h"
#include "platform/forms/fltk/FltkPeer.h"
#include "platform/forms/fltk/FltkScale.h"

namespace forms::fltk::accessibility {
namespace {

using Kind = TAccessibleKind;

// Instance class of the registered types. It adds nothing to AtkObjectClass, so InitClass can fill
// AtkObjectClass's slots in place, and its size is what the type registrations below give GObject.
struct TAccessibleClass {
  AtkObjectClass base;
};

// AtkObject's own class, set in InitClass before its slots are overridden. RefStateSet starts from
// its ref_state_set, so the states ATK keeps itself are kept.
gpointer parentClass = nullptr;

// Objects of the types registered below are allocated at sizeof(TAccessible), so each instance
// pointer the vtables receive is read as a TAccessible, whatever interface type it arrives as.
TAccessible* Self(gpointer object) {
  return reinterpret_cast<TAccessible*>(object);
}

// A radio button's or list row's object holds its container's control and tells itself apart by
// `item`, so one lookup serves both the container and its rows. It gives nullptr for any other
// control.
const TStrings* ItemsOf(const TAccessible& a) {
  if (auto* group = dynamic_cast<const TRadioGroup*>(a.control)) return &group->Items();
  if (auto* list = dynamic_cast<const TListBox*>(a.control)) return &list->Items();
  return nullptr;
}

// Gives -1 for no selection and for any other control, a null one included, which is what the
// error box's parts (made with no control) get as their shownIndex.
int SelectedIndexOf(const TControl* control) {
  if (auto* group = dynamic_cast<const TRadioGroup*>(control)) return group->ItemIndex();
  if (auto* list = dynamic_cast<const TListBox*>(control)) return list->ItemIndex();
  return -1;
}

// Kinds whose children are the rows read from Items, not child controls.
bool HasItems(Kind kind) {
  return kind == Kind::RadioGroup || kind == Kind::List;
}

// These kinds have no control; all they say comes from ShownErrorBox.
bool InErrorBox(Kind kind) {
  return kind == Kind::Alert || kind == Kind::AlertText || kind == Kind::AlertButton;
}

// The box that an error box's part belongs to; nullptr once it has closed.
const TShownErrorBox* BoxOf(const TAccessible& a) {
  // ErrorBoxClosed marks its objects gone, so an old box's object stays empty instead of reading
  // the text of a box shown after it.
  return a.gone ? nullptr : ShownErrorBox();
}

// --- AtkObject ---

const gchar* GetName(AtkObject* object) {
  // Each name points into a string held by the application, a control or the shown box, and lives
  // only as long as that string is unchanged.
  const TAccessible& a = *Self(object);
  if (a.kind == Kind::Application) return Application->Title().c_str();
  if (InErrorBox(a.kind)) {
    const TShownErrorBox* box = BoxOf(a);
    if (box == nullptr) return nullptr;
    // The alert speaks the caption, the text part the message, and OK a fixed label.
    return a.kind == Kind::Alert       ? box->caption.c_str()
           : a.kind == Kind::AlertText ? box->text.c_str()
                                       : "OK";
  }
  if (a.control == nullptr) return nullptr;
  if (a.kind == Kind::RadioButton || a.kind == Kind::ListItem) {
    const TStrings* items = ItemsOf(a);
    // A row whose index is no longer below the item count, as after the items shrank, has no name
    // instead of indexing past the end.
    return items != nullptr && a.item < items->Count() ? (*items)[a.item].c_str() : nullptr;
  }
  // An empty caption reports no name rather than an empty one.
  return a.control->Caption().empty() ? nullptr : a.control->Caption().c_str();
}

// The hint, as the tooltip shows it: a radio button's is its group's. A list row has none: the
// list's hint is said once, as the list takes the focus, not again at every row moved to.
const gchar* GetDescription(AtkObject* object) {
  const TAccessible& a = *Self(object);
  // HintShownBy picks whose hint the tooltip shows, so a radio button reports its group's hint.
  if (a.control == nullptr || a.kind == Kind::ListItem) return nullptr;
  const TControl* shownBy = a.control->HintShownBy();
  return shownBy != nullptr ? shownBy->Hint().c_str() : nullptr;
}

AtkRole GetRole(AtkObject* object) {
  // A radio group is a plain panel to assistive technologies; only its buttons carry a radio role.
  switch (Self(object)->kind) {
    case Kind::Application:
      return ATK_ROLE_APPLICATION;
    case Kind::Dialog:
      return ATK_ROLE_DIALOG;
    case Kind::Panel:
    case Kind::RadioGroup:
      return ATK_ROLE_PANEL;
    case Kind::RadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case Kind::CheckBox:
      return ATK_ROLE_CHECK_BOX;
    case Kind::PushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case Kind::List:
      return ATK_ROLE_LIST;
    case Kind::ListItem:
      return ATK_ROLE_LIST_ITEM;
    case Kind::Alert:
      return ATK_ROLE_ALERT;
    case Kind::AlertText:
      return ATK_ROLE_LABEL;
    case Kind::AlertButton:
      return ATK_ROLE_PUSH_BUTTON;
  }
  // Only a value outside the enum reaches this.
  return ATK_ROLE_UNKNOWN;
}

// The main form counts only while its peer has a widget; before that and after it, the application
// reports no window.
TForm* ShownForm() {
  TForm* form = Application->MainForm();
  return form != nullptr && TFltkPeer::WidgetOf(*form) != nullptr ? form : nullptr;
}

gint GetNChildren(AtkObject* object) {
  const TAccessible& a = *Self(object);
  // At most two children: the shown form first, then the alert. With only the box shown the count
  // is 1 and the alert is child 0.
  if (a.kind == Kind::Application)
    return (ShownForm() != nullptr ? 1 : 0) + (ShownErrorBox() != nullptr ? 1 : 0);
  // The alert's two children are its text and OK, none once its box has closed.
  if (a.kind == Kind::Alert) return BoxOf(a) != nullptr ? 2 : 0;
  if (a.control == nullptr) return 0;
  // Relies on these kinds being made only over a radio group or list, so that ItemsOf is not null.
  if (HasItems(a.kind)) return ItemsOf(a)->Count();
  if (auto* container = dynamic_cast<const TWinControl*>(a.control))
    return container->ControlCount();
  return 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
  const TAccessible& a = *Self(object);
  // The range check uses the same count as GetNChildren, so no branch below needs its own.
  if (index < 0 || index >= GetNChildren(object)) return nullptr;
  AtkObject* child = nullptr;
  // With the form shown, index 0 is the form and 1 the alert; without it, the only index, 0, is
  // the alert.
  if (a.kind == Kind::Application)
    child =
        index == 0 && ShownForm() != nullptr ? AccessibleOf(*ShownForm()) : ErrorBoxAccessible(-1);
  else if (a.kind == Kind::Alert)
    child = ErrorBoxAccessible(index);
  else if (HasItems(a.kind))
    child = ItemAccessible(*a.control, index);
  else
    child = AccessibleOf(*static_cast<const TWinControl*>(a.control)->Controls(index));
  // ref_child hands out a new reference, which the caller releases.
  return child != nullptr ? static_cast<AtkObject*>(Atk().g_object_ref_(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
  const TAccessible& a = *Self(object);
  // Mirrors RefChild's order: 1 behind a shown form, else 0.
  if (a.kind == Kind::Alert) return ShownForm() != nullptr ? 1 : 0;  // after the main window
  if (a.kind == Kind::AlertText || a.kind == Kind::AlertButton) return a.item;
  if (a.kind == Kind::Application || a.control == nullptr) return -1;
  // Rows and radio buttons carry their index in `item`; other controls are searched for in their
  // parent's list.
  if (a.item >= 0) return a.item;
  const TWinControl* parent = a.control->Parent();
  // A control without a parent is the dialog.
  if (parent == nullptr) return 0;  // the dialog, the application's one child
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (parent->Controls(i) == a.control) return i;
  // -1 when the control is no longer among its parent's children.
  return -1;
}

bool IsActiveWindow(const AtkObject* object) {
  return object != nullptr && ActiveWindowAccessible() == object;
}

// The control that takes the focus for this object, while its window has the keyboard: a radio
// group's is on its selected button.
bool HasFocus(const TAccessible& a) {
  // Needs a non-null control; RefStateSet checks that before calling. Focus needs both the form's
  // active control and the form being the active window.
  const TForm* form = a.control->ParentForm();
  if (form == nullptr || form->ActiveControl() != a.control) return false;
  const TAccessible* window = AsAccessible(ActiveWindowAccessible());
  if (window == nullptr || window->control != form) return false;
  // Of a group, only its selected button claims the focus, never the group itself.
  if (a.kind == Kind::RadioButton) return a.item == SelectedIndexOf(a.control);
  return a.kind != Kind::RadioGroup;
}

// Declared ahead because Showing uses PlaceOf, defined below it.
bool Showing(const TAccessible& a);

// The box's parts as a toolkit's message dialog has them: a modal alert, active while it has
// the keyboard; its text; OK, focused while it has the keyboard.
AtkStateSet* AddErrorBoxStates(AtkObject* object, AtkStateSet* states) {
  const TAccessible& a = *Self(object);
  const TShownErrorBox* box = BoxOf(a);
  // A closed box's parts report only DEFUNCT.
  if (box == nullptr) {
    Atk().atk_state_set_add_state_(states, ATK_STATE_DEFUNCT);
    return states;
  }
  for (const AtkStateType state :
       {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING})
    Atk().atk_state_set_add_state_(states, state);
  switch (a.kind) {
    case Kind::Alert:
      Atk().atk_state_set_add_state_(states, ATK_STATE_MODAL);
      if (IsActiveWindow(object)) Atk().atk_state_set_add_state_(states, ATK_STATE_ACTIVE);
      break;
    case Kind::AlertText:
      Atk().atk_state_set_add_state_(states, ATK_STATE_MULTI_LINE);
      break;
    default:
      Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSABLE);
      // OK is focused only while FLTK's focus is on its widget and the alert is the active window.
      if (Fl::focus() == box->ok && IsActiveWindow(ErrorBoxAccessible(-1)))
        Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSED);
      break;
  }
  return states;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  // The parent's set comes back as a new reference, which is what this function returns too, added
  // to.
  AtkStateSet* states = static_cast<AtkObjectClass*>(parentClass)->ref_state_set(object);
  const TAccessible& a = *Self(object);
  if (a.kind == Kind::Application) return states;
  if (InErrorBox(a.kind)) return AddErrorBoxStates(object, states);
  if (a.control == nullptr) {
    Atk().atk_state_set_add_state_(states, ATK_STATE_DEFUNCT);
    return states;
  }
  // EnabledInParents counts disabled ancestors, so a button in a disabled panel is neither ENABLED
  // nor FOCUSABLE.
  const bool enabled = a.control->EnabledInParents();
  if (enabled) {
    Atk().atk_state_set_add_state_(states, ATK_STATE_ENABLED);
    Atk().atk_state_set_add_state_(states, ATK_STATE_SENSITIVE);
  }
  // Every control is VISIBLE; SHOWING also needs the form visible and, for a row, a place inside
  // the list.
  Atk().atk_state_set_add_state_(states, ATK_STATE_VISIBLE);
  if (Showing(a)) Atk().atk_state_set_add_state_(states, ATK_STATE_SHOWING);
  switch (a.kind) {
    case Kind::Dialog:
      if (IsActiveWindow(object)) Atk().atk_state_set_add_state_(states, ATK_STATE_ACTIVE);
      break;
    case Kind::RadioButton:
      Atk().atk_state_set_add_state_(states, ATK_STATE_CHECKABLE);
      if (a.item == SelectedIndexOf(a.control))
        Atk().atk_state_set_add_state_(states, ATK_STATE_CHECKED);
      // A radio button goes on to take the focusable and focused states of the plain buttons.
      [[fallthrough]];
    case Kind::PushButton:
    case Kind::List:
      if (enabled) Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSABLE);
      if (HasFocus(a)) Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSED);
      break;
    case Kind::CheckBox:
      Atk().atk_state_set_add_state_(states, ATK_STATE_CHECKABLE);
      // Relies on the CheckBox kind being made only over a TCheckBox.
      if (static_cast<const TCheckBox*>(a.control)->Checked())
        Atk().atk_state_set_add_state_(states, ATK_STATE_CHECKED);
      if (enabled) Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSABLE);
      if (HasFocus(a)) Atk().atk_state_set_add_state_(states, ATK_STATE_FOCUSED);
      break;
    case Kind::ListItem:
      Atk().atk_state_set_add_state_(states, ATK_STATE_SELECTABLE);
      if (a.item == SelectedIndexOf(a.control))
        Atk().atk_state_set_add_state_(states, ATK_STATE_SELECTED);
      break;
    default:
      break;
  }
  return states;
}

// --- AtkComponent: places in the pixels of the display, as the window draws them ---

struct TPlace {
  // Pixels, relative to the top-left of `top`'s client area.
  TRect rect;                // in the window's client area
  Fl_Window* top = nullptr;  // that window
};

// Finds where an object sits in its window. The dialog is its own window, at 0,0 with the window's
// size.
bool PlaceOf(Kind kind, const TControl* control, int item, TPlace& place) {
  if (control == nullptr || kind == Kind::Application) return false;
  Fl_Widget* widget = TFltkPeer::WidgetOf(*control);
  if (widget == nullptr) return false;
  if (kind == Kind::Dialog) {
    place.top = widget->as_window();
    place.rect = {0, 0, widget->w(), widget->h()};
    return place.top != nullptr;
  }
  place.top = widget->top_window();
  if (place.top == nullptr) return false;
  // FLTK gives a widget's x and y relative to its enclosing window, which is what `rect` holds.
  place.rect = {widget->x(), widget->y(), widget->w(), widget->h()};
  const TForm* form = control->ParentForm();
  // 12 is the text height used when the control has no form.
  const int textHeight = form != nullptr ? form->Font().PixelHeight() : 12;
  if (kind == Kind::RadioButton) {
    // ButtonBounds places the button inside its group; adding the peer's WindowBounds origin
    // before DisplayScale converts to pixels. Example: origin (10,20) and button (4,30,80,16) give
    // (14,50,80,16) before scaling.
    const TRect inside = static_cast<const TRadioGroup*>(control)->ButtonBounds(item, textHeight);
    const TRect origin = static_cast<const TFltkPeer*>(control->Peer())->WindowBounds();
    place.rect = DisplayScale().Pixels(
        {origin.Left + inside.Left, origin.Top + inside.Top, inside.Width, inside.Height});
  } else if (kind == Kind::ListItem) {
    // A list's widget is an Fl_Browser, with rows taken to be one text height each. Example: y
    // 100, box inset 2, row height 20, row 3, scrolled 40 gives a top of 100+2+60-40 = 122.
    const auto* browser = static_cast<const Fl_Browser*>(widget);
    const int rowHeight = DisplayScale().Pixels(textHeight);
    const int dx = Fl::box_dx(browser->box()), dy = Fl::box_dy(browser->box());
    // The row's width leaves out the box's frame and a visible scrollbar.
    const int scrollbar = browser->scrollbar.visible() ? browser->scrollbar.w() : 0;
    place.rect = {
        widget->x() + dx,
        widget->y() + dy + item * rowHeight - const_cast<Fl_Browser*>(browser)->position(),
        widget->w() - Fl::box_dw(browser->box()) - scrollbar, rowHeight};
  }
  return true;
}

bool PlaceOf(const TAccessible& a, TPlace& place) {
  // The box's parts sit in the box's own window, the alert at its origin.
  if (InErrorBox(a.kind)) {
    const TShownErrorBox* box = BoxOf(a);
    if (box == nullptr) return false;
    const Fl_Widget* widget = a.kind == Kind::Alert       ? box->window
                              : a.kind == Kind::AlertText ? box->textWidget
                                                          : box->ok;
    place.top = box->window;
    place.rect = a.kind == Kind::Alert ? TRect{0, 0, widget->w(), widget->h()}
                                       : TRect{widget->x(), widget->y(), widget->w(), widget->h()};
    return true;
  }
  return PlaceOf(a.kind, a.control, a.item, place);
}

// A control shows while its form is visible; a row must also overlap its list.
bool Showing(const TAccessible& a) {
  const TForm* form = a.control->ParentForm();
  if (form == nullptr || !form->Visible()) return false;
  if (a.kind != Kind::ListItem) return true;
  TPlace place, list;
  if (!PlaceOf(a, place) || !PlaceOf(Kind::List, a.control, -1, list)) return false;
  // A row only partly scrolled into view still shows. Example: a row at 90 of height 20 against a
  // list at 100 of height 200: 110 > 100 and 90 < 300.
  return place.rect.Top + place.rect.Height > list.rect.Top &&
         place.rect.Top < list.rect.Top + list.rect.Height;
}

// Reports -1 for all four when the object has no place.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordType) {
  *x = *y = *width = *height = -1;
  const TAccessible& a = *Self(component);
  TPlace place;
  if (!PlaceOf(a, place)) return;
  int originX = 0, originY = 0;
  // Screen coordinates add the window's position on the screen to its client position.
  if (coordType == ATK_XY_SCREEN) {
    originX = place.top->x_root();
    originY = place.top->y_root();
  } else if (coordType == ATK_XY_PARENT) {
    AtkObject* parent = Atk().atk_object_get_parent_(reinterpret_cast<AtkObject*>(component));
    TPlace outer;
    if (parent != nullptr && parent->role != ATK_ROLE_APPLICATION &&
        PlaceOf(*Self(parent), outer)) {
      originX = -outer.rect.Left;
      originY = -outer.rect.Top;
    } else {
      originX = place.top->x_root();
      originY = place.top->y_root();
    }
  }
  *x = place.rect.Left + originX;
  *y = place.rect.Top + originY;
  *width = place.rect.Width;
  *height = place.rect.Height;
}

// OK takes the focus through FLTK; every other object only through its control's SetFocus, and
// only where CanFocus allows it.
gboolean GrabFocus(AtkComponent* component) {
  const TAccessible& a = *Self(component);
  if (a.kind == Kind::AlertButton) {
    const TShownErrorBox* box = BoxOf(a);
    return box != nullptr && box->ok->take_focus() != 0;
  }
  if (a.control == nullptr || !a.control->CanFocus()) return FALSE;
  a.control->SetFocus();
  return TRUE;
}

void InitComponent(gpointer iface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(iface);
  component->get_extents = GetExtents;
  component->grab_focus = GrabFocus;
}

// --- AtkAction: the click of the user ---

bool Clickable(Kind kind) {
  return kind == Kind::PushButton || kind == Kind::CheckBox || kind == Kind::RadioButton ||
         kind == Kind::ListItem || kind == Kind::AlertButton;
}

// OK closes the box a moment later, from FLTK's loop, as a click on it would.
void CloseErrorBox(void*) {
  // Hiding from a timeout lets DoAction return before the box's window goes.
  if (const TShownErrorBox* box = ShownErrorBox()) box->window->hide();
}

gint GetNActions(AtkAction* action) {
  return Clickable(Self(action)->kind) ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint index) {
  TAccessible& a = *Self(action);
  // Only action 0 exists.
  if (index != 0 || !Clickable(a.kind)) return FALSE;
  if (a.kind == Kind::AlertButton) {
    if (BoxOf(a) == nullptr) return FALSE;
    Fl::add_timeout(0.0, CloseErrorBox);
    return TRUE;
  }
  if (a.control == nullptr) return FALSE;
  // A control in a disabled parent would not get the user's click either.
  if (!a.control->EnabledInParents()) return FALSE;  // the user's click would not reach it
  // TRUE here means the click was queued, not that it has run.
  QueueClick(*a.control, a.item);
  return TRUE;
}

const gchar* GetActionName(AtkAction* action, gint index) {
  return index == 0 && Clickable(Self(action)->kind) ? "click" : nullptr;
}

void InitAction(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->get_n_actions = GetNActions;
  action->do_action = DoAction;
  action->get_name = GetActionName;
}

// --- AtkSelection, on the list: one row, chosen as by a click ---

TListBox* ListOf(AtkSelection* selection) {
  return static_cast<TListBox*>(Self(selection)->control);
}

// Unlike DoAction, the click runs at once, and the answer is whether that row is now the list's
// one; a click that did not take effect leaves another row and gives FALSE.
gboolean AddSelection(AtkSelection* selection, gint index) {
  TListBox* list = ListOf(selection);
  if (list == nullptr || index < 0 || index >= list->Items().Count() || !list->EnabledInParents())
    return FALSE;
  ClickNow(*list, index);
  return list->ItemIndex() == index;
}

gboolean Refuse(AtkSelection*) {
  return FALSE;  // a single-selection list keeps its row: the user cannot clear it either
}

gboolean RefuseIndex(AtkSelection*, gint) {
  return FALSE;
}

// A single-selection list has at most one selected child, so only index 0 is served, as a new
// reference.
AtkObject* RefSelection(AtkSelection* selection, gint index) {
  TListBox* list = ListOf(selection);
  if (list == nullptr || index != 0 || list->ItemIndex() < 0) return nullptr;
  return static_cast<AtkObject*>(Atk().g_object_ref_(ItemAccessible(*list, list->ItemIndex())));
}

gint GetSelectionCount(AtkSelection* selection) {
  TListBox* list = ListOf(selection);
  return list != nullptr && list->ItemIndex() >= 0 ? 1 : 0;
}

gboolean IsChildSelected(AtkSelection* selection, gint index) {
  TListBox* list = ListOf(selection);
  return list != nullptr && list->ItemIndex() == index;
}

// Clearing, removing and selecting all are refused: a row is chosen only by selecting another.
void InitSelection(gpointer iface, gpointer) {
  auto* selection = static_cast<AtkSelectionIface*>(iface);
  selection->add_selection = AddSelection;
  selection->clear_selection = Refuse;
  selection->ref_selection = RefSelection;
  selection->get_selection_count = GetSelectionCount;
  selection->is_child_selected = IsChildSelected;
  selection->remove_selection = RefuseIndex;
  selection->select_all_selection = Refuse;
}

// --- the types ---

void InitClass(gpointer klass, gpointer) {
  // Kept before this class's slots replace the parent's, for RefStateSet.
  parentClass = Atk().g_type_class_peek_parent_(klass);
  auto* object = static_cast<AtkObjectClass*>(klass);
  object->get_name = GetName;
  object->get_description = GetDescription;
  object->get_role = GetRole;
  object->get_n_children = GetNChildren;
  object->ref_child = RefChild;
  object->get_index_in_parent = GetIndexInParent;
  object->ref_state_set = RefStateSet;
}

GType AccessibleType() {
  // Registered once, on the first call. Every object has AtkComponent and AtkAction, and
  // GetNActions tells which kinds really have a click.
  static const GType type = [] {
    const GTypeInfo info{sizeof(TAccessibleClass), nullptr, nullptr, InitClass, nullptr, nullptr,
                         sizeof(TAccessible),      0,       nullptr, nullptr};
    const GType t = Atk().g_type_register_static_(Atk().atk_object_get_type_(),
                                                  "CorvantaAccessible", &info, GTypeFlags{});
    const GInterfaceInfo component{InitComponent, nullptr, nullptr};
    const GInterfaceInfo action{InitAction, nullptr, nullptr};
    Atk().g_type_add_interface_static_(t, Atk().atk_component_get_type_(), &component);
    Atk().g_type_add_interface_static_(t, Atk().atk_action_get_type_(), &action);
    return t;
  }();
  return type;
}

// Only the list offers a selection, so that no other object claims to have one.
GType ListAccessibleType() {
  // Derives from AccessibleType, keeping its slots and interfaces, and adds AtkSelection.
  static const GType type = [] {
    const GTypeInfo info{sizeof(TAccessibleClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(TAccessible),      0,       nullptr, nullptr};
    const GType t = Atk().g_type_register_static_(AccessibleType(), "CorvantaListAccessible", &info,
                                                  GTypeFlags{});
    const GInterfaceInfo selection{InitSelection, nullptr, nullptr};
    Atk().g_type_add_interface_static_(t, Atk().atk_selection_get_type_(), &selection);
    return t;
  }();
  return type;
}

// The windows (the dialog and the error box's alert) report their activation through AtkWindow's
// signals, which only an object of that interface has.
GType WindowAccessibleType() {
  static const GType type = [] {
    const GTypeInfo info{sizeof(TAccessibleClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(TAccessible),      0,       nullptr, nullptr};
    const GType t = Atk().g_type_register_static_(AccessibleType(), "CorvantaWindowAccessible",
                                                  &info, GTypeFlags{});
    // AtkWindow needs no slots filled; only its signals are wanted.
    const GInterfaceInfo window{nullptr, nullptr, nullptr};
    Atk().g_type_add_interface_static_(t, Atk().atk_window_get_type_(), &window);
    return t;
  }();
  return type;
}

// Each kind gets the type with the interfaces it answers to.
GType TypeOf(Kind kind) {
  if (kind == Kind::List) return ListAccessibleType();
  if (kind == Kind::Dialog || kind == Kind::Alert) return WindowAccessibleType();
  return AccessibleType();
}

}  // namespace

AtkObject* NewAccessible(TAccessibleKind kind, TControl* control, int item) {
  const GType type = TypeOf(kind);
  // g_object_new leaves one reference, owned by the caller. The fields are set before
  // atk_object_initialize, so the object is complete by the time ATK first reads it.
  auto* object = static_cast<TAccessible*>(Atk().g_object_new_(type, nullptr));
  object->kind = kind;
  object->control = control;
  object->item = item;
  // Records the selected index as it stands when the object is made.
  object->shownIndex = SelectedIndexOf(control);
  Atk().atk_object_initialize_(&object->base, nullptr);
  return &object->base;
}

// Gives nullptr for any AtkObject not of these types, such as one ATK or the bridge made.
TAccessible* AsAccessible(AtkObject* object) {
  return Atk().g_type_check_instance_is_a_(reinterpret_cast<GTypeInstance*>(object),
                                           AccessibleType())
             ? Self(object)
             : nullptr;
}

void RegisterAccessibleTypes() {
  // Kept for the program's life. The window type registers AtkWindow, whose signals the bridge
  // looks up by name as it starts.
  Atk().g_type_class_ref_(ListAccessibleType());
  // The class references are never dropped, so both types stay registered for the program's life.
  Atk().g_type_class_ref_(WindowAccessibleType());
}

}  // namespace forms::fltk::accessibility
