#include "exchange/exchange_records.h"

namespace exchange {

namespace {

// The length of the UTF-8 sequence at the start of `bytes`, or 0 when it is none (RFC 3629: no
// overlong forms, no surrogates, nothing beyond U+10FFFF).
std::size_t utf8SequenceAt(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::optional<ReadFailure> firstUnreadableByte(std::string_view bytes) {
  long long line = 1;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes[at] == '\0') {
      return ReadFailure{ReadProblem::NulByte, line, {}};
    }
    if (bytes[at] == '\n') {
      ++line;
    }
    const std::size_t length = utf8SequenceAt(bytes.substr(at));
    if (length == 0) {
      return ReadFailure{ReadProblem::NotUtf8, line, {}};
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace exchange
