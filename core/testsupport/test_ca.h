#pragma once
// A self-signed certificate authority made with the openssl tool, for tests of the CA file a
// server may need besides the system's.
#include <filesystem>

namespace zandrel::test {

// Writes the authority's PEM certificate to `certificate` and its key next to it (".key"); a
// failure fails the calling test.
void makeTestCa(const std::filesystem::path& certificate);

}  // namespace zandrel::test
