// The export and import commands as the real binary against the devserver: a password-protected
// export read back into the same account, the file's mode, no overwriting without --force, the
// question before an upload, and the browser file fixtures through --folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "signed_in_cli_fixture.h"

namespace zandrel {
namespace {

const std::string& PASSWORD = test::kTestPassword;

// Every test starts with one login and one note in the account and the command line signed in, so
// later commands need only the master password on their input.
class TransferCommandsTest : public test::SignedInCliTest {
 protected:
  void SetUp() override {
    test::SignedInCliTest::SetUp();
    // A skip in the base SetUp returns from that function alone; without this check the seeding
    // would go on.
    if (IsSkipped()) return;
    seeder_.registerAndSignIn("transfer@example.test");
    seeder_.addLogin("GitHub", "octo", "gh-password");
    // The quotes and the line break are there for the CSV escaping checked at the end of the first
    // test.
    seeder_.addNote("Recipes", "flour, \"water\"\nsalt");
    ASSERT_EQ(login("transfer@example.test").exitCode, 0);
  }

  // Sorted, so the order of the listing doesn't matter; duplicates stay, which is how a second
  // copy shows.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& entry : json(cli({"list", "--json"}, PASSWORD + "\n"))) out.push_back(entry.at("name"));
    std::sort(out.begin(), out.end());
    return out;
  }

  // A file that cannot be opened reads as empty, so the stat in the test is what proves that the
  // export exists.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string path(const std::string& name) { return (dataDir_.path() / name).string(); }
};

TEST_F(TransferCommandsTest, APasswordProtectedExportImportsBack) {
  const std::string file = path("vault.json");
  // One line for each password: standard input is no terminal here, so no confirmation is read.
  const auto exported = cli({"export", "--format", "encrypted_json", "--password-protected", "--output", file},
                            PASSWORD + "\nfile password\n");
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(read(file).find("GitHub"), std::string::npos);

  const auto again = cli({"export", "--format", "csv", "--output", file}, PASSWORD + "\n");
  EXPECT_NE(again.exitCode, 0);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  // A CSV export would hold the name in plain text, so its absence shows that the refused command
  // left the file alone.
  EXPECT_EQ(read(file).find("GitHub"), std::string::npos);

  // The input lines are the master password, the file password and the answer to the question.
  const auto refused = cli({"import", "--format", "quorvathjson", file}, PASSWORD + "\nfile password\nn\n");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("2 items and 0 folders will be created."), std::string::npos) << refused.err;
  EXPECT_EQ(names(), (std::vector<std::string>{"GitHub", "Recipes"}));

  const auto imported = cli({"import", "--format", "quorvathjson", file}, PASSWORD + "\nfile password\ny\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 2 item(s)\n");
  // An import adds items and doesn't merge them with those of the same name, so each name is now
  // there twice.
  EXPECT_EQ(names(), (std::vector<std::string>{"GitHub", "GitHub", "Recipes", "Recipes"}));

  const auto replaced = cli({"export", "--format", "csv", "--output", file, "--force"}, PASSWORD + "\n");
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
  // In CSV the field is quoted, its inner quotes are doubled and the line break is kept as it is.
  EXPECT_NE(read(file).find("\"flour, \"\"water\"\"\nsalt\""), std::string::npos);
}

TEST_F(TransferCommandsTest, ABrowserFileGoesIntoTheNamedFolder) {
  const std::string fixture = std::string(std::getenv("ZANDREL_SOURCE_DIR")) + "/core/transfer/testdata/chrome.csv";
  const auto imported =
      cli({"import", "--format", "chromecsv", fixture, "--folder", "From Chrome", "--yes", "--json"}, PASSWORD + "\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(json(imported), (nlohmann::json{{"items", 4}, {"folders", 1}}));
  const auto listed = cli({"list", "--json", "--search", "accounts.example.org"}, PASSWORD + "\n");
  ASSERT_EQ(json(listed).size(), 1u);
  EXPECT_FALSE(json(listed)[0].at("folderId").is_null());

  const auto unknown = cli({"import", "--format", "keepass", fixture}, PASSWORD + "\n");
  // An unknown format is a usage error with exit code 2, unlike the 1 of a declined import.
  EXPECT_EQ(unknown.exitCode, 2);
}

}  // namespace
}  // namespace zandrel
