#pragma once
// The accepted changes still to be written into the accounts' stored sync answers. A stored
// answer of a large vault is megabytes of text, read, patched and written again: that write
// follows a change instead of standing in its way. Patches wait here in the order they were
// accepted; one writer at a time takes them all and writes each account's answer once.
//
// Its mutex is innermost: taken alone, or under the store's stored-answer mutex, never while
// calling out.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zandrel {

class StoredSyncQueue {
 public:
  using Patch = std::function<void(std::string&)>;
  struct Entry {
    std::string userId;
    Patch patch;
  };

  // True when no writer is running, so the caller must start one.
  bool add(std::string userId, Patch patch);
  // Everything waiting, oldest first. Empty means the writer is done and gone: the next `add`
  // asks for a new one.
  std::vector<Entry> takeAll();
  // The account's stored answer was replaced or removed: its waiting patches are moot.
  void dropFor(const std::string& userId);

 private:
  std::mutex mutex_;
  std::vector<Entry> entries_;
  bool writing_ = false;
};

}  // namespace zandrel
