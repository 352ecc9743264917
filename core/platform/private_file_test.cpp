/*
 * Checks contents, modes and leftovers of files written in a temporary directory, including a
 * replacement, a refusal and a missing parent. The single test builds on its own earlier steps, so
 * the count of files depends on the writes before it.
 */
#include "platform/private_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testsupport/file_mode.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

using test::permissionsOf;

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrivateFile, NewAndReplacedFilesAreTheUsersAloneAndNothingIsLeftBeside) {
  test::TempDir dir;
  const auto fresh = dir.path() / "export.json";
  writePrivateFile(fresh, "first", false);
  EXPECT_EQ(contentOf(fresh), "first");
  EXPECT_EQ(permissionsOf(fresh), 0600u);

  // A file the user already had, readable by others, is replaced by a private one.
  const auto shared = dir.path() / "photo.jpg";
  std::ofstream(shared) << "old";
  ::chmod(shared.c_str(), 0644);
  writePrivateFile(shared, "decrypted", true);
  EXPECT_EQ(contentOf(shared), "decrypted");
  // Holds because the rename puts a new file under the name; the old 0644 belonged to the file it
  // displaced.
  EXPECT_EQ(permissionsOf(shared), 0600u);

  EXPECT_THROW(writePrivateFile(fresh, "second", false), std::runtime_error);
  EXPECT_EQ(contentOf(fresh), "first");
  // The two are export.json and photo.jpg; a leftover temporary name would make it three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file stays";

  EXPECT_THROW(writePrivateFile(dir.path() / "missing" / "x", "y", true), std::runtime_error);
}

}  // namespace
}  // namespace zandrel
