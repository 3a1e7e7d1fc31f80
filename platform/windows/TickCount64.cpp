// Windows XP's kernel32 has no GetTickCount64, and the thread library linked into the 32-bit
// programs calls it for its time-outs: the import alone would keep them from loading there.
// The slot the thread library calls through is defined here, so the linker takes it and asks
// kernel32 for nothing; it counts from the performance counter, which every Windows has.
#include <windows.h>

namespace {

ULONGLONG WINAPI MillisecondsSinceStart() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  const auto perSecond = static_cast<ULONGLONG>(frequency.QuadPart);
  const auto ticks = static_cast<ULONGLONG>(counter.QuadPart);
  // In two steps, so that no product overflows however long the system has run.
  return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

}  // namespace

// The name the 32-bit import slot of GetTickCount64 has (stdcall, no arguments).
extern "C" ULONGLONG(WINAPI* const TickCount64Slot)() __asm__("__imp__GetTickCount64@0") =
    MillisecondsSinceStart;
