/*
 * Creates a uniquely named directory and later deletes its whole tree, ignoring removal errors
 * because a destructor must not throw.
 */
#include "testsupport/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zandrel::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  // mkdtemp has filled in the X's in place.
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zandrel::test
