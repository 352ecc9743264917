#pragma once
// A file of certificate authorities the user trusts for one server, on top of the system's: for
// servers whose certificate comes from a private authority. It is read again for each use, so a
// file that is fixed or renewed applies without a restart.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zandrel {

// The file cannot serve as a trust anchor; the message names the file and says why.
class CaFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's PEM text, once it is known to hold one or more certificates and nothing that does
// not read as PEM.
std::string readCaFile(const std::filesystem::path& path);

}  // namespace zandrel
