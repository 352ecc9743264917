#pragma once
// The permission bits of a file, for tests of who may read what the app writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace zandrel::test {

inline mode_t permissionsOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

}  // namespace zandrel::test
