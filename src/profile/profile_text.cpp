/*
 * Holds the text rules of the profile format as stateless functions over string views. The
 * document parses with lineAt, headerName and keySpan, builds its map keys with foldName, writes
 * new lines with headerLine and keyLine, and reads values back with decodeValue. Name folding and
 * comparison share foldedByte, so both treat double-byte characters alike, and encodeValue quotes
 * exactly the values that decodeValue would otherwise change.
 */
#include "profile/profile_text.h"

#include <algorithm>

namespace profile::detail {

namespace {

bool isLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One byte of a name as names compare: an ASCII letter in lower case, unless it is the second byte
// of a double-byte character. `afterLead` carries from one byte of the name to the next whether the
// byte before was a lead byte; it starts false. A lead byte is no ASCII letter, so it stays as it is.
char foldedByte(char c, bool& afterLead) {
  // The byte after a lead byte passes unchanged even when it is an ASCII capital: in 0x82 0x41 the
  // 0x41 stays.
  if (afterLead) {
    afterLead = false;
    return c;
  }
  afterLead = isLeadByte(static_cast<unsigned char>(c));
  return lowerAscii(c);
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

// Whether `value` is wrapped in a pair of the same quote, which a read takes off.
bool isQuoted(std::string_view value) {
  // At least two bytes are needed, so a lone quote is not quoted, and "'x\"" mixes quotes and is
  // not either.
  return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

size_t firstNonBlank(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) {
    ++start;
  }
  return start;
}

}  // namespace

std::string_view endingText(LineEnding ending) {
  // The table follows the order of LineEnding: none, crlf, lf, cr.
  static constexpr std::string_view texts[] = {"", "\r\n", "\n", "\r"};
  return texts[static_cast<std::uint8_t>(ending)];
}

SplitLine lineAt(std::string_view bytes, size_t at) {
  const size_t size = bytes.size();
  const char* data = bytes.data();
  size_t end = at;
  while (end < size && data[end] != '\r' && data[end] != '\n') {
    ++end;
  }
  SplitLine line{bytes.substr(at, end - at), LineEnding::none, end};
  if (end < size && data[end] == '\n') {
    line.ending = LineEnding::lf;
    line.next = end + 1;
  } else if (end < size) {
    // A CR directly followed by LF is one CRLF; otherwise CR ends the line alone: "a\r\r\nb" gives
    // "a" with cr, "" with crlf, then "b" with none.
    const bool pair = end + 1 < size && data[end + 1] == '\n';
    line.ending = pair ? LineEnding::crlf : LineEnding::cr;
    line.next = end + (pair ? 2 : 1);
  }
  return line;
}

std::optional<std::string_view> headerName(std::string_view line) {
  const size_t start = firstNonBlank(line);
  if (start == line.size() || line[start] != '[') {
    return std::nullopt;
  }
  // The name runs to the last "]", so "[a]b]" names "a]b" and text after it is ignored; "[a"
  // without "]" is no header.
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos || close < start) {
    return std::nullopt;
  }
  return trimBlanks(line.substr(start + 1, close - start - 1));
}

std::string headerLine(std::string_view name) {
  std::string line;
  line.reserve(name.size() + 2);
  line.push_back('[');
  line.append(name);
  line.push_back(']');
  return line;
}

KeySpan keySpan(std::string_view line) {
  const size_t start = firstNonBlank(line);
  // Blank, comment and "["-starting lines are no keys, so an unclosed "[a" stays plain text.
  if (start == line.size() || line[start] == ';' || line[start] == '[') {
    return {};
  }
  // The first "=" splits the line, so "a=b=c" holds key "a" and value "b=c".
  const size_t equals = line.find('=', start);
  if (equals == std::string_view::npos) {
    return {};
  }
  size_t end = equals;
  while (end > start && isBlank(line[end - 1])) {
    --end;
  }
  // " =x" has nothing but blanks before "=", so it is no key.
  if (end == start) {
    return {};
  }
  // end is above start here, so keyEnd is never 0 for a key, which isKey() relies on; the value
  // starts right after "=" and decodeValue trims it.
  return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), static_cast<std::uint32_t>(equals + 1)};
}

std::string keyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line = key;
  line += '=';
  line += encodeValue(value);
  return line;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool isBlankLine(std::string_view text) {
  // An empty text counts as blank.
  return std::all_of(text.begin(), text.end(), isBlank);
}

std::string_view trimBlanks(std::string_view text) {
  const size_t begin = firstNonBlank(text);
  size_t end = text.size();
  while (end > begin && isBlank(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

std::string foldName(std::string_view name) {
  std::string folded(name);
  bool afterLead = false;
  for (char& c : folded) {
    c = foldedByte(c, afterLead);
  }
  return folded;
}

bool sameName(std::string_view a, std::string_view b) {
  // Folding keeps the length, so names of different lengths never match.
  if (a.size() != b.size()) {
    return false;
  }
  bool aAfterLead = false;
  bool bAfterLead = false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldedByte(a[i], aAfterLead) != foldedByte(b[i], bAfterLead)) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> lookupName(std::string_view name) {
  // Leading bytes up to 32 go first, then blanks around: "\x01 Foo " looks up "Foo".
  const std::string_view trimmed = trimBlanks(skipLeadingControls(name));
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return trimmed;
}

std::optional<std::string_view> storableName(std::string_view name, char forbidden) {
  const std::string_view trimmed = trimBlanks(name);
  // Only blanks are trimmed, so a name starting with another control byte stays and is refused.
  if (trimmed.empty() || static_cast<unsigned char>(trimmed.front()) <= 32 || trimmed.front() == ';' ||
      trimmed.front() == '[' || hasLineBreak(trimmed) || trimmed.find(forbidden) != std::string_view::npos) {
    return std::nullopt;
  }
  return trimmed;
}

std::string_view skipLeadingControls(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32) {
    ++start;
  }
  return text.substr(start);
}

// Two plain searches: find_first_of would test every byte against the set, which costs a write of a
// long value more than everything else it does.
bool hasLineBreak(std::string_view text) {
  return text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

std::string encodeValue(std::string_view value) {
  // The empty value is written as nothing; " x" becomes "\" x\"", and "'a'" becomes "\"'a'\"" so
  // that its own quotes survive a read.
  const bool needsQuotes = !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || isQuoted(value));
  if (!needsQuotes) {
    return std::string(value);
  }
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

std::string_view decodeValue(std::string_view stored) {
  // Unquoted blanks around a value go: "=  x  " reads "x"; "\"\"a\"\"" loses only its outer pair
  // and reads "\"a\"".
  std::string_view value = trimBlanks(stored);
  if (isQuoted(value)) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace profile::detail
