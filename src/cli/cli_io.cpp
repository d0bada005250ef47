/*
 * Reads the real program's answers from standard input. A prompt goes to standard error only when
 * standard input is a terminal, and a secret is read there only once echo is off.
 */
#include "cli/cli_io.h"

#include <unistd.h>

#include <iostream>

#include "cli/cli_terminal.h"
#include "platform/memory_privacy.h"

namespace cli {

namespace {

std::optional<std::string> nextLineOfStandardInput() {
  std::string line;
  if (readLineFrom(STDIN_FILENO, line) != LineRead::line) {
    // A failed read can leave part of a line that may be secret, so it is wiped before nothing is
    // returned.
    platform::wipe(line);
    return std::nullopt;
  }
  return line;
}

}  // namespace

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
    return nextLineOfStandardInput();
  }
  std::cerr << prompt << std::flush;
  // quiet stays alive until the function returns, so the next line is read while echo is off.
  const QuietTerminal quiet(STDIN_FILENO);
  if (!quiet.quiet()) {
    // A secret is never read with echo on.
    std::cerr << "\n";
    return std::nullopt;
  }
  return nextLineOfStandardInput();
}

std::optional<std::string> askOnStandardInput(const std::string& prompt) {
  if (isatty(STDIN_FILENO) != 0) {
    std::cerr << prompt << std::flush;
  }
  return nextLineOfStandardInput();
}

}  // namespace cli
