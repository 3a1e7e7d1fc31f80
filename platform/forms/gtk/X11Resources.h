#pragma once

#include <gdk/gdk.h>

#include <string>

namespace forms::gtk {

// The value of a resource in the database an X display carries (RESOURCE_MANAGER, as xrdb
// loads it), or nothing.
std::string X11Resource(GdkDisplay* display, const char* name, const char* className);

}  // namespace forms::gtk
