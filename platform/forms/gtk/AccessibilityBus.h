#pragma once

// Whether the window joins an accessibility bus. GTK's bridge joins one whenever it can find or
// start one; a window nobody reads should not pay for that (start-up time, memory, a bus started
// for nothing). Call before GTK is initialised.
namespace forms::gtk {

// Lets GTK's bridge join where a bus is wanted: a bus runs already (its address on the X root
// window, AT_SPI_BUS, as at-spi-bus-launcher leaves it, or AT_SPI_BUS_ADDRESS in the
// environment), or the session's accessibility service says a screen reader or accessibility is
// on (as Wayland desktops say it). Elsewhere, and never with NO_AT_BRIDGE=1 set by the user,
// the bridge stays out. Returns whether NO_AT_BRIDGE was set for GTK's start, to be taken back
// (KeepBridgeOutDone) so that the emulator inherits the user's environment unchanged.
bool KeepBridgeOutUnlessWanted();
void KeepBridgeOutDone(bool wasSet);

}  // namespace forms::gtk
