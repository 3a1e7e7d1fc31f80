/*
 * Finds the native peer of a control or of a window, and passes a child window's WM_COMMAND to the
 * peer stored in that window's GWLP_USERDATA.
 */
#include "platform/forms/windows/NativePeer.h"

namespace forms::win32 {

TNativePeer* NativePeerOf(const TControl* control) {
  return control != nullptr ? dynamic_cast<TNativePeer*>(control->Peer()) : nullptr;
}

TNativePeer* NativePeerOfWindow(HWND window) {
  if (window == nullptr) return nullptr;
  // Only windows of this process carry our pointers.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return nullptr;
  return reinterpret_cast<TNativePeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool RouteCommand(WPARAM wParam, LPARAM lParam) {
  auto from = reinterpret_cast<HWND>(lParam);
  // The sender's own control ID must equal the ID in the low word, so a command raised under some
  // other ID is refused here.
  if (from == nullptr || GetDlgCtrlID(from) != LOWORD(wParam)) return false;
  TNativePeer* peer = NativePeerOfWindow(from);
  if (peer == nullptr) return false;
  peer->Command(from, HIWORD(wParam));
  return true;
}

}  // namespace forms::win32
