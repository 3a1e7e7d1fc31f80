#include <windows.h>
// after windows.h
#include <commctrl.h>

#include "platform/windows/GameWait.h"

namespace {

BOOL CALLBACK TakeDownHint(HWND window, LPARAM) {
  wchar_t name[32] = {};
  if (GetClassNameW(window, name, 32) > 0 && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
    SendMessageW(window, TTM_POP, 0, 0);
  return TRUE;
}

// What the thread does each time something it attends to has come: the messages sent to it are
// delivered as the queue is looked at; then each window with something to repaint repaints.
void Attend() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

DWORD WaitForSingleObjectAttendingWindows(HANDLE hHandle, DWORD dwMilliseconds) {
  if (dwMilliseconds != INFINITE || !IsGUIThread(FALSE))
    return WaitForSingleObjectEx(hHandle, dwMilliseconds, FALSE);
  EnumThreadWindows(GetCurrentThreadId(), TakeDownHint, 0);
  Attend();
  for (;;) {
    // Wakes only for what arrives after the last look at the queue, so input that is left
    // waiting does not wake it again and again.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &hHandle, INFINITE, QS_PAINT | QS_SENDMESSAGE, 0);
    if (woke != WAIT_OBJECT_0 + 1) return woke;  // the process has ended, or the wait failed
    Attend();
  }
}
