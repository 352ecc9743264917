/*
 * Serves both file choosers from one mutex-guarded queue of prepared answers, without waiting for
 * one to arrive.
 */
#include "services/automation_file_dialogs.h"

namespace zandrel::host {

void AutomationFileDialogs::queueAnswer(std::optional<std::filesystem::path> answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

std::optional<std::filesystem::path> AutomationFileDialogs::chooseSavePath(std::string_view) { return nextAnswer(); }

std::optional<std::filesystem::path> AutomationFileDialogs::chooseFileToOpen(const std::vector<std::string>&) {
  return nextAnswer();
}

std::optional<std::filesystem::path> AutomationFileDialogs::nextAnswer() {
  std::lock_guard lock(mutex_);
  // A queued nullopt and an empty queue look the same to the caller, but only the former uses up
  // an entry.
  if (answers_.empty()) return std::nullopt;
  auto answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace zandrel::host
