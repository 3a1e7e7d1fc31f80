#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/forms/windows/NativePeer.h"

namespace forms::win32 {

class TWin32FormPeer;

// A control that is one native child window of the standard classes, made with the control's
// place, caption, enablement and the form's font.
class TChildPeer : public TControlPeer, public TNativePeer {
 public:
  ~TChildPeer() override;
  void Update(TPeerChange change) override;
  void Focus() override;

 protected:
  TChildPeer(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
  TWin32FormPeer& FormPeer() const { return formPeer_; }
  virtual void ShowEnabled();
  // Shows the control's selection (ItemIndex or Checked), if its kind has one; peers call it at
  // the end of their constructor too.
  virtual void ShowSelection() {}

  // Others than the user set native controls too: the system's accessibility layer, automation
  // tools and other programs send messages (BM_SETCHECK, LB_SETCURSEL) that notify nobody. A
  // peer that shows a state watches its windows for them. A message asking for what the control
  // holds passes (the peer's own, as it shows the state, among them); one asking for anything
  // else is a change of the control, delivered as the user's (DeliverUserEvent): what the control
  // then decides, its handlers' consequences included, is what the window shows at once. So the
  // controls always hold what the windows show, and a press acts on what the user sees.
  void WatchChangesFromOutside(HWND window);
  // The answer to a message to `window` that asks for a change; nothing for one that passes.
  virtual std::optional<LRESULT> ChangeFromOutside(HWND /*window*/, UINT /*message*/,
                                                   WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return {};
  }

 private:
  static LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR peer);

  TWin32FormPeer& formPeer_;
};

class TButtonPeer final : public TChildPeer {
 public:
  explicit TButtonPeer(TButton& button);
  void Command(HWND from, WORD code) override;
  // Enter on the focused button: it is pressed at once, as a dialog's default button is.
  void Press();

 private:
  TButton& button_;
};

// BS_CHECKBOX, not the automatic kind: the object decides the state, the window shows it.
// BM_SETCHECK from outside is a click; a third state, which a two-state box has not, is refused.
class TCheckBoxPeer final : public TChildPeer {
 public:
  explicit TCheckBoxPeer(TCheckBox& box);
  void Command(HWND from, WORD code) override;

 protected:
  void ShowSelection() override;
  std::optional<LRESULT> ChangeFromOutside(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) override;

 private:
  TCheckBox& box_;
};

// LB_SETCURSEL and LB_SELECTSTRING from outside select a row as the user does; the rows are the
// window's design, and messages that would add or remove some are refused.
class TListBoxPeer final : public TChildPeer {
 public:
  explicit TListBoxPeer(TListBox& list);
  ~TListBoxPeer() override;
  void Command(HWND from, WORD code) override;

 protected:
  void ShowSelection() override;
  std::optional<LRESULT> ChangeFromOutside(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) override;

 private:
  // Selects `row` as the user would; the answer of LB_SETCURSEL.
  LRESULT SelectFromOutside(int row);

  TListBox& list_;
};

// A BS_GROUPBOX frame that holds other controls' windows. The standard group box neither paints
// its inside nor passes its children's notifications on; a subclass does both.
class TGroupBoxPeer final : public TChildPeer {
 public:
  explicit TGroupBoxPeer(TGroupBox& group);
};

// A group box frame with one BS_RADIOBUTTON per item, not the automatic kind: a click asks the
// object, which may select the button, and the windows show what it decided, none included.
// BM_SETCHECK from outside checking a button picks it, as a click does; unchecking the selected one
// is refused, as no user can take the selection away. Only the selected button is a Tab stop, so
// Tab enters the group there and passes over a group without a selection; the arrow keys move the
// selection within it.
class TRadioGroupPeer final : public TChildPeer {
 public:
  explicit TRadioGroupPeer(TRadioGroup& group);
  ~TRadioGroupPeer() override;
  void Command(HWND from, WORD code) override;
  HWND FocusWindow() const override;

 protected:
  void ShowEnabled() override;
  void ShowSelection() override;
  std::optional<LRESULT> ChangeFromOutside(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) override;

 private:
  void MakeButtons();

  TRadioGroup& group_;
  std::vector<HWND> buttons_;
};

}  // namespace forms::win32
