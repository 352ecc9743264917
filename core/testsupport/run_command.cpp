/*
 * Runs a program with its standard streams on pipes. The input is written and its write end closed
 * before the fork; the child moves the pipe ends onto its standard descriptors and calls exec,
 * while the parent reads both outputs to end of file and then collects the exit status. Waiting
 * comes last because a child stuck on a full output pipe would never exit.
 */
#include "testsupport/run_command.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace zandrel::test {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot create a pipe");
  return {fds[0], fds[1]};
}

[[noreturn]] void execChild(const std::vector<std::string>& argv, const Pipe& in, const Pipe& out, const Pipe& err) {
  dup2(in.read, STDIN_FILENO);
  close(in.read);
  dup2(out.write, STDOUT_FILENO);
  dup2(err.write, STDERR_FILENO);
  // The duplicates on descriptors 1 and 2 are enough. A spare write end would keep the pipe open
  // even after the program closed its own output.
  close(out.read);
  close(err.read);
  close(out.write);
  close(err.write);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when exec fails. `_exit` skips the exit handlers and stdio buffers copied from
  // the parent by fork; 127 is the shell's code for a command not found.
  _exit(127);
}

// Reads both streams together so that neither pipe fills up and stalls the program.
void drain(int outFd, int errFd, CommandResult& result) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot read the output of a process");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so the slot stays in place and still lines up with
        // its sink.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// The whole input goes into the pipe before the program starts, so writing can neither block nor
// hit a program that has already ended.
Pipe inputPipe(const std::string& input) {
  constexpr std::size_t kPipeCapacity = 65536;
  if (input.size() > kPipeCapacity) throw std::invalid_argument("input too large for a pipe");
  const Pipe in = makePipe();
  const bool written =
      input.empty() || write(in.write, input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(in.write);
  if (!written) {
    close(in.read);
    throw std::runtime_error("cannot write the input of a process");
  }
  return {in.read, -1};
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input) {
  if (argv.empty()) throw std::invalid_argument("no program to run");
  const Pipe in = inputPipe(input);
  const Pipe out = makePipe();
  const Pipe err = makePipe();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start a process");
  if (pid == 0) execChild(argv, in, out, err);
  // The parent's write ends must go before draining: while one is open, read never reports end of
  // file and `drain` would wait forever.
  close(in.read);
  close(out.write);
  close(err.write);

  CommandResult result;
  drain(out.read, err.read, result);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace zandrel::test
