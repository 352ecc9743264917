#pragma once
// A private session bus with an unlocked gnome-keyring on it, for tests of the real Secret
// Service. GLib connects to the session bus once per process, so `start` sets
// DBUS_SESSION_BUS_ADDRESS for this process and must run before any other use of the bus.
#include <memory>
#include <string>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace zandrel::test {

class PrivateSecretService {
 public:
  // None when dbus-daemon or gnome-keyring-daemon is missing or does not come up; the reason is
  // in `lastError`.
  static std::unique_ptr<PrivateSecretService> start(std::string& lastError);
  const std::string& busAddress() const { return address_; }

 private:
  PrivateSecretService() = default;
  TempDir dir_;
  std::unique_ptr<ChildProcess> bus_;
  std::unique_ptr<ChildProcess> keyring_;
  std::string address_;
};

}  // namespace zandrel::test
