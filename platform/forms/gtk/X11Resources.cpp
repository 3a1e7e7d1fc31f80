/*
 * Reads one resource from the display's RESOURCE_MANAGER string, parsing it into a temporary Xrm
 * database on each call; a missing string, database or resource gives an empty string.
 */
#include "platform/forms/gtk/X11Resources.h"

#include <X11/Xresource.h>
#include <gdk/gdkx.h>

namespace forms::gtk {

std::string X11Resource(GdkDisplay* display, const char* name, const char* className) {
  const char* resources = XResourceManagerString(gdk_x11_display_get_xdisplay(display));
  if (resources == nullptr) return {};
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return {};
  std::string value;
  char* type = nullptr;
  XrmValue found{};
  // The value points into the database, so it is copied before the database is destroyed.
  if (XrmGetResource(database, name, className, &type, &found) && found.addr != nullptr)
    value.assign(found.addr, found.size > 0 ? found.size - 1 : 0);  // size counts the NUL
  XrmDestroyDatabase(database);
  return value;
}

}  // namespace forms::gtk
