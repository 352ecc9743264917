// The monitor on the test's private session bus: the screensaver's signal counts only when it
// comes from the program that owns the screensaver's name.
#include "services/session_lock_monitor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zandrel::host {
namespace {

constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";

GDBusConnection* newSessionConnection() {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  return connection;
}

void emitActiveChanged(GDBusConnection* from, bool active) {
  g_dbus_connection_emit_signal(from, nullptr, "/org/freedesktop/ScreenSaver", kScreenSaver, "ActiveChanged",
                                g_variant_new("(b)", active), nullptr);
  g_dbus_connection_flush_sync(from, nullptr, nullptr);
}

// Turns the main context for a moment, long enough for a signal on a local bus to arrive.
void turnMainContext() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
}

TEST(SessionLockMonitor, LocksWhenTheScreenSaverStartsAndIgnoresImpostors) {
  int locks = 0;
  SessionLockMonitor monitor([&locks] { ++locks; });

  GDBusConnection* impostor = newSessionConnection();
  ASSERT_NE(impostor, nullptr) << "needs a session bus (dbus-run-session)";
  emitActiveChanged(impostor, true);
  turnMainContext();
  EXPECT_EQ(locks, 0) << "a program that does not own the screensaver's name";

  GDBusConnection* screenSaver = newSessionConnection();
  GVariant* reply = g_dbus_connection_call_sync(
      screenSaver, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", kScreenSaver, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
  turnMainContext();  // the bus tells the monitor's connection who owns the name now

  emitActiveChanged(screenSaver, false);
  turnMainContext();
  EXPECT_EQ(locks, 0) << "the screen unlocking";
  emitActiveChanged(screenSaver, true);
  turnMainContext();
  EXPECT_EQ(locks, 1);

  g_object_unref(screenSaver);
  g_object_unref(impostor);
}

}  // namespace
}  // namespace zandrel::host
