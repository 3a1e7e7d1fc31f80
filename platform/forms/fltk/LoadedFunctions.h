#pragma once

#include <dlfcn.h>

namespace forms::fltk::accessibility {

// Sets `function` to the function `name` of a library opened with dlopen (its dependencies
// searched too); where it is missing, `complete` goes false.
template <typename Function>
void FindFunction(void* library, const char* name, Function& function, bool& complete) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  complete = complete && function != nullptr;
}

}  // namespace forms::fltk::accessibility
