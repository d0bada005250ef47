// The way between the stored form of texts (GB18030, CRLF notes) and the KeePass form (UTF-8, LF).
#include <gtest/gtest.h>

#include <string>

#include "awkward_records.h"
#include "exchange/text_forms.h"
#include "line_break_cases.h"

namespace {

using awkward::gb;

TEST(TextForms, TellsTextsThatHoldCharactersGbkLacks) {
  const struct {
    std::string utf8;
    bool beyond;
  } cases[] = {
      {"", false},
      {"plain ASCII 0123", false},
      {"中文，标点。· —", false},
      {"é ü", false},
      {"😀", true},
      {"a 𠀀 b", true},
      {"™", true},  // four bytes in GB18030
      {"€", true},  // two bytes in GB18030 (A2E3) that GBK reads as nothing
      {"ḿ", true},  // A8BC: GBK reads a private-use character there
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exchange::holdsBeyondGbk(gb(c.utf8)), c.beyond) << c.utf8;
  }
}

TEST(TextForms, NotesTurnCrlfIntoLfAndBack) {
  EXPECT_EQ(exchange::utf8NotesOf(gb("一\r\n二\r\n\r\n")), "一\n二\n\n");
  EXPECT_EQ(exchange::storedNotesOf("一\n二\n\n"), gb("一\r\n二\r\n\r\n"));
  // A CRLF read from a file stays one line break; a CR standing alone is kept as it is.
  EXPECT_EQ(exchange::storedNotesOf("a\r\nb\rc"), "a\r\nb\rc");
  // CRs right before a line break are part of it: the form an export writes reads back the same.
  EXPECT_EQ(exchange::storedNotesOf("a\r\r\nb\r"), "a\r\nb\r");
  EXPECT_EQ(exchange::storedNotesOf(exchange::utf8NotesOf("a\r\nb\r")), "a\r\nb\r");
  EXPECT_EQ(exchange::utf8NotesOf("a\rb\n"), "a\rb\n");
  // The table every conversion of line breaks shares.
  for (const LineBreakCase& c : lineBreakCases()) {
    EXPECT_EQ(exchange::utf8NotesOf(c.stored), c.withLf) << c.what;
    EXPECT_EQ(exchange::storedNotesOf(c.withLf), c.storedAgain) << c.what;
    EXPECT_EQ(exchange::storedNotesOf(c.stored), c.storedAgain) << c.what;
  }
}

TEST(TextForms, ValuesWithoutAFieldFollowTheNotesAsLines) {
  exchange::ImportTally tally;
  exchange::ForeignRecord entry;
  entry.title = "title";
  entry.notes = "notes";
  entry.extras = {{"URL", "https://x"}, {"Empty", ""}, {"Multi", "l1\nl2"}};
  EXPECT_EQ(exchange::storedRecordOf(entry, tally).info, "notes\r\nURL: https://x\r\nMulti: l1\r\nl2");
  EXPECT_EQ(tally.movedToNotes, 2);

  entry.notes.clear();
  entry.extras = {{"URL", "https://x"}};
  EXPECT_EQ(exchange::storedRecordOf(entry, tally).info, "URL: https://x");
}

}  // namespace
