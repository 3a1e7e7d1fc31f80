// Checks a running program's window as the system's liveness checks do, and covers it as
// another program's window would, for the end-to-end tests under Wine:
//   liveness-probe check "Title prefix"    "answered" or "no answer" (WM_NULL within a second),
//                                          then "hung" or "not hung" (the system's own test);
//                                          exit code 0 for "answered not hung"
//   liveness-probe cover "Title prefix" MS  lays a topmost window of one colour exactly over it
//                                          for MS milliseconds, then takes it away
// Exit code 2 when no visible window has such a title.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct TSearch {
  std::wstring Prefix;
  HWND Found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<TSearch*>(parameter);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) &&
      std::wcsncmp(title, search.Prefix.c_str(), search.Prefix.size()) == 0) {
    search.Found = window;
    return FALSE;
  }
  return TRUE;
}

int Check(HWND window) {
  DWORD_PTR result = 0;
  const bool answered =
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &result) != 0;
  const bool hung = IsHungAppWindow(window) != FALSE;
  std::printf("%s %s\n", answered ? "answered" : "no answer", hung ? "hung" : "not hung");
  return answered && !hung ? 0 : 1;
}

// Keeps the cover's own messages going (its painting) for `milliseconds`.
void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (DWORD passed = 0; passed < milliseconds; passed = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

int Cover(HWND window, DWORD milliseconds) {
  WNDCLASSW type{};
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));  // a colour the launcher never draws
  type.lpszClassName = L"CorvantaTestCover";
  RegisterClassW(&type);
  RECT place;
  GetWindowRect(window, &place);
  HWND cover =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, type.lpszClassName, L"",
                      WS_POPUP, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, nullptr, nullptr, type.hInstance, nullptr);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  UpdateWindow(cover);
  PumpFor(milliseconds);
  DestroyWindow(cover);
  PumpFor(100);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || (std::wcscmp(argv[1], L"check") != 0 && std::wcscmp(argv[1], L"cover") != 0)) {
    std::fprintf(stderr, "usage: liveness-probe check TITLE-PREFIX | cover TITLE-PREFIX MS\n");
    return 2;
  }
  TSearch search{argv[2]};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  if (search.Found == nullptr) {
    std::fprintf(stderr, "liveness-probe: no visible window titled so\n");
    return 2;
  }
  if (std::wcscmp(argv[1], L"check") == 0) return Check(search.Found);
  return Cover(search.Found,
               argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 300);
}
