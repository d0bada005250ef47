// Records made of every awkward text an exchange with KeePass files must carry unchanged: Chinese,
// characters GBK lacks, multi-line notes, quotes, commas, "=", ";", XML's special characters, leading
// and trailing blanks, 10 KB notes, and empty optional fields. Deterministic: record k of a given
// count is always the same.
#pragma once

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/text.h"
#include "store/account_record.h"
#include "store/records_import.h"

namespace awkward {

// Text of the UTF-8 `utf8`.
inline Text gb(const std::string& utf8) {
  return platform::fromUtf8(utf8);
}

// The pieces records are made of; each is a valid name (no line break).
inline const std::vector<std::string>& pieces() {
  static const std::vector<std::string> all = {
      "邮箱账户",
      "He said \"hi\"",
      "a,b,c",
      "key=value",
      ";comment",
      "  padded  ",
      "\ttabbed\t",
      "<tag> & \"amp\"",
      "]]> end",
      "'single'",
      "𠀀 beyond GBK 😀",
      "café ñ ü",
      "\"quoted\"",
      "=leading equals",
      "trailing;",
      "",
      "中文，标点。“引号”",
      "a\\b\\c",
      "#hash",
      " ",
  };
  return all;
}

// The notes of record k: empty, one line, several CRLF lines (with blank and padded lines), or 10 KB.
inline Text notesOf(int k) {
  switch (k % 6) {
    case 0:
      return Text();
    case 1:
      return gb("one line, \"quoted\", a=b; c");
    case 2:
      return gb("first line\r\n  second, padded  \r\n\r\n第四行：中文\r\n");
    case 3: {
      std::string big;
      while (big.size() < 10 * 1024) {
        big += "line " + std::to_string(big.size()) + ", with \"quotes\", commas; and 中文\r\n";
      }
      return gb(big);
    }
    case 4:
      return gb("\r\nstarts with a blank line\r\nends without one");
    default:
      return gb(pieces()[static_cast<std::size_t>(k) % pieces().size()] + "\r\n" + "𠀀 second line");
  }
}

// Record k: every field drawn from the pieces at its own offset, optional fields empty now and then.
inline AccountRecord recordOf(int k) {
  const auto piece = [&](int offset) { return pieces()[static_cast<std::size_t>(k + offset) % pieces().size()]; };
  AccountRecord record;
  record.name = gb("record " + std::to_string(k) + " " + piece(0));
  record.id = k % 7 == 3 ? Text() : gb(piece(3) + "user" + std::to_string(k));
  record.password = gb(piece(5) + "pw" + std::to_string(k) + piece(11));
  record.email = k % 4 == 1 ? Text() : gb(piece(7) + "mail" + std::to_string(k) + "@example.com");
  record.info = notesOf(k);
  return record;
}

// `count` records spread over `groups` groups named with awkward pieces too ("组 1 a,b,c" …).
inline std::vector<store::GroupOfRecords> groupsOf(int count, int groups) {
  std::vector<store::GroupOfRecords> all(static_cast<std::size_t>(groups));
  for (int g = 0; g < groups; ++g) {
    all[static_cast<std::size_t>(g)].name =
        gb("组 " + std::to_string(g + 1) + " " + pieces()[static_cast<std::size_t>(g * 3) % pieces().size()]);
  }
  for (int k = 0; k < count; ++k) {
    all[static_cast<std::size_t>(k % groups)].records.push_back(recordOf(k));
  }
  return all;
}

}  // namespace awkward
