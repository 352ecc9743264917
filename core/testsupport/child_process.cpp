/*
 * Starts a program with its standard input and output on pipes, and hands its output back line by
 * line. The constructor prepares arguments and environment, forks, and writes the whole input at
 * once. Reading then polls the output pipe through a buffer that carries over between calls, and
 * the destructor stops the process group and reaps the child.
 */
#include "testsupport/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace zandrel::test {

namespace {

// An end still at -1 was never opened, so this also works when only the first pipe could be made.
void closePipe(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) ::close(fds[i]);
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& input) {
  if (argv.empty()) throw std::invalid_argument("no program to start");
  int out[2] = {-1, -1};
  int in[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) {
    closePipe(out);
    closePipe(in);
    throw std::runtime_error("cannot create pipes for " + argv[0]);
  }
  // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
  std::vector<std::string> envStrings;
  for (char** entry = environ; *entry; ++entry) envStrings.emplace_back(*entry);
  for (const auto& added : environment) {
    // The prefix includes the '=', so adding "PATH=/x" replaces "PATH=/bin" but leaves "PATHS=1"
    // alone.
    const auto name = added.substr(0, added.find('=') + 1);
    std::erase_if(envStrings, [&](const std::string& existing) { return existing.starts_with(name); });
    envStrings.push_back(added);
  }
  // These pointers refer into envStrings, which must not change from here on; execvpe needs the
  // null at the end.
  std::vector<char*> envp;
  for (auto& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) {
    closePipe(out);
    closePipe(in);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  // Parent and child both call setpgid, so the group exists whichever of them runs first. dup2
  // clears close-on-exec on its copies, so only standard input and output survive the exec. A
  // failed exec ends with 127 and shows up in readLine as end of output, not as an exception here.
  if (pid_ == 0) {
    ::setpgid(0, 0);  // its own group, so stopping it also stops what it starts
    // A test that crashes must not leave its server running and holding the runner's output open.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);
  ::close(out[1]);
  ::close(in[0]);
  stdout_ = out[0];
  if (!input.empty()) {
    // Small inputs fit the pipe buffer, so this cannot block on a child that reads late.
    [[maybe_unused]] const auto written = ::write(in[1], input.data(), input.size());
  }
  ::close(in[1]);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGTERM);
    int status = 0;
    // Up to 50 waits of 100 ms give the child about 5 seconds to end before SIGKILL.
    for (int waited = 0; waited < 50; ++waited) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Marks the child as reaped, so the SIGKILL branch below is skipped.
        pid_ = -1;
        break;
      }
      ::usleep(100000);
    }
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }
  if (stdout_ >= 0) ::close(stdout_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  // Fixed once, so neither partial lines nor interrupted polls extend the total wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // One read can bring several lines; those left in the buffer are served first, even with a
    // timeout of zero.
    if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{stdout_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[4096];
    const auto got = ::read(stdout_, chunk, sizeof chunk);
    // At end of output, a last piece without a newline stays in the buffer and is not returned.
    if (got <= 0) return std::nullopt;
    buffer_.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace zandrel::test
