// Reading what the user types on standard input: a line at a time straight from the descriptor, so
// that no copy of a secret is left in a stream's buffer, and, for a secret on a terminal, with the
// echo off, given back however the program ends.
#pragma once

#include <string>

namespace cli {

enum class LineRead { line, end, failed };

// Reads the next line of descriptor `fd` into `line`, without its LF (or CRLF): `line` when one was
// read (the last one may lack its LF), `end` at the end of the input with nothing before it, `failed`
// when reading failed. Nothing past the line is taken from the descriptor. Each buffer the line
// outgrows is overwritten before it is given back; the caller wipes `line` itself.
LineRead readLineFrom(int fd, std::string& line);

// While it lives, the terminal `fd` echoes nothing that is typed (the line break that ends a line
// still shows). Its mode is given back when the object goes, and also when SIGINT, SIGTERM, SIGHUP
// or SIGQUIT arrives meanwhile: the handler restores it, then the signal ends the process as it
// would have (a signal the process ignored stays ignored). One at a time in a process.
class QuietTerminal {
 public:
  explicit QuietTerminal(int fd);
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;
  ~QuietTerminal();

  // Whether the echo is off: false when `fd` is no terminal or refused the change.
  bool quiet() const { return quiet_; }

 private:
  bool quiet_ = false;
};

}  // namespace cli
