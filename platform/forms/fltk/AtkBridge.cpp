// Joining the accessibility bus: ATK's root and toolkit glue, and the at-spi2-atk bridge. ATK and
// the bridge are loaded only where a bus runs, so that a desktop without one loads nothing and
// waits for nothing.
#include <X11/Xatom.h>
#include <dlfcn.h>

#include <FL/Fl.H>
#include <FL/x.H>
#include <atk/atk.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/forms/Forms.h"
#include "platform/forms/fltk/Accessibility.h"
#include "platform/forms/fltk/AccessibleKeys.h"
#include "platform/forms/fltk/AccessibleObject.h"
#include "platform/forms/fltk/AccessibleTree.h"
#include "platform/forms/fltk/AtkLibrary.h"
#include "platform/forms/fltk/GlibLoop.h"
#include "platform/forms/fltk/SessionAccessibility.h"

namespace forms::fltk::accessibility {
namespace {

bool active = false;

// Whether a screen reader may be listening: the accessibility bus's launcher leaves its address
// on the root window when it starts the bus, the session hands it down in the environment, or
// the session's accessibility service says that accessibility is on. NO_AT_BRIDGE=1 turns the
// bridge off, as it does for every toolkit.
bool BusWanted() {
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off != nullptr && std::strcmp(off, "1") == 0)
    return false;
  if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address)
    return true;
  const Atom busAtom = XInternAtom(fl_display, "AT_SPI_BUS", True);
  if (busAtom == None) return SessionAsksForAccessibility();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), busAtom, 0, 1024, False,
                         XA_STRING, &type, &format, &count, &after, &data);
  const bool found = status == Success && type == XA_STRING && count > 0;
  if (data != nullptr) XFree(data);
  return found || SessionAsksForAccessibility();
}

// ATK's global event listeners, "Toolkit:Type:signal", as emission hooks on that signal. The
// bridge hears every object's events through them.
std::map<guint, std::pair<guint, gulong>>& Listeners() {
  static std::map<guint, std::pair<guint, gulong>> listeners;
  return listeners;
}

void ReportAfreshSoon(void*) {
  ReportAfresh();
}

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  guint id = 0;
  gchar** parts = Atk().g_strsplit_(eventType, ":", 3);
  if (Atk().g_strv_length_(parts) == 3) {
    const GType type = Atk().g_type_from_name_(parts[1]);
    const guint signal = type != 0 ? Atk().g_signal_lookup_(parts[2], type) : 0;
    if (signal != 0) {
      static guint lastId = 0;
      id = ++lastId;
      Listeners()[id] = {
          signal, Atk().g_signal_add_emission_hook_(signal, 0, listener, Atk().g_strdup_(eventType),
                                                    Atk().g_free_)};
      // The bridge starts listening only once the bus has taken the application on, a moment
      // after the window opened: it hears where things stand as soon as it has all its
      // listeners, so that a screen reader announces the window that has just opened.
      if (!Fl::has_timeout(ReportAfreshSoon)) Fl::add_timeout(0.0, ReportAfreshSoon);
    }
  }
  Atk().g_strfreev_(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  if (auto found = Listeners().find(id); found != Listeners().end()) {
    Atk().g_signal_remove_emission_hook_(found->second.first, found->second.second);
    Listeners().erase(found);
  }
}

AtkObject* GetRoot() {
  return ApplicationAccessible();
}

const gchar* GetToolkitName() {
  return "FLTK";
}

const gchar* GetToolkitVersion() {
  static char version[16];
  std::snprintf(version, sizeof version, "%d.%d.%d", FL_MAJOR_VERSION, FL_MINOR_VERSION,
                FL_PATCH_VERSION);
  return version;
}

void InstallToolkitGlue() {
  auto* util = static_cast<AtkUtilClass*>(Atk().g_type_class_ref_(Atk().atk_util_get_type_()));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = GetToolkitName;
  util->get_toolkit_version = GetToolkitVersion;
}

}  // namespace

bool Active() {
  return active;
}

void Start() {
  if (active || !BusWanted() || !LoadAtkLibrary()) return;
  void* bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (bridge == nullptr) return;  // no bridge installed: nothing to speak to the bus with
  using TInit = int (*)(int*, char***);
  auto init = reinterpret_cast<TInit>(dlsym(bridge, "atk_bridge_adaptor_init"));
  if (init == nullptr) return;
  RegisterAccessibleTypes();
  InstallToolkitGlue();
  ServeGlibFromFltk();
  active = true;  // the bridge asks for the tree while it starts
  if (init(nullptr, nullptr) != 0) {
    active = false;
    return;
  }
  FocusMayHaveMoved();
}

}  // namespace forms::fltk::accessibility
