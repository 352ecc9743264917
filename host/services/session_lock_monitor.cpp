#include "services/session_lock_monitor.h"

#include <cstring>

namespace zandrel::host {

SessionLockMonitor::SessionLockMonitor(std::function<void()> locked) : locked_(std::move(locked)) {
  // A well-known sender name makes the bus deliver only what its current owner emits, so no other
  // program on the bus can lock (or pretend to unlock) through these.
  subscribe(G_BUS_TYPE_SYSTEM, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
  subscribe(G_BUS_TYPE_SYSTEM, "org.freedesktop.login1", "org.freedesktop.login1.Session", "Lock");
  subscribe(G_BUS_TYPE_SESSION, "org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
  subscribe(G_BUS_TYPE_SESSION, "org.gnome.ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged");
}

SessionLockMonitor::~SessionLockMonitor() {
  for (const Subscription& subscription : subscriptions_) {
    g_dbus_connection_signal_unsubscribe(subscription.bus, subscription.id);
    g_object_unref(subscription.bus);
  }
}

void SessionLockMonitor::subscribe(GBusType type, const char* sender, const char* interface, const char* member) {
  GDBusConnection* bus = g_bus_get_sync(type, nullptr, nullptr);
  if (bus == nullptr) return;
  const guint id = g_dbus_connection_signal_subscribe(bus, sender, interface, member, nullptr, nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr);
  subscriptions_.push_back({bus, id});
}

void SessionLockMonitor::onSignal(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                                  const gchar* /*interface*/, const gchar* member, GVariant* parameters,
                                  gpointer self) {
  // PrepareForSleep(true) comes before sleep and (false) after waking; ActiveChanged(true) when
  // the screen locks. Lock has no arguments.
  if (std::strcmp(member, "Lock") != 0) {
    gboolean starting = FALSE;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    g_variant_get(parameters, "(b)", &starting);
    if (!starting) return;
  }
  static_cast<SessionLockMonitor*>(self)->locked_();
}

}  // namespace zandrel::host
