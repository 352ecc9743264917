// wl-copy and wl-paste are played by two small scripts here: a compositor that speaks the
// data-control protocol does not run in the test environment. They keep the clipboard in a file
// and note every command line, which shows the secret never reaches one.
#include "services/wl_clipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "testsupport/temp_dir.h"

namespace zandrel::host {
namespace {

class WlClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write("wl-copy",
          "#!/bin/sh\n"
          "echo \"$*\" >> \"$(dirname \"$0\")/command-lines\"\n"
          "if [ \"$1\" = --clear ]; then rm -f \"$(dirname \"$0\")/clipboard\"; exit 0; fi\n"
          "cat > \"$(dirname \"$0\")/clipboard\"\n");
    write("wl-paste",
          "#!/bin/sh\n"
          "echo \"$*\" >> \"$(dirname \"$0\")/command-lines\"\n"
          "[ -f \"$(dirname \"$0\")/clipboard\" ] || { echo 'Nothing is copied' >&2; exit 1; }\n"
          "cat \"$(dirname \"$0\")/clipboard\"\n");
  }

  void write(const char* name, const char* script) {
    const auto path = dir.path() / name;
    std::ofstream(path) << script;
    chmod(path.c_str(), 0700);
  }

  std::string commandLines() const {
    std::ifstream in(dir.path() / "command-lines");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempDir dir;
  WlClipboardService clipboard{(dir.path() / "wl-copy").string(), (dir.path() / "wl-paste").string()};
};

TEST_F(WlClipboardTest, CopiesOnStandardInputReadsBackAndClears) {
  clipboard.writeText("Gr4nite-Harbor-Night");
  const auto copied = clipboard.readText();
  ASSERT_TRUE(copied);
  EXPECT_EQ(std::string(copied->data(), copied->size()), "Gr4nite-Harbor-Night");

  clipboard.writeText("");
  EXPECT_FALSE(clipboard.readText()) << "cleared";
  EXPECT_EQ(commandLines(),
            "--type text/plain;charset=utf-8\n--no-newline --type text\n--clear\n--no-newline --type text\n");
}

TEST_F(WlClipboardTest, ACopyThatFailsIsReported) {
  write("wl-copy", "#!/bin/sh\nexit 1\n");
  EXPECT_THROW(clipboard.writeText("x"), std::runtime_error);
}

}  // namespace
}  // namespace zandrel::host
