/*
 * Answers the header's question with libdbus opened at run time rather than linked. Each listed
 * function is resolved into a TDbusLibrary member, a private session-bus connection is opened, and
 * the two status properties are read through StatusProperty. The connection is closed and released
 * before returning. On a no, libdbus is shut down and the library closed; a yes leaves it loaded.
 * A missing function, bus or answer counts as no.
 */
#include "platform/forms/fltk/SessionAccessibility.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <cstdlib>

#include "platform/forms/fltk/LoadedFunctions.h"

namespace forms::fltk::accessibility {
namespace {

// libdbus, the bridge's own D-Bus library, loaded for the question and let go, with all it
// holds, after a no.
#define CORVANTA_DBUS_FUNCTIONS(X)             \
  X(dbus_bus_get_private)                      \
  X(dbus_connection_close)                     \
  X(dbus_connection_send_with_reply_and_block) \
  X(dbus_connection_set_exit_on_disconnect)    \
  X(dbus_connection_unref)                     \
  X(dbus_error_free)                           \
  X(dbus_error_init)                           \
  X(dbus_message_append_args)                  \
  X(dbus_message_iter_get_arg_type)            \
  X(dbus_message_iter_get_basic)               \
  X(dbus_message_iter_init)                    \
  X(dbus_message_iter_recurse)                 \
  X(dbus_message_new_method_call)              \
  X(dbus_message_set_auto_start)               \
  X(dbus_message_unref)                        \
  X(dbus_shutdown)

struct TDbusLibrary {
#define CORVANTA_DBUS_MEMBER(name) decltype(&::name) name##_ = nullptr;
  CORVANTA_DBUS_FUNCTIONS(CORVANTA_DBUS_MEMBER)
#undef CORVANTA_DBUS_MEMBER
};

// Per call; the second property is asked only after the first reads false, so at most two waits.
constexpr int AnswerTimeoutMs = 250;

// One boolean property of org.a11y.Status, false where it cannot be read.
bool StatusProperty(const TDbusLibrary& dbus, DBusConnection* session, const char* name) {
  // Properties.Get on the service's object; its arguments, appended below, are the interface and
  // then the property name.
  DBusMessage* call = dbus.dbus_message_new_method_call_("org.a11y.Bus", "/org/a11y/bus",
                                                         "org.freedesktop.DBus.Properties", "Get");
  // A null message gives false before anything is sent.
  if (call == nullptr) return false;
  const char* interface = "org.a11y.Status";
  // A service that is not running is not started by the bus; the call fails and reads as false.
  dbus.dbus_message_set_auto_start_(call, FALSE);
  // Strings are passed by the address of their pointers, and the list ends with DBUS_TYPE_INVALID.
  dbus.dbus_message_append_args_(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                 DBUS_TYPE_INVALID);
  DBusError error;
  dbus.dbus_error_init_(&error);
  DBusMessage* reply =
      dbus.dbus_connection_send_with_reply_and_block_(session, call, AnswerTimeoutMs, &error);
  dbus.dbus_message_unref_(call);
  // The error is only released: a failed call shows as a null reply.
  dbus.dbus_error_free_(&error);
  if (reply == nullptr) return false;
  bool value = false;
  DBusMessageIter iter, variant;
  // Get answers with one variant; anything but a boolean inside leaves false.
  if (dbus.dbus_message_iter_init_(reply, &iter) &&
      dbus.dbus_message_iter_get_arg_type_(&iter) == DBUS_TYPE_VARIANT) {
    dbus.dbus_message_iter_recurse_(&iter, &variant);
    if (dbus.dbus_message_iter_get_arg_type_(&variant) == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t flag = FALSE;
      dbus.dbus_message_iter_get_basic_(&variant, &flag);
      value = flag != FALSE;
    }
  }
  dbus.dbus_message_unref_(reply);
  return value;
}

}  // namespace

bool SessionAsksForAccessibility() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An unset or empty address means no bus to ask, and libdbus is not even loaded.
  if (address == nullptr || *address == '\0') return false;
  // RTLD_LOCAL keeps its symbols out of the global lookup for later libraries.
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  TDbusLibrary dbus;
  bool complete = true;
// A missing name leaves complete false, and then no libdbus function is called.
#define CORVANTA_DBUS_FIND(name) FindFunction(library, #name, dbus.name##_, complete);
  CORVANTA_DBUS_FUNCTIONS(CORVANTA_DBUS_FIND)
#undef CORVANTA_DBUS_FIND
  bool asks = false;
  if (complete) {
    DBusError error;
    dbus.dbus_error_init_(&error);
    // A private connection, closed after the question; losing it must not end the program.
    if (DBusConnection* session = dbus.dbus_bus_get_private_(DBUS_BUS_SESSION, &error)) {
      dbus.dbus_connection_set_exit_on_disconnect_(session, FALSE);
      // Short-circuit: IsEnabled is asked only when ScreenReaderEnabled reads false.
      asks = StatusProperty(dbus, session, "ScreenReaderEnabled") ||
             StatusProperty(dbus, session, "IsEnabled");
      // A private connection is closed before its last reference goes, as libdbus requires.
      dbus.dbus_connection_close_(session);
      dbus.dbus_connection_unref_(session);
    }
    dbus.dbus_error_free_(&error);
  }
  if (!asks) {
    // Nothing else in the program uses libdbus: its caches go with it.
    if (complete) dbus.dbus_shutdown_();
    dlclose(library);
  }
  return asks;
}

}  // namespace forms::fltk::accessibility
