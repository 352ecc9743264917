/*
 * Loads an import file whole into wiped memory once its size is accepted, and hands exports to
 * writePrivateFile.
 */
#include "transfer/transfer_files.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/private_file.h"

namespace zandrel {

SecureString readImportFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("Could not read " + path.string() + ": " + error.message());
  if (size > kMaxImportFileBytes) throw std::runtime_error("The file is too large to import.");
  SecureString text(static_cast<std::size_t>(size), '\0');
  std::ifstream in(path, std::ios::binary);
  // A short read and a byte left beyond `size` both fail, so a file that shrinks or grows after
  // being measured is not imported in part.
  if (!in.read(text.data(), static_cast<std::streamsize>(size)) || in.peek() != std::ifstream::traits_type::eof())
    throw std::runtime_error("Could not read " + path.string());
  return text;
}

void writeExportFile(const std::filesystem::path& path, std::string_view text, bool replace) {
  writePrivateFile(path, text, replace);
}

}  // namespace zandrel
