#pragma once
// Files the user picked in the desktop's file chooser, by the token the page was given for each.
// The page names a chosen file only by its token, never by its path, so no page script can have
// the host read a file the user did not choose.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace zandrel::host {

class ChosenFiles {
 public:
  // A new token for `path`; every choice gets its own.
  std::string add(std::filesystem::path path);
  // The file chosen under `token`; refuses a token this list never gave out.
  std::filesystem::path find(const std::string& token) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::filesystem::path> paths_;
};

}  // namespace zandrel::host
