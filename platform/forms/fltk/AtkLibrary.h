#pragma once

#include <atk/atk.h>

namespace forms::fltk::accessibility {

// The functions of ATK, GObject and GLib that the accessibility layer calls, found at run time
// in the libraries loaded when an accessibility bus runs. The program is not linked with them:
// a desktop without them starts the window all the same, and one without a bus loads nothing.
// (Nothing here may use GLib's casting macros, which call into the libraries themselves.)
#define CORVANTA_ATK_FUNCTIONS(X)   \
  X(atk_action_get_type)            \
  X(atk_component_get_type)         \
  X(atk_object_get_index_in_parent) \
  X(atk_object_get_parent)          \
  X(atk_object_get_type)            \
  X(atk_object_initialize)          \
  X(atk_object_notify_state_change) \
  X(atk_object_set_parent)          \
  X(atk_selection_get_type)         \
  X(atk_state_set_add_state)        \
  X(atk_util_get_type)              \
  X(atk_window_get_type)            \
  X(g_free)                         \
  X(g_main_context_acquire)         \
  X(g_main_context_check)           \
  X(g_main_context_default)         \
  X(g_main_context_dispatch)        \
  X(g_main_context_iteration)       \
  X(g_main_context_prepare)         \
  X(g_main_context_query)           \
  X(g_object_new)                   \
  X(g_object_ref)                   \
  X(g_object_unref)                 \
  X(g_signal_add_emission_hook)     \
  X(g_signal_emit_by_name)          \
  X(g_signal_lookup)                \
  X(g_signal_remove_emission_hook)  \
  X(g_strdup)                       \
  X(g_strfreev)                     \
  X(g_strsplit)                     \
  X(g_strv_length)                  \
  X(g_type_add_interface_static)    \
  X(g_type_check_instance_is_a)     \
  X(g_type_class_peek_parent)       \
  X(g_type_class_ref)               \
  X(g_type_from_name)               \
  X(g_type_register_static)

// Each member is the function of the same name with a trailing underscore (GLib defines macros
// by some of the plain names).
struct TAtkLibrary {
#define CORVANTA_ATK_MEMBER(name) decltype(&::name) name##_ = nullptr;
  CORVANTA_ATK_FUNCTIONS(CORVANTA_ATK_MEMBER)
#undef CORVANTA_ATK_MEMBER
};

// The functions, once LoadAtkLibrary has found them all.
const TAtkLibrary& Atk();
// Loads ATK (with the GObject and GLib it needs) and finds every function; false, and nothing
// kept, where any is missing.
bool LoadAtkLibrary();

}  // namespace forms::fltk::accessibility
