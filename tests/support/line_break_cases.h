// The one table of line-break cases every conversion between stored notes (CRLF) and the LF form is
// checked against: the store's own (store/line_breaks.h), the exports' and imports' (text_forms.h)
// and the windows' (text_conversion.h).
#pragma once

#include <string>
#include <vector>

struct LineBreakCase {
  const char* what;
  std::string stored;       // as a data file may hold it
  std::string withLf;       // as a widget or a KeePass file holds it
  std::string storedAgain;  // withLf stored again, and `stored` made whole
};

inline const std::vector<LineBreakCase>& lineBreakCases() {
  static const std::vector<LineBreakCase> cases = {
      {"nothing", "", "", ""},
      {"CRLF", "a\r\nb", "a\nb", "a\r\nb"},
      {"empty lines", "\r\n\r\n", "\n\n", "\r\n\r\n"},
      {"CR CR LF", "a\r\r\nb", "a\nb", "a\r\nb"},
      {"a run of CRs before LF at the end", "a\r\r\r\n", "a\n", "a\r\n"},
      {"lone LF", "a\nb", "a\nb", "a\r\nb"},
      {"lone CR", "a\rb", "a\rb", "a\rb"},
      {"a run of CRs without LF", "a\r\rb", "a\r\rb", "a\r\rb"},
      {"trailing CR", "a\r", "a\r", "a\r"},
      {"CR after a break", "a\r\n\rb", "a\n\rb", "a\r\n\rb"},
      {"LF then CR", "\n\r", "\n\r", "\r\n\r"},
  };
  return cases;
}
