#pragma once
// Writing a file that holds secrets (an export, a decrypted attachment): readable by the user
// alone, and whole or not at all. It is written beside the target under a temporary name and
// renamed over it at the end, so a failure never leaves half a file behind.
#include <filesystem>
#include <string_view>

namespace zandrel {

// Mode 0600. Without `replace` an existing file is left alone and the write refused, also when
// another program creates it meanwhile. Failures throw std::runtime_error naming the file.
void writePrivateFile(const std::filesystem::path& path, std::string_view bytes, bool replace);

}  // namespace zandrel
