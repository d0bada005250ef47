/*
 * Finds the first NUL byte or malformed UTF-8 sequence in a file and reports that problem with its
 * line number.
 */
#include "exchange/exchange_records.h"

#include "platform/code_page.h"

namespace exchange {

std::optional<ReadFailure> firstUnreadableByte(std::string_view bytes) {
  long long line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes[at] == '\0') {
      return ReadFailure{ReadProblem::NulByte, line, {}};
    }
    if (bytes[at] == '\n') {
      ++line;
    }
    // A length of 0 ends the scan with a failure, so the loop always advances by 1 to 4 bytes.
    const std::size_t length = platform::utf8SequenceAt(bytes.substr(at));
    if (length == 0) {
      return ReadFailure{ReadProblem::NotUtf8, line, {}};
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace exchange
