#pragma once
// Copying a value for the user: onto the clipboard with a toast, and off it again after the
// number of seconds the settings give, at lock, at logout and when the app ends, unless the user
// copied something else meanwhile.
#include <mutex>
#include <optional>
#include <string>

#include "accounts/app_store.h"
#include "platform/clipboard.h"

namespace zandrel {

class ClipboardCopy final : public StoreLifecycleListener {
 public:
  ClipboardCopy(AppStore& store, Clipboard& clipboard);
  ClipboardCopy(const ClipboardCopy&) = delete;
  ClipboardCopy& operator=(const ClipboardCopy&) = delete;

  // The toast names the value by `label` ("Password copied"), or says "Copied".
  void copy(std::string_view text, const std::optional<std::string>& label = std::nullopt);

  // Takes what we copied off the clipboard now, unless the user copied something else since. The
  // host calls it when the app ends, while it can still serve the clipboard.
  void clearIfStillOurs();

  void vaultLocked() override { clearIfStillOurs(); }
  void accountRemoved(const std::string& /*userId*/) override { clearIfStillOurs(); }

 private:
  void clearIfStill(const SecureString& copied);

  AppStore& store_;
  Clipboard& clipboard_;
  std::mutex timerMutex_;  // never held while calling the store or the clipboard
  std::optional<Scheduler::TimerId> clearTimer_;
  std::optional<SecureString> lastCopied_;  // until it is cleared
};

}  // namespace zandrel
