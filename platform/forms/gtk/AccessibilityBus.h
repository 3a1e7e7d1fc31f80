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

// Where the bridge joined a bus: lets it finish its start before the window is shown. The bridge
// registers the application with the bus's registry and asks it which events anyone listens
// for, in exchanges the main loop carries on; until they are over it sends no event, so a window
// shown meanwhile opens unheard (a screen reader misses its activation). Each round lets the
// loop handle what has come, then makes a round trip to the registry, behind which the
// registry's answers to the bridge are queued; a quarter of a second at most a round trip.
void LetTheBridgeSettle();

}  // namespace forms::gtk
