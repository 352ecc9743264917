#pragma once
// Tells when the desktop session locks or the machine is about to sleep: logind's PrepareForSleep
// and Lock on the system bus, the screensaver's ActiveChanged on the session bus. A bus or
// service that is missing is skipped; the vault timeout still applies then.
#include <gio/gio.h>

#include <functional>
#include <vector>

namespace zandrel::host {

class SessionLockMonitor {
 public:
  // `locked` runs on the UI thread, once per event.
  explicit SessionLockMonitor(std::function<void()> locked);
  ~SessionLockMonitor();
  SessionLockMonitor(const SessionLockMonitor&) = delete;
  SessionLockMonitor& operator=(const SessionLockMonitor&) = delete;

 private:
  struct Subscription {
    GDBusConnection* bus;
    guint id;
  };
  void subscribe(GBusType type, const char* sender, const char* interface, const char* member);
  static void onSignal(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
                       const gchar* member, GVariant* parameters, gpointer self);

  std::function<void()> locked_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace zandrel::host
