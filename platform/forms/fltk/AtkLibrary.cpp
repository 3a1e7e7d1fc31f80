#include "platform/forms/fltk/AtkLibrary.h"

#include <dlfcn.h>

#include "platform/forms/fltk/LoadedFunctions.h"

namespace forms::fltk::accessibility {
namespace {
TAtkLibrary library;
}

const TAtkLibrary& Atk() {
  return library;
}

bool LoadAtkLibrary() {
  // GObject and GLib come with ATK, and a handle's look-up searches what it needs as well.
  void* atk = dlopen("libatk-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (atk == nullptr) return false;
  TAtkLibrary found;
  bool complete = true;
#define CORVANTA_ATK_FIND(name) FindFunction(atk, #name, found.name##_, complete);
  CORVANTA_ATK_FUNCTIONS(CORVANTA_ATK_FIND)
#undef CORVANTA_ATK_FIND
  if (!complete) {
    dlclose(atk);
    return false;
  }
  library = found;
  return true;
}

}  // namespace forms::fltk::accessibility
