/*
 * These tests drive SqliteStorage through its public calls on a real database in a temporary
 * directory, then compare what it returns, or the modes and raw bytes of its files. The directory
 * object is declared before the storage in each test, so the connection closes before the
 * directory object is destroyed. The later tests look past the interface: at permissions, at
 * several threads sharing one storage, and at what a removal leaves on disk.
 */
#include "platform/sqlite_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "testsupport/file_mode.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

using test::permissionsOf;

TEST(SqliteStorage, KeepsValuesAcrossReopen) {
  test::TempDir dir;
  {
    // The inner scope closes the connection, so the values checked below come from disk.
    SqliteStorage storage(dir.path());
    storage.set("qv.settings", R"({"theme":"light"})");
    storage.set("qv.deviceId", "first");
    storage.set("qv.deviceId", "second");
    storage.set("qv.rememberedEmail", "a@example.com");
    storage.remove("qv.rememberedEmail");
    // A DELETE that matches no row still ends normally, so removing an unknown key must not throw.
    storage.remove("never.stored");
  }
  SqliteStorage reopened(dir.path());
  EXPECT_EQ(reopened.get("qv.settings"), R"({"theme":"light"})");
  EXPECT_EQ(reopened.get("qv.deviceId"), "second");
  EXPECT_EQ(reopened.get("qv.rememberedEmail"), std::nullopt);
}

TEST(SqliteStorage, StoresTextsExactlyWhateverTheyContain) {
  test::TempDir dir;
  SqliteStorage storage(dir.path());
  const std::string tricky = std::string("it's \"quoted\"; DROP TABLE kv; -- ") + "\xC3\xA9\xF0\x9F\x94\x91" + "\n";
  storage.set(tricky, tricky);
  // An empty value is still a row: get returns an empty text for it and nullopt only for a missing
  // key.
  storage.set("empty", "");
  // Over many of the file's pages, as a whole vault's answer is.
  std::string large;
  // The counter makes every stretch of the text differ, so a repeated or misplaced piece would
  // fail the comparison.
  for (int i = 0; large.size() < 3'000'000; ++i) large += std::to_string(i) + tricky;
  storage.set("large", large);
  EXPECT_EQ(storage.get(tricky), tricky);
  EXPECT_EQ(storage.get("empty"), "");
  EXPECT_EQ(storage.get("large"), large);
  EXPECT_EQ(storage.get("missing"), std::nullopt);
}

TEST(SqliteStorage, AppliesABatchOfWritesAndRemovals) {
  test::TempDir dir;
  SqliteStorage storage(dir.path());
  storage.set("qv.account", "old record");
  storage.write({{"qv.accounts", "{\"u1\":{}}"}, {"qv.activeUserId", "u1"}, {"qv.account", std::nullopt}});
  EXPECT_EQ(storage.get("qv.accounts"), "{\"u1\":{}}");
  EXPECT_EQ(storage.get("qv.activeUserId"), "u1");
  EXPECT_EQ(storage.get("qv.account"), std::nullopt);
}

TEST(SqliteStorage, ListsKeysByLiteralPrefix) {
  test::TempDir dir;
  SqliteStorage storage(dir.path());
  // "qv.2fax" differs from the prefix "qv.2fa." only in its seventh character, and b is stored
  // before a to show that the result is sorted.
  for (const char* key : {"qv.2fa.b@x.org", "qv.2fa.a@x.org", "qv.2fax", "qv_2fa.c@x.org", "qv.settings"})
    storage.set(key, "v");
  EXPECT_EQ(storage.keysWithPrefix("qv.2fa."), (std::vector<std::string>{"qv.2fa.a@x.org", "qv.2fa.b@x.org"}));
  // LIKE wildcards in a prefix must match only themselves.
  EXPECT_TRUE(storage.keysWithPrefix("qv_").size() == 1);
  EXPECT_TRUE(storage.keysWithPrefix("%").empty());
}

TEST(SqliteStorage, CreatesAPrivateDirectoryAndFile) {
  test::TempDir dir;
  // Neither level exists yet; both are created, and the mode is then set on the last one.
  const auto dataDir = dir.path() / "nested" / "app.zandrel.desktop";
  SqliteStorage storage(dataDir);
  storage.set("k", "v");
  EXPECT_EQ(storage.filePath(), dataDir / "zandrel.sqlite3");
  EXPECT_EQ(permissionsOf(dataDir), 0700u);
  EXPECT_EQ(permissionsOf(storage.filePath()), 0600u);
  // SQLite normally deletes the journal when the last connection closes, so it is checked while
  // storage is open.
  EXPECT_EQ(permissionsOf(storage.filePath().string() + "-wal"), 0600u);
}

TEST(SqliteStorage, ConcurrentWritersLoseNothing) {
  test::TempDir dir;
  SqliteStorage storage(dir.path());
  constexpr int threads = 4;
  constexpr int writes = 50;
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    writers.emplace_back([&, t] {
      for (int i = 0; i < writes; ++i) {
        const std::string key = "k" + std::to_string(t) + "." + std::to_string(i);
        storage.write({{key, std::to_string(i)}, {"last." + std::to_string(t), std::to_string(i)}});
        EXPECT_EQ(storage.get(key), std::to_string(i));
      }
    });
  }
  for (auto& writer : writers) writer.join();
  // The "last." keys do not begin with k, so 4 threads times 50 writes gives exactly 200.
  EXPECT_EQ(storage.keysWithPrefix("k").size(), static_cast<std::size_t>(threads * writes));
  for (int t = 0; t < threads; ++t) EXPECT_EQ(storage.get("last." + std::to_string(t)), std::to_string(writes - 1));
}

// A file that cannot be opened reads as empty text.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A logged-out account's keys must not be readable from the files afterwards, neither from the
// main file's free pages nor from the journal.
TEST(SqliteStorage, RemovedValuesLeaveNoTraceInTheFiles) {
  test::TempDir dir;
  // At 219 bytes the value fits within one database page, so the search can find it as one
  // unbroken run.
  const std::string secret = "encrypted-user-key-" + std::string(200, 'k');
  SqliteStorage storage(dir.path());
  storage.set("qv.keep", "kept");
  storage.set("qv.user.key", secret);
  // Moves the secret from the journal into the main file; otherwise the later search there would
  // succeed without proving anything.
  storage.flushRemovals();
  ASSERT_NE(fileBytes(storage.filePath()).find(secret), std::string::npos) << "the value reached the main file";

  storage.remove("qv.user.key");
  // Until this checkpoint the main file still holds the page as it was before the removal.
  storage.flushRemovals();
  EXPECT_EQ(fileBytes(storage.filePath()).find(secret), std::string::npos);
  const auto journal = std::filesystem::path(storage.filePath().string() + "-wal");
  EXPECT_EQ(fileBytes(journal).find(secret), std::string::npos);
  EXPECT_EQ(storage.get("qv.keep"), "kept");
}

TEST(SqliteStorage, UnusableDirectoryIsAStorageError) {
  test::TempDir dir;
  const auto blocker = dir.path() / "file";
  std::ofstream(blocker) << "not a directory";
  // Creating a directory below a regular file fails, so the constructor throws before SQLite opens
  // anything.
  EXPECT_THROW(SqliteStorage(blocker / "data"), StorageError);
}

}  // namespace
}  // namespace zandrel
