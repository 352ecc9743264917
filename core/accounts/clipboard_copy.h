#pragma once
// Copying a value for the user: onto the clipboard with a toast, and off it again after the
// number of seconds the settings give, unless the user copied something else meanwhile.
#include <mutex>
#include <optional>
#include <string>

#include "accounts/app_store.h"
#include "platform/clipboard.h"

namespace zandrel {

class ClipboardCopy {
 public:
  ClipboardCopy(AppStore& store, Clipboard& clipboard) : store_(store), clipboard_(clipboard) {}

  // The toast names the value by `label` ("Password copied"), or says "Copied".
  void copy(std::string_view text, const std::optional<std::string>& label = std::nullopt);

 private:
  void clearIfStill(const SecureString& copied);

  AppStore& store_;
  Clipboard& clipboard_;
  std::mutex timerMutex_;  // never held while calling the store
  std::optional<Scheduler::TimerId> clearTimer_;
};

}  // namespace zandrel
