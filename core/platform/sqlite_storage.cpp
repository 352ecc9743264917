#include "platform/sqlite_storage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/padded_text.h"

namespace zandrel {

namespace {

// A prepared statement that is finalized on every path out of a call.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // When preparing fails SQLite leaves stmt_ null, so nothing leaks although the destructor does
    // not run for a throwing constructor.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      fail();
  }
  // True while a row is available.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail();
    return false;
  }
  std::int64_t integer(int index) const { return sqlite3_column_int64(stmt_, index); }
  std::string column(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
  }

 private:
  [[noreturn]] void fail() const { throw StorageError(std::string("Local storage failed: ") + sqlite3_errmsg(db_)); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Read straight into the text it becomes: through sqlite3_column_text a value the size of a whole
// vault would first be assembled in a buffer of the library's own and then copied.
std::string readValue(sqlite3* db, std::int64_t rowid) {
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(db, "main", "kv", "value", rowid, 0, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    throw StorageError(std::string("Local storage failed: ") + sqlite3_errmsg(db));
  }
  const int size = sqlite3_blob_bytes(blob);
  std::string text;
  text.reserve(static_cast<std::size_t>(size) + kTextReadPadding);
  text.resize(static_cast<std::size_t>(size));
  const int rc = size > 0 ? sqlite3_blob_read(blob, text.data(), size, 0) : SQLITE_OK;
  sqlite3_blob_close(blob);
  if (rc != SQLITE_OK) throw StorageError(std::string("Local storage failed: ") + sqlite3_errmsg(db));
  return text;
}

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = std::string("Local storage failed: ") + (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    throw StorageError(message);
  }
}

// Rolls back unless committed, so an exception half-way through a batch leaves nothing behind.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so waiting for another connection happens before the
  // first change and not in the middle of the batch.
  explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Calls SQLite directly because exec can throw, and an exception leaving a destructor ends the
    // program.
    if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    exec(db_, "COMMIT");
    // Set only after COMMIT succeeded, so a failed commit is still rolled back.
    committed_ = true;
  }

 private:
  sqlite3* db_;
  bool committed_ = false;
};

void ensurePrivateDirectory(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw StorageError("Cannot create the data directory " + dir.string() + ": " + error.message());
  ::chmod(dir.c_str(), 0700);
}

// SQLite would create the file with the process umask; create it first with owner-only
// permissions. SQLite gives its WAL and shared-memory files the database file's permissions.
void ensurePrivateFile(const std::filesystem::path& file) {
  // Neither O_EXCL nor O_TRUNC is given, so an existing database is opened with its contents
  // intact.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw StorageError("Cannot open " + file.string() + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  ::close(fd);
}

void upsert(sqlite3* db, std::string_view key, std::string_view value) {
  Statement statement(
      db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  statement.bind(1, key);
  statement.bind(2, value);
  statement.step();
}

void erase(sqlite3* db, std::string_view key) {
  Statement statement(db, "DELETE FROM kv WHERE key = ?1");
  statement.bind(1, key);
  statement.step();
}

}  // namespace

SqliteStorage::SqliteStorage(const std::filesystem::path& dataDir) : path_(dataDir / FILE_NAME) {
  ensurePrivateDirectory(dataDir);
  ensurePrivateFile(path_);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string message = "Cannot open local storage: " + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory");
    // A failed open usually still yields a handle. It must be closed here, after its message was
    // copied, because the destructor will not run.
    sqlite3_close(db_);
    throw StorageError(message);
  }
  try {
    // Set first, so the 5 second wait for another connection's lock already applies to the
    // statements below.
    sqlite3_busy_timeout(db_, 5000);
    exec(db_, "PRAGMA journal_mode=WAL");
    // With a WAL journal, NORMAL syncs at checkpoints rather than at each commit: a power cut may
    // lose the latest commits but does not corrupt the database.
    exec(db_, "PRAGMA synchronous=NORMAL");
    exec(db_, "PRAGMA secure_delete=ON");
    exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

// Each Statement is local to one call, so none is left open that would make the close fail.
SqliteStorage::~SqliteStorage() { sqlite3_close(db_); }

std::optional<std::string> SqliteStorage::get(std::string_view key) {
  std::lock_guard lock(mutex_);
  Statement statement(db_, "SELECT rowid FROM kv WHERE key = ?1");
  statement.bind(1, key);
  if (!statement.step()) return std::nullopt;
  return readValue(db_, statement.integer(0));
}

void SqliteStorage::set(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  upsert(db_, key, value);
}

void SqliteStorage::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  erase(db_, key);
}

void SqliteStorage::write(const std::vector<StorageWrite>& batch) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  for (const auto& entry : batch) {
    // An empty string is a value and is stored; only an absent one removes the key. Entries apply
    // in order, so of two for the same key the later wins.
    if (entry.value) {
      upsert(db_, entry.key, *entry.value);
    } else {
      erase(db_, entry.key);
    }
  }
  transaction.commit();
}

std::vector<std::string> SqliteStorage::keysWithPrefix(std::string_view prefix) {
  std::lock_guard lock(mutex_);
  // substr compares bytes exactly; LIKE would treat % and _ in the prefix as wildcards.
  Statement statement(db_, "SELECT key FROM kv WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
  statement.bind(1, prefix);
  std::vector<std::string> keys;
  while (statement.step()) keys.push_back(statement.column(0));
  return keys;
}

void SqliteStorage::flushRemovals() {
  std::lock_guard lock(mutex_);
  // The journal still holds the pages as they were before the removal; TRUNCATE copies the
  // current pages back and cuts the journal to nothing.
  exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace zandrel
