#pragma once
// The persistent key-value store of texts behind the `qv.*` keys. Every write is atomic, and
// `write` applies a batch atomically, so a crash never leaves half of a change on disk.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StorageWrite {
  std::string key;
  std::optional<std::string> value;  // none removes the key
};

class Storage {
 public:
  virtual ~Storage() = default;
  // All calls are safe from several threads; failures throw StorageError.
  virtual std::optional<std::string> get(std::string_view key) = 0;
  virtual void set(std::string_view key, std::string_view value) = 0;
  virtual void remove(std::string_view key) = 0;
  virtual void write(const std::vector<StorageWrite>& batch) = 0;
  virtual std::vector<std::string> keysWithPrefix(std::string_view prefix) = 0;
  // Moves everything written so far into the main file and empties the journal, so no earlier
  // version of a removed value stays in either file; called after an account's data is removed.
  virtual void flushRemovals() = 0;
};

}  // namespace zandrel
