#include "platform/forms/windows/ControlPeers.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/SystemError.h"
#include "platform/forms/Forms.h"
#include "platform/forms/windows/AccessibleAnnotation.h"
#include "platform/forms/windows/FormPeer.h"
#include "platform/forms/windows/PendingException.h"
#include "platform/sysutils.h"
#include "platform/windows/WideText.h"

namespace forms::win32 {
namespace {

// Control ids start above IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape.
int nextControlId = 100;

TWin32FormPeer& FormPeerOf(const TControl& control) {
  TForm* form = control.ParentForm();
  auto* peer = form != nullptr ? dynamic_cast<TWin32FormPeer*>(form->Peer()) : nullptr;
  if (peer == nullptr) throw Exception("The control " + control.Name() + " is in no shown window");
  return *peer;
}

HWND ParentWindowOf(const TControl& control) {
  TNativePeer* parent = NativePeerOf(control.Parent());
  if (parent == nullptr) throw Exception("The control " + control.Name() + " has no parent window");
  return parent->Handle();
}

HWND CreateChild(const wchar_t* windowClass, const std::string& text, DWORD style, DWORD exStyle,
                 const RECT& place, HWND parent, TNativePeer* peer, HFONT font) {
  HWND window = CreateWindowExW(
      exStyle, windowClass, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
      place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++)), GetModuleHandleW(nullptr),
      nullptr);
  if (window == nullptr)
    throw Exception("Cannot create a window: " + SystemErrorMessage(GetLastError()));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

void SetTabStop(HWND window, bool stop) {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  style = stop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
  SetWindowLongPtrW(window, GWL_STYLE, style);
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
      if (RouteCommand(wParam, lParam)) return 0;
      break;
    case WM_ERASEBKGND: {
      RECT inside;
      GetClientRect(window, &inside);
      FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The children sit on the frame's face: the same colour as the form's.
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, ContainerProc, 0);
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// Makes the frame window of a group box or radio group a container of native children.
void MakeContainer(HWND frame) {
  SetWindowSubclass(frame, ContainerProc, 0, 0);
}

}  // namespace

// --- TChildPeer

TChildPeer::TChildPeer(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle)
    : TNativePeer(control), formPeer_(FormPeerOf(control)) {
  handle_ = CreateChild(windowClass, control.Caption(), style, exStyle,
                        formPeer_.Scale(control.BoundsRect()), ParentWindowOf(control), this,
                        formPeer_.Font());
  TChildPeer::ShowEnabled();
  formPeer_.AddHintTool(handle_);
}

TChildPeer::~TChildPeer() {
  formPeer_.RemoveHintTool(handle_);
  DestroyWindow(handle_);
}

void TChildPeer::Update(TPeerChange change) {
  if (change == TPeerChange::Enabled)
    ShowEnabled();
  else
    ShowSelection();
}

void TChildPeer::ShowEnabled() {
  EnableWindow(handle_, control_.EnabledInParents());
}

void TChildPeer::Focus() {
  ::SetFocus(FocusWindow());
}

void TChildPeer::WatchChangesFromOutside(HWND window) {
  SetWindowSubclass(window, WatchProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TChildPeer::WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR peer) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, WatchProc, 0);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  // No C++ exception may cross the system's frames: the message loop raises it again.
  try {
    const std::optional<LRESULT> answer =
        reinterpret_cast<TChildPeer*>(peer)->ChangeFromOutside(window, message, wParam, lParam);
    if (answer) return *answer;
  } catch (...) {
    KeepPendingException(std::current_exception());
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// --- TButtonPeer

TButtonPeer::TButtonPeer(TButton& button)
    : TChildPeer(button, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP), button_(button) {}

void TButtonPeer::Command(HWND, WORD code) {
  if (code == BN_CLICKED) Press();
}

void TButtonPeer::Press() {
  DeliverUserEvent([this] { button_.UserClick(); });
}

// --- TCheckBoxPeer

TCheckBoxPeer::TCheckBoxPeer(TCheckBox& box)
    : TChildPeer(box, L"BUTTON", BS_CHECKBOX | WS_TABSTOP), box_(box) {
  ShowSelection();
  WatchChangesFromOutside(Handle());
}

void TCheckBoxPeer::Command(HWND, WORD code) {
  if (code == BN_CLICKED) DeliverUserEvent([this] { box_.UserClick(); });
}

std::optional<LRESULT> TCheckBoxPeer::ChangeFromOutside(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message != BM_SETCHECK) return {};
  if (wParam != BST_CHECKED && wParam != BST_UNCHECKED) return 0;
  if ((wParam == BST_CHECKED) == box_.Checked()) return {};
  DeliverUserEvent([this] { box_.UserClick(); });
  return 0;
}

void TCheckBoxPeer::ShowSelection() {
  SendMessageW(Handle(), BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

// --- TListBoxPeer

TListBoxPeer::TListBoxPeer(TListBox& list)
    : TChildPeer(list, L"LISTBOX",
                 WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                 WS_EX_CLIENTEDGE),
      list_(list) {
  // A line of the layout's text height, scaled, whatever the face chosen: the list was laid out
  // for 23 rows of 12 pixels, and a stand-in face with taller lines (13 pixels for a height of
  // -12 is common) would push the last rows below the edge. The list took its row height from
  // the font it was given when it was made; this comes after.
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0,
               MAKELPARAM(FormPeer().Scale(FormPeer().TextHeight()), 0));
  for (int row = 0; row < list_.Items().Count(); ++row)
    SendMessageW(Handle(), LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Widen(list_.Items()[row]).c_str()));
  ShowSelection();
  WatchChangesFromOutside(Handle());
  // What the window says for the list everywhere: its caption (none) and, as its description,
  // the hint that its tooltip shows.
  const TControl* hintShownBy = list_.HintShownBy();
  AnnotateAccessible(Handle(), list_.Caption(),
                     hintShownBy != nullptr ? hintShownBy->Hint() : std::string());
}

TListBoxPeer::~TListBoxPeer() {
  ClearAccessibleAnnotation(Handle());
}

void TListBoxPeer::Command(HWND, WORD code) {
  switch (code) {
    case LBN_SELCHANGE: {
      const int row = static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
      DeliverUserEvent([this, row] { list_.UserSelect(row); });
      // The object may have refused (a disabled list): show what it holds.
      if (list_.ItemIndex() != row) ShowSelection();
      break;
    }
    case LBN_DBLCLK:
      DeliverUserEvent([this] { list_.UserDoubleClick(); });
      break;
  }
}

std::optional<LRESULT> TListBoxPeer::ChangeFromOutside(HWND window, UINT message, WPARAM wParam,
                                                       LPARAM lParam) {
  switch (message) {
    case LB_SETCURSEL: {
      const int row = static_cast<int>(wParam);
      if (row == list_.ItemIndex()) return {};
      return SelectFromOutside(row);
    }
    case LB_SELECTSTRING: {
      const LRESULT row = DefSubclassProc(window, LB_FINDSTRING, wParam, lParam);
      return row == LB_ERR ? LB_ERR : SelectFromOutside(static_cast<int>(row));
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_DIR:
    case LB_ADDFILE:
      return LB_ERR;
    default:
      return {};
  }
}

LRESULT TListBoxPeer::SelectFromOutside(int row) {
  DeliverUserEvent([this, row] { list_.UserSelect(row); });
  return list_.ItemIndex() == row ? row : LB_ERR;
}

void TListBoxPeer::ShowSelection() {
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
}

// --- TGroupBoxPeer

TGroupBoxPeer::TGroupBoxPeer(TGroupBox& group)
    : TChildPeer(group, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT) {
  MakeContainer(Handle());
}

// --- TRadioGroupPeer

TRadioGroupPeer::TRadioGroupPeer(TRadioGroup& group)
    : TChildPeer(group, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT),
      group_(group) {
  MakeContainer(Handle());
  MakeButtons();
}

TRadioGroupPeer::~TRadioGroupPeer() {
  for (HWND button : buttons_) {
    FormPeer().RemoveHintTool(button);
    DestroyWindow(button);
  }
}

void TRadioGroupPeer::MakeButtons() {
  for (int index = 0; index < group_.Items().Count(); ++index) {
    // WS_GROUP on the first: the arrow keys stay among these buttons. BS_NOTIFY reports the
    // focus, which the arrow keys move.
    const DWORD style = BS_RADIOBUTTON | BS_NOTIFY | (index == 0 ? WS_GROUP : 0);
    // Made in its place: a move afterwards is a round of window messages (under Wine, trips to
    // its server and the X server) for each button.
    HWND button = CreateChild(L"BUTTON", group_.Items()[index], style, 0,
                              FormPeer().Scale(group_.ButtonBounds(index, FormPeer().TextHeight())),
                              Handle(), this, FormPeer().Font());
    EnableWindow(button, group_.EnabledInParents());
    FormPeer().AddHintTool(button);
    buttons_.push_back(button);
  }
  ShowSelection();
  for (HWND button : buttons_) WatchChangesFromOutside(button);
}

void TRadioGroupPeer::ShowSelection() {
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    HWND button = buttons_[static_cast<std::size_t>(index)];
    const bool selected = index == group_.ItemIndex();
    SendMessageW(button, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
    SetTabStop(button, selected);
  }
}

HWND TRadioGroupPeer::FocusWindow() const {
  const int index = group_.ItemIndex();
  if (index >= 0 && index < static_cast<int>(buttons_.size()))
    return buttons_[static_cast<std::size_t>(index)];
  return buttons_.empty() ? Handle() : buttons_.front();
}

void TRadioGroupPeer::Command(HWND from, WORD code) {
  // A button that gets the focus is picked, as one that is clicked: that is how the arrow keys
  // move the selection. (Tab only ever lands on the selected one.)
  if (code != BN_CLICKED && code != BN_SETFOCUS) return;
  for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
    if (buttons_[static_cast<std::size_t>(index)] != from) continue;
    DeliverUserEvent([this, index] { group_.UserSelect(index); });
    return;
  }
}

std::optional<LRESULT> TRadioGroupPeer::ChangeFromOutside(HWND window, UINT message, WPARAM wParam,
                                                          LPARAM) {
  if (message != BM_SETCHECK) return {};
  if (wParam != BST_CHECKED && wParam != BST_UNCHECKED) return 0;
  const auto found = std::find(buttons_.begin(), buttons_.end(), window);
  if (found == buttons_.end()) return {};
  const int index = static_cast<int>(found - buttons_.begin());
  const bool selected = index == group_.ItemIndex();
  if ((wParam == BST_CHECKED) == selected) return {};
  if (wParam == BST_CHECKED) DeliverUserEvent([this, index] { group_.UserSelect(index); });
  return 0;
}

void TRadioGroupPeer::ShowEnabled() {
  TChildPeer::ShowEnabled();
  for (HWND button : buttons_) EnableWindow(button, group_.EnabledInParents());
}

}  // namespace forms::win32
