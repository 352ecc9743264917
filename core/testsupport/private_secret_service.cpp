/*
 * Starts a D-Bus daemon and then a keyring daemon on it, both working in a temporary directory.
 * The order matters: the bus prints the address the keyring needs, and the keyring counts as ready
 * only once it owns its name on that bus. Only then is this process pointed at the private bus. A
 * failed step fills lastError and returns null, and the half-built object stops what it had
 * started.
 */
#include "testsupport/private_secret_service.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zandrel::test {

namespace {

// A session bus that never starts services by itself: only the keyring we start may answer.
constexpr const char* BUS_CONFIG = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Asks the bus itself whether a service has claimed the name. It opens its own connection by
// address instead of using GLib's shared session bus, which would be bound before the environment
// variable is set.
bool nameHasOwner(const std::string& address, const char* name) {
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  // A failed connection counts as "not there yet", so the caller just tries again.
  if (!connection) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  // Stays FALSE when the call fails or exceeds its 2000 ms limit.
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_object_unref(connection);
  return owned;
}

}  // namespace

std::unique_ptr<PrivateSecretService> PrivateSecretService::start(std::string& lastError) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<PrivateSecretService> service(new PrivateSecretService());
  const auto root = service->dir_.path();
  std::filesystem::create_directories(root / "data");
  std::filesystem::create_directories(root / "run");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(root / "bus.conf") << BUS_CONFIG;

  try {
    // With --nofork the daemon stays our direct child, which the destructor can signal and reap;
    // --print-address=1 sends the address to standard output.
    service->bus_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "dbus-daemon", "--config-file=" + (root / "bus.conf").string(), "--nofork", "--print-address=1"});
  } catch (const std::exception& error) {
    lastError = error.what();
    return nullptr;
  }
  const auto address = service->bus_->readLine(std::chrono::seconds(10));
  // A missing dbus-daemon ends up here too: the exec fails in the child, and its output closes
  // without a line.
  if (!address || address->empty()) {
    lastError = "dbus-daemon did not start";
    return nullptr;
  }
  service->address_ = *address;

  // One empty line is the empty password that creates and unlocks the login keyring; without
  // any input the daemon would wait for a prompt.
  service->keyring_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
      std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + service->address_,
                               "XDG_DATA_HOME=" + (root / "data").string(),
                               "XDG_RUNTIME_DIR=" + (root / "run").string(), "DISPLAY=", "WAYLAND_DISPLAY="},
      "\n");
  // 100 attempts with 100 ms pauses allow about 10 seconds, plus the time the queries take.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (nameHasOwner(service->address_, "org.freedesktop.secrets")) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", service->address_.c_str(), 1);
      return service;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Returning destroys the service in reverse member order: keyring first, then the bus, then
  // their directory.
  lastError = "gnome-keyring-daemon did not come up on the private bus";
  return nullptr;
}

}  // namespace zandrel::test
