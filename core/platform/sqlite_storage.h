#pragma once
// Storage in one SQLite file, <data dir>/zandrel.sqlite3, table kv(key, value), WAL journal.
// The directory is created private to the user (0700) and the file readable by the user only.
// Removed values are overwritten in place (secure_delete), not left in free pages.
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/storage.h"

struct sqlite3;

namespace zandrel {

class SqliteStorage final : public Storage {
 public:
  static constexpr std::string_view FILE_NAME = "zandrel.sqlite3";

  // Opens or creates the database in `dataDir` (defaultDataDir() for the application).
  explicit SqliteStorage(const std::filesystem::path& dataDir);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  std::optional<std::string> get(std::string_view key) override;
  void set(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  void write(const std::vector<StorageWrite>& batch) override;
  std::vector<std::string> keysWithPrefix(std::string_view prefix) override;
  void flushRemovals() override;

  const std::filesystem::path& filePath() const { return path_; }

 private:
  std::filesystem::path path_;
  std::mutex mutex_;  // one connection, used by one thread at a time
  sqlite3* db_ = nullptr;
};

}  // namespace zandrel
