// The peers of the controls inside a window.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/forms/Backend.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ListNavigation.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/fltk/FltkFrame.h"
#include "platform/forms/fltk/FltkPeer.h"
#include "platform/forms/fltk/FltkScale.h"

namespace forms::fltk {
namespace {

using forms::ListRowForKey;
using forms::ListRowForTypedText;
using forms::TListKey;

// FLTK has changed its widget already: where the action is refused, the widget shows the
// control's state again.
template <typename Peer>
void CallBack(Fl_Widget* widget, void (Peer::*action)()) {
  auto* peer = static_cast<Peer*>(widget->user_data());
  if (!DeliverUserEvent([&] { (peer->*action)(); })) peer->Update(TPeerChange::Selection);
}

// A widget that draws nothing outside its bounds, as a native control clips its caption to
// itself: a caption longer than the control is cut at its edge rather than drawn over the frame
// or the control beside it.
template <typename Widget>
class TClipped : public Widget {
 public:
  using Widget::Widget;

 protected:
  void draw() override {
    fl_push_clip(this->x(), this->y(), this->w(), this->h());
    Widget::draw();
    fl_pop_clip();
  }
};

// A push button that Enter presses while it has the focus, as Space does: the way a focused
// button works on every desktop.
class TPushButton final : public TClipped<Fl_Button> {
 public:
  TPushButton() : TClipped<Fl_Button>(0, 0, 0, 0) {}

 protected:
  int handle(int event) override {
    if (IsEnterKeyEvent(event) && Fl::focus() == this) {
      simulate_key_action();
      do_callback();
      return 1;
    }
    return TClipped<Fl_Button>::handle(event);
  }
};

class TButtonPeer final : public TFltkPeer {
 public:
  explicit TButtonPeer(TButton& button) : TFltkPeer(button, new TPushButton), button_(button) {
    Widget()->callback([](Fl_Widget* w, void*) { CallBack(w, &TButtonPeer::Clicked); }, this);
  }
  void Clicked() { button_.UserClick(); }

 private:
  TButton& button_;
};

class TCheckBoxPeer final : public TFltkPeer {
 public:
  explicit TCheckBoxPeer(TCheckBox& box)
      : TFltkPeer(box, new TClipped<Fl_Check_Button>(0, 0, 0, 0)), box_(box) {
    // A flat box of the window's colour, so that the focus frame is wiped when it goes.
    Widget()->box(FL_FLAT_BOX);
    Widget()->callback([](Fl_Widget* w, void*) { CallBack(w, &TCheckBoxPeer::Clicked); }, this);
    ShowSelection();
  }
  // FLTK has turned its button already; the object decides and fires OnClick.
  void Clicked() { box_.UserClick(); }

 protected:
  void ShowSelection() override { static_cast<Fl_Button*>(Widget())->value(box_.Checked()); }

 private:
  TCheckBox& box_;
};

// The list key that the event being handled is, if any: Home, End, Page Up, Page Down, without
// Ctrl, Alt or Meta (the keypad's too, while they type no digit).
std::optional<TListKey> ListKeyEvent(int event) {
  if (!IsPlainKeyEvent(event)) return {};
  const int key = Fl::event_key();
  if (key >= FL_KP && key <= FL_KP_Last && Fl::event_length() > 0) return {};
  switch (key) {
    case FL_Home:
    case FL_KP + '7':
      return TListKey::Home;
    case FL_End:
    case FL_KP + '1':
      return TListKey::End;
    case FL_Page_Up:
    case FL_KP + '9':
      return TListKey::PageUp;
    case FL_Page_Down:
    case FL_KP + '3':
      return TListKey::PageDown;
  }
  return {};
}

// The text that the key being handled types, if it types one and nothing else: no control
// character, no Ctrl, Alt or Meta held.
std::string_view TypedText(int event) {
  if (!IsPlainKeyEvent(event)) return {};
  const std::string_view text(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
  if (text.empty() || static_cast<unsigned char>(text.front()) < 0x20 || text.front() == 0x7F)
    return {};
  return text;
}

// A list whose lines are exactly as high as the font; a double click is reported on the second
// press, after the press has selected the line under the pointer. Besides the arrow keys, which
// FLTK's list has, Home, End, the page keys and typed letters move the selection, as they do in
// a Windows list box; each is a selection by the user, as a click is.
class TListWidget final : public Fl_Hold_Browser {
 public:
  TListWidget(TListBox& list) : Fl_Hold_Browser(0, 0, 0, 0), list_(list) {
    end();
    when(FL_WHEN_CHANGED);
    has_scrollbar(VERTICAL);  // a long title is cut at the right edge
  }
  int lineHeight = 12;

 protected:
  int item_height(void*) const override { return lineHeight; }
  int handle(int event) override {
    if (const std::optional<TListKey> key = ListKeyEvent(event)) {
      int x, y, w, h;
      bbox(x, y, w, h);
      const int pageRows = lineHeight > 0 ? h / lineHeight : 1;
      SelectByKeyboard(
          ListRowForKey(*key, list_.ItemIndex(), topline() - 1, pageRows, list_.Items().Count()));
      return 1;
    }
    if (const std::string_view typed = TypedText(event); !typed.empty()) {
      SelectByKeyboard(ListRowForTypedText(list_.Items(), list_.ItemIndex(), typed));
      return 1;
    }
    const int handled = Fl_Hold_Browser::handle(event);
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() > 0) {
      Fl::event_clicks(0);  // a third press starts a new pair
      DeliverUserEvent([&] { list_.UserDoubleClick(); });
    }
    return handled;
  }

 private:
  void SelectByKeyboard(int row) {
    if (row < 0) return;
    DeliverUserEvent([&] { list_.UserSelect(row); });
    if (list_.ItemIndex() >= 0) make_visible(list_.ItemIndex() + 1);
  }

  TListBox& list_;
};

class TListBoxPeer final : public TFltkPeer {
 public:
  explicit TListBoxPeer(TListBox& list) : TFltkPeer(list, new TListWidget(list)), list_(list) {
    Widget()->callback([](Fl_Widget* w, void*) { CallBack(w, &TListBoxPeer::Selected); }, this);
    const TFltkFont font = Font();
    Browser()->textfont(font.Face);
    Browser()->textsize(font.Size);
    Browser()->lineHeight = DisplayScale().Pixels(TextHeight());
    for (int i = 0; i < list_.Items().Count(); ++i) Browser()->add(list_.Items()[i].c_str());
    ShowSelection();
  }
  void Selected() { list_.UserSelect(Browser()->value() - 1); }

 protected:
  void ShowSelection() override {
    if (list_.ItemIndex() >= 0)
      Browser()->select(list_.ItemIndex() + 1);
    else
      Browser()->deselect();
  }

 private:
  TListWidget* Browser() const { return static_cast<TListWidget*>(Widget()); }
  TListBox& list_;
};

class TGroupBoxPeer final : public TFltkPeer {
 public:
  explicit TGroupBoxPeer(TGroupBox& group) : TFltkPeer(group, new TFrameGroup(0, 0, 0, 0)) {
    HoldChildrenIn(static_cast<Fl_Group*>(Widget()));
  }
};

class TRadioGroupPeer;

// The frame of a radio group: the arrow keys move the selection round its buttons, as they do
// in a Windows radio group.
class TRadioFrame final : public TFrameGroup {
 public:
  TRadioFrame(TRadioGroupPeer& peer) : TFrameGroup(0, 0, 0, 0), peer_(peer) {}

 protected:
  int handle(int event) override;

 private:
  TRadioGroupPeer& peer_;
};

class TRadioGroupPeer final : public TFltkPeer {
 public:
  explicit TRadioGroupPeer(TRadioGroup& group)
      : TFltkPeer(group, new TRadioFrame(*this)), group_(group) {
    MakeButtons();
    ShowSelection();
  }

  void Focus() override {
    const int index = group_.ItemIndex();
    if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[index]->take_focus();
  }

  void Step(int by) {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) return;
    const int from = group_.ItemIndex() >= 0 ? group_.ItemIndex() : 0;
    DeliverUserEvent([&] { group_.UserSelect(((from + by) % count + count) % count); });
    Focus();
  }

 protected:
  void ShowSelection() override {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
      buttons_[i]->value(i == group_.ItemIndex());
  }

 private:
  // The frame group owns the buttons and deletes them with itself.
  void MakeButtons() {
    auto* frame = static_cast<Fl_Group*>(Widget());
    const TRect origin = WindowBounds();
    const TFltkFont font = Font();
    for (int i = 0; i < group_.Items().Count(); ++i) {
      const TRect inside = group_.ButtonBounds(i, TextHeight());
      const TRect r = DisplayScale().Pixels(
          {origin.Left + inside.Left, origin.Top + inside.Top, inside.Width, inside.Height});
      auto* button = new TClipped<Fl_Round_Button>(r.Left, r.Top, r.Width, r.Height);
      button->type(FL_RADIO_BUTTON);
      button->box(FL_FLAT_BOX);
      button->copy_label(group_.Items()[i].c_str());
      button->labelfont(font.Face);
      button->labelsize(font.Size);
      button->callback(
          [](Fl_Widget* w, void* data) {
            auto* peer = static_cast<TRadioGroupPeer*>(data);
            peer->Picked(w);
          },
          this);
      frame->add(button);
      buttons_.push_back(button);
    }
  }

  void Picked(Fl_Widget* button) {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
      if (buttons_[i] == button && !DeliverUserEvent([&] { group_.UserSelect(i); }))
        ShowSelection();
  }

  TRadioGroup& group_;
  std::vector<Fl_Round_Button*> buttons_;
};

int TRadioFrame::handle(int event) {
  if (event == FL_KEYBOARD) {
    switch (Fl::event_key()) {
      case FL_Up:
      case FL_Left:
        peer_.Step(-1);
        return 1;
      case FL_Down:
      case FL_Right:
        peer_.Step(1);
        return 1;
    }
  }
  return TFrameGroup::handle(event);
}

}  // namespace

}  // namespace forms::fltk

namespace forms::backend {

std::unique_ptr<TControlPeer> CreatePeer(TButton& control) {
  return std::make_unique<fltk::TButtonPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TCheckBox& control) {
  return std::make_unique<fltk::TCheckBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TGroupBox& control) {
  return std::make_unique<fltk::TGroupBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TListBox& control) {
  return std::make_unique<fltk::TListBoxPeer>(control);
}
std::unique_ptr<TControlPeer> CreatePeer(TRadioGroup& control) {
  return std::make_unique<fltk::TRadioGroupPeer>(control);
}

}  // namespace forms::backend
