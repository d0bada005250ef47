// The text rules of the profile format, shared by the document that parses and edits a file and by
// the engine that checks the names it is given: where lines end, which lines are section headers and
// which are keys, what counts as a blank, how names compare and how values are quoted.
//
// Any of CRLF, LF or CR ends a line. Blanks are space, tab, vertical tab and form feed; around names
// and values they do not count. Names match ignoring ASCII letter case, never folding the second byte
// of a double-byte character (lead bytes 0x81–0xFE), whose value may be that of an ASCII letter. A
// value is written inside double quotes exactly when a read would otherwise change it: when it starts
// or ends with a blank, or is itself wrapped in a pair of the same quote (" or ').
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace profile::detail {

// Lines: ends, splitting and the kinds of line.

enum class LineEnding : std::uint8_t { none, crlf, lf, cr };
// The bytes of `ending`; none for the last line of a file that does not end its last line.
std::string_view endingText(LineEnding ending);

// One line of a file's bytes: its text without the ending, its ending, and where the next line starts.
struct SplitLine {
  std::string_view text;
  LineEnding ending = LineEnding::none;
  std::size_t next = 0;
};
// The line that begins at `at`, which must lie inside `bytes`. Every byte of `bytes` belongs to
// exactly one line's text or ending.
SplitLine lineAt(std::string_view bytes, std::size_t at);

// The name of a section header line ("[name]", the name running to the last "]" of the line, blanks
// around it not counted); nothing when `line` is not a header.
std::optional<std::string_view> headerName(std::string_view line);
// The header line of section `name`.
std::string headerLine(std::string_view name);

// Where a key line holds its key (blanks excluded) and where its value starts; keyEnd == 0 for every
// other line: comments (";"), headers, lines without "=" or with nothing but blanks before it.
struct KeySpan {
  std::uint32_t keyBegin = 0;
  std::uint32_t keyEnd = 0;
  std::uint32_t valueBegin = 0;
  bool isKey() const { return keyEnd != 0; }
};
KeySpan keySpan(std::string_view line);
// The line that stores `value` under `key`; keySpan() of it finds them again.
std::string keyLine(std::string_view key, std::string_view value);

// Blanks.

bool isBlank(char c);
// Whether `text` holds nothing but blanks.
bool isBlankLine(std::string_view text);
std::string_view trimBlanks(std::string_view text);

// Names.

// `name` with ASCII letters in lower case, except second bytes of double-byte characters. Two names
// fold to the same text exactly when sameName() says they match.
std::string foldName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);
// A name as a read or a deletion looks it up (leading control bytes and spaces, and blanks around it,
// not counted); nothing when nothing is left.
std::optional<std::string_view> lookupName(std::string_view name);
// A name as a write stores it, blanks around it not counted; nothing when it would not read back as
// the same name: empty, starting with a control byte, ";" or "[", holding a line break or the byte
// `forbidden` ("]" for a section, "=" for a key).
std::optional<std::string_view> storableName(std::string_view name, char forbidden);
// `text` without the control bytes and spaces (bytes 0 to 32) it starts with.
std::string_view skipLeadingControls(std::string_view text);
bool hasLineBreak(std::string_view text);

// Values.

// The text written after "=" so that a later read gives back exactly `value`.
std::string encodeValue(std::string_view value);
// The value that the text after "=" stands for.
std::string_view decodeValue(std::string_view stored);

}  // namespace profile::detail
