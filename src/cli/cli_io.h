// The streams quorvel-cli talks through, and how it reads what it asks for: the real ones in main(),
// strings in tests. Output is UTF-8.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

// Reads one answer after showing `prompt` where the user sees it; nothing at the end of the input.
// The line break that ends it is not part of it. The caller wipes what a secret reader gave.
using AnswerReader = std::function<std::optional<std::string>(const std::string& prompt)>;

struct CliIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Reads a secret: the master password, a new record's protected fields.
  AnswerReader readSecret;
  // Reads an answer that may be seen: a yes or no.
  AnswerReader ask;
};

// Reads the next line of `in` (without its LF, or CRLF), nothing at the end of the input: the reader
// of input that is not a terminal, for tests.
std::optional<std::string> readLine(std::istream& in);

// The readers of the real program. On a terminal the prompt goes to standard error and the answer
// is typed; a secret is typed without echo (cli_terminal.h gives the terminal back its mode however
// the program ends), and is not read at all when the echo cannot be turned off. When standard input
// is not a terminal, each reads its next line, showing nothing.
std::optional<std::string> readSecretFromStandardInput(const std::string& prompt);
std::optional<std::string> askOnStandardInput(const std::string& prompt);

}  // namespace cli
