#pragma once
// The file dialogs of a window driven by WebDriver (--automation only). Native GTK dialogs cannot
// be operated through WebDriver, so an end-to-end test hands over, before the action that opens a
// dialog, the answer that dialog is to give: a path, or none for "cancelled". Each dialog takes
// the oldest answer; with none waiting it answers "cancelled". A normal run never builds this.
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/file_dialogs.h"

namespace zandrel::host {

class AutomationFileDialogs final : public FileDialogs {
 public:
  void queueAnswer(std::optional<std::filesystem::path> answer);

  std::optional<std::filesystem::path> chooseSavePath(std::string_view proposedName) override;
  std::optional<std::filesystem::path> chooseFileToOpen(const std::vector<std::string>& accept) override;

 private:
  std::optional<std::filesystem::path> nextAnswer();

  std::mutex mutex_;
  std::deque<std::optional<std::filesystem::path>> answers_;
};

}  // namespace zandrel::host
