/*
 * Writes the bytes to a temporary file in the target's own directory, flushes and closes it, and
 * only then gives it the target's name. One object owns both the descriptor and the temporary
 * name, so an exception after its creation cleans up through its destructor. Writing must come
 * before moving, because the move publishes whatever the file holds by then.
 */
#include "platform/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zandrel {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    // Sits beside the target because rename and link cannot cross file systems; mkstemp overwrites
    // the six X characters in place.
    path_ = target.string() + ".XXXXXX";
    fd_ = ::mkstemp(path_.data());  // created with mode 0600
    if (fd_ < 0) fail("Could not write", target, errno);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(std::string_view text, const std::filesystem::path& target) {
    while (!text.empty()) {
      const ssize_t written = ::write(fd_, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) fail("Could not write", target, written < 0 ? errno : ENOSPC);
      // A write may be partial: if 4 of 10 bytes went out, the loop goes on with the last 6.
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd_) != 0) fail("Could not write", target, errno);
    const int closed = ::close(fd_);
    // Cleared before the result is checked, so the destructor cannot close a number that may
    // already belong to another file.
    fd_ = -1;
    if (closed != 0) fail("Could not write", target, errno);
  }

  // A hard link never replaces an existing name, which makes "do not overwrite" atomic; the
  // temporary name is then removed by the destructor.
  void moveTo(const std::filesystem::path& target, bool replace) {
    if (replace) {
      if (::rename(path_.c_str(), target.c_str()) != 0) fail("Could not write", target, errno);
      kept_ = true;
    } else if (::link(path_.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) throw std::runtime_error(target.string() + " already exists");
      fail("Could not write", target, errno);
    }
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

void writePrivateFile(const std::filesystem::path& path, std::string_view bytes, bool replace) {
  // Refuses early, before anything is written; the link in moveTo still decides if the name
  // appears later.
  if (!replace && std::filesystem::exists(path)) throw std::runtime_error(path.string() + " already exists");
  TemporaryFile file(path);
  file.write(bytes, path);
  file.moveTo(path, replace);
}

}  // namespace zandrel
