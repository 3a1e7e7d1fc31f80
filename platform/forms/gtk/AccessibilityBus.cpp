#include "platform/forms/gtk/AccessibilityBus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace forms::gtk {
namespace {

// Whether GTK's bridge was let join a bus (KeepBridgeOutUnlessWanted).
bool bridgeJoins = false;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The address at-spi-bus-launcher leaves on the X root window while the bus runs; empty where
// there is none.
std::string BusAddressOnRootWindow() {
  if (!Set("DISPLAY")) return {};
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  std::string address;
  const Atom property = XInternAtom(display, "AT_SPI_BUS", True);  // None: never set
  if (property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr)
      address.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
  }
  XCloseDisplay(display);
  return address;
}

// The accessibility bus's address: where a program is told it (AT_SPI_BUS_ADDRESS), on the X root
// window, or from the session's accessibility service (without starting it).
std::string BusAddress() {
  if (Set("AT_SPI_BUS_ADDRESS")) return std::getenv("AT_SPI_BUS_ADDRESS");
  if (std::string address = BusAddressOnRootWindow(); !address.empty()) return address;
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (session == nullptr) return {};
  std::string address;
  if (GVariant* reply = g_dbus_connection_call_sync(
          session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
          G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 250, nullptr, nullptr)) {
    const gchar* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    if (text != nullptr) address = text;
    g_variant_unref(reply);
  }
  g_object_unref(session);
  return address;
}

// One of the session's accessibility service's switches, asked without starting the service,
// a quarter of a second at most; false where there is no answer.
bool ServiceSays(GDBusConnection* session, const char* property) {
  GVariant* reply = g_dbus_connection_call_sync(
      session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", property), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 250, nullptr, nullptr);
  if (reply == nullptr) return false;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool on = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                  g_variant_get_boolean(value);
  if (value != nullptr) g_variant_unref(value);
  g_variant_unref(reply);
  return on;
}

bool ServiceSaysOn() {
  if (!Set("DBUS_SESSION_BUS_ADDRESS") && !Set("XDG_RUNTIME_DIR")) return false;
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (session == nullptr) return false;
  const bool on = ServiceSays(session, "ScreenReaderEnabled") || ServiceSays(session, "IsEnabled");
  g_object_unref(session);
  return on;
}

}  // namespace

bool KeepBridgeOutUnlessWanted() {
  if (Set("NO_AT_BRIDGE")) return false;
  bridgeJoins = Set("AT_SPI_BUS_ADDRESS") || !BusAddressOnRootWindow().empty() || ServiceSaysOn();
  if (bridgeJoins) return false;
  setenv("NO_AT_BRIDGE", "1", 1);
  return true;
}

void KeepBridgeOutDone(bool wasSet) {
  if (wasSet) unsetenv("NO_AT_BRIDGE");
}

void LetTheBridgeSettle() {
  // Only where the bridge joined a bus: asking for the address elsewhere would start one.
  if (!bridgeJoins) return;
  const std::string address = BusAddress();
  if (address.empty()) return;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (bus == nullptr) return;
  // Registering, then asking for the listened events: two exchanges, and one round to spare.
  constexpr int Rounds = 3;
  for (int round = 0; round < Rounds; ++round) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer",
        "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 250, nullptr, nullptr);
    if (reply == nullptr) break;
    g_variant_unref(reply);
  }
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  g_object_unref(bus);
}

}  // namespace forms::gtk
