#include "cli/cli_io.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace cli {

std::optional<std::string> readLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

std::optional<std::string> readSecretFromStandardInput(const std::string& prompt) {
  if (isatty(STDIN_FILENO) == 0) {
    return readLine(std::cin);
  }
  std::cerr << prompt << std::flush;
  // A secret is never read with echo on: when the terminal cannot be made quiet it is not read.
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    std::cerr << "\n";
    return std::nullopt;
  }
  termios silent = saved;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  silent.c_lflag |= ECHONL;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) != 0) {
    std::cerr << "\n";
    return std::nullopt;
  }
  std::optional<std::string> secret = readLine(std::cin);
  // Nothing more can be done when the terminal refuses its old settings back.
  static_cast<void>(tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved));
  return secret;
}

}  // namespace cli
