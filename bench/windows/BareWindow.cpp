// The yardstick for the Windows launcher's start-up under Wine: a bare Win32 program that makes
// one window of the launcher's size with the same standard controls (five radio groups with
// their buttons, the game list with 23 rows, five group boxes with a check box each, the push
// button) and one comctl32 tooltip, in a font asked for by name, and waits to be closed.
#include <windows.h>

#include <commctrl.h>

namespace {

// A control's position and size in its parent's client coordinates, with the same numbers as the
// launcher's layout.
struct TPlace {
  int left, top, width, height;
};

// Shared by every control and the tooltip; it must be created before the first Make, which hands
// it over with WM_SETFONT.
HFONT font = nullptr;
HINSTANCE instance = nullptr;

// Every control is a visible child, and the extended style defaults to none.
HWND Make(const wchar_t* windowClass, const wchar_t* text, DWORD style, const TPlace& p,
          HWND parent, DWORD exStyle = 0) {
  HWND window = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, p.left,
                                p.top, p.width, p.height, parent, nullptr, instance, nullptr);
  // FALSE skips a redraw, since nothing is shown yet.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

void RadioGroup(HWND form, const wchar_t* caption, const TPlace& p, int items) {
  HWND frame = Make(L"BUTTON", caption, BS_GROUPBOX, p, form, WS_EX_CONTROLPARENT);
  // 17 pixels go to the caption and border, and the rest is split evenly. SoundCard is 105 high
  // with 8 items, so (105 - 17) / 8 = 11 and the buttons sit at tops 13, 24, and so on up to 90.
  // items must not be zero.
  const int step = (p.height - 17) / items;
  for (int i = 0; i < items; ++i)
    Make(L"BUTTON", L"Item", BS_RADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
         {8, 13 + i * step, p.width - 10, step}, frame);
}

void CheckGroup(HWND form, const wchar_t* caption, const TPlace& p) {
  HWND frame = Make(L"BUTTON", caption, BS_GROUPBOX, p, form, WS_EX_CONTROLPARENT);
  Make(L"BUTTON", L"Enable", BS_CHECKBOX | WS_TABSTOP, {8, 16, p.width - 16, 17}, frame);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Destroying the form posts the quit that ends the message loop.
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE self, HINSTANCE, PWSTR, int) {
  instance = self;
  // The common control classes are registered before the tooltip class is used below.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = self;
  formClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  formClass.lpszClassName = L"BareForm";
  RegisterClassExW(&formClass);

  // A negative height asks for a character height of 12, as in the launcher's font settings.
  font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF");
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, 417, 281};
  // Grows the 417 x 281 client rectangle to the outer size that the caption and dialog frame need.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  // Centred on the primary screen.
  HWND form = CreateWindowExW(
      exStyle, L"BareForm", L"bare window", style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, self, nullptr);

  RadioGroup(form, L"SoundCard", {128, 0, 193, 105}, 8);
  RadioGroup(form, L"YM2151 Sample Rate", {328, 0, 89, 57}, 3);
  RadioGroup(form, L"Resolution", {224, 160, 89, 81}, 3);
  RadioGroup(form, L"Skip Frame", {128, 160, 89, 81}, 5);
  HWND list = Make(L"LISTBOX", L"",
                   WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                   {0, 0, 121, 281}, form, WS_EX_CLIENTEDGE);
  // 23 identical rows, to match the launcher list's row count.
  for (int row = 0; row < 23; ++row)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Alien Syndrome"));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  Make(L"BUTTON", L"Play!!", BS_PUSHBUTTON | WS_TABSTOP, {128, 248, 289, 33}, form);
  CheckGroup(form, L"Vsync", {320, 112, 97, 41});
  CheckGroup(form, L"RDTSC", {320, 160, 97, 41});
  CheckGroup(form, L"AnalogJoystick", {320, 200, 97, 41});
  CheckGroup(form, L"Eagle graphics", {224, 112, 89, 41});
  CheckGroup(form, L"ScanLine", {128, 112, 89, 41});
  RadioGroup(form, L"Sound Emu", {328, 56, 89, 49}, 2);

  HWND tooltip = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, self, nullptr);
  SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // TTF_IDISHWND makes uId the list's handle, so the tip covers the whole list; TTF_SUBCLASS lets
  // the tooltip watch the list's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = const_cast<wchar_t*>(L"\x30B2\x30FC\x30E0\x540D\x3002");
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

  ShowWindow(form, SW_SHOW);
  UpdateWindow(form);
  MSG message;
  // Values above zero continue the loop; zero (the quit) or -1 (an error) ends it.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and arrow keys are handled as dialog navigation instead of being dispatched.
    if (IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
