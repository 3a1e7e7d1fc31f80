#pragma once

namespace forms::fltk::accessibility {

// Whether the session's accessibility service (org.a11y.Bus on the session bus) says that a
// screen reader, or the desktop's accessibility setting, is on: its org.a11y.Status properties
// ScreenReaderEnabled or IsEnabled. The service is asked without being started; no session bus,
// no service or no answer within a quarter of a second is a no. Only for sessions that do not
// leave the bus's address on the root window (Wayland desktops, where the window runs under
// XWayland).
bool SessionAsksForAccessibility();

}  // namespace forms::fltk::accessibility
