#pragma once

namespace forms::fltk {

// Serves GLib's default main context from FLTK's loop: its descriptors are watched with FLTK's
// own, and a timeout is set only when GLib asks for one. Only once ATK's libraries are loaded
// (LoadAtkLibrary). Before every wait FLTK does, what is
// ready is dispatched and the watches are brought up to date.
void ServeGlibFromFltk();

// Dispatches everything GLib has waiting now (the requests that came over the accessibility bus
// while the thread was busy), without waiting for more; nothing before ServeGlibFromFltk.
void ServeWaitingGlibEvents();

}  // namespace forms::fltk
