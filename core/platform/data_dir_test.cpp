#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

// Points XDG_DATA_HOME at a directory for the test's lifetime.
class DataHome {
 public:
  explicit DataHome(const std::filesystem::path& path) {
    if (const char* before = std::getenv("XDG_DATA_HOME")) before_ = before;
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() {
    if (before_) {
      ::setenv("XDG_DATA_HOME", before_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  std::optional<std::string> before_;
};

TEST(DefaultDataDir, MovesTheEarlierIdentifiersFilesOnceAndNeverOverThisOnes) {
  test::TempDir home;
  DataHome pointed(home.path());
  const auto earlier = home.path() / "app.zandrel.desktop";
  std::filesystem::create_directories(earlier);
  std::ofstream(earlier / "zandrel.sqlite3") << "the vault";

  const std::filesystem::path current = defaultDataDir();
  EXPECT_EQ(current, home.path() / APPLICATION_ID);
  EXPECT_TRUE(std::filesystem::exists(current / "zandrel.sqlite3"));
  EXPECT_FALSE(std::filesystem::exists(earlier));

  // Once both exist, the current directory wins and the other is left as it is.
  std::filesystem::create_directories(earlier);
  EXPECT_EQ(defaultDataDir(), current);
  EXPECT_TRUE(std::filesystem::exists(earlier));
}

}  // namespace
}  // namespace zandrel
