// The streams quorvel-cli talks through, and how it reads a secret: the real ones in main(), strings
// in tests. Output is UTF-8.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

struct CliIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Reads one secret (the master password, a new record's password) after showing `prompt` where
  // the user sees it; nothing at the end of the input. The line break that ends it is not part of it.
  std::function<std::optional<std::string>(const std::string& prompt)> readSecret;
};

// Reads the next line of `in` (without its LF, or CRLF), nothing at the end of the input: the secret
// reader for input that is not a terminal.
std::optional<std::string> readLine(std::istream& in);

// The secret reader of the real program: on a terminal the prompt goes to standard error and the
// typed text is not echoed; otherwise the next line of standard input is read.
std::optional<std::string> readSecretFromStandardInput(const std::string& prompt);

}  // namespace cli
