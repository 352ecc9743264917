#pragma once
// Reading the file chosen for an import and writing the file an export goes to. An export holds
// the whole vault, so its file is private to the user and appears whole or not at all.
#include <cstdint>
#include <filesystem>

#include "crypto/bytes.h"

namespace zandrel {

// Larger files are refused before they are read; no export comes near this size.
inline constexpr std::uintmax_t kMaxImportFileBytes = 256ull * 1024 * 1024;

SecureString readImportFile(const std::filesystem::path& path);

// Mode 0600. Without `replace` an existing file is left alone and the write refused, also when
// another program creates it meanwhile.
void writeExportFile(const std::filesystem::path& path, std::string_view text, bool replace);

}  // namespace zandrel
