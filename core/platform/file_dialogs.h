#pragma once
// The desktop's file dialogs, provided by the host. Both block the calling worker thread until the
// user answers (never call them on the UI thread); none means the user cancelled.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::filesystem::path> chooseSavePath(std::string_view proposedName) = 0;
  // `accept` lists file name patterns such as "*.json"; empty accepts any file.
  virtual std::optional<std::filesystem::path> chooseFileToOpen(const std::vector<std::string>& accept) = 0;
};

}  // namespace zandrel
