#include "password_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <stdexcept>

namespace zandrel::cli {
namespace {

// What the terminal was before echo went off, for the signal handler below.
termios savedTerminal{};

// A Ctrl-C at the prompt must not leave the terminal without echo: put it back, then die of the
// signal as if nothing had been caught. tcsetattr, signal and raise are safe in a handler.
void restoreTerminalAndDie(int signalNumber) {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

constexpr std::array kInterruptions = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Turns echo off for its lifetime and back on afterwards, also when reading throws or the user
// interrupts.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    for (int signalNumber : kInterruptions) std::signal(signalNumber, restoreTerminalAndDie);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    for (int signalNumber : kInterruptions) std::signal(signalNumber, SIG_DFL);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool active_ = false;
};

// Reads up to the line feed byte by byte straight into `line`, so no stream buffer keeps a copy
// of the secret behind.
template <class Text>
void readLineInto(Text& line) {
  char c = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (line.empty()) throw std::runtime_error("No input was given");
      break;
    }
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

bool interactiveInput() { return isatty(STDIN_FILENO) == 1; }

SecureString readSecret(std::string_view prompt) {
  SecureString secret;
  secret.reserve(128);  // on the heap, where the wiping allocator clears it
  if (!interactiveInput()) {
    readLineInto(secret);
    return secret;
  }
  std::cerr << prompt << std::flush;
  EchoOff echoOff;
  readLineInto(secret);
  return secret;
}

std::string readLine(std::string_view prompt) {
  if (interactiveInput()) std::cerr << prompt << std::flush;
  std::string line;
  readLineInto(line);
  return line;
}

}  // namespace zandrel::cli
