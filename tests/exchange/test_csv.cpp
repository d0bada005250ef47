// KeePassXC's CSV: the columns and quoting the writer uses, what the reader takes from the files
// KeePassXC writes, and the line named when a file is malformed.
#include <gtest/gtest.h>

#include <string>

#include "awkward_records.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "malformed_import_files.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

// The expected text pins the writer's rules: every field is quoted and inner quotes are doubled,
// so the comma in "a,b" needs no escape; the group is written under "Quorvel/"; the notes' CRLF
// goes out as LF; URL, TOTP, Icon and both dates stay empty; Email comes last. The group "empty"
// has no records, so it writes no row.
TEST(CsvWriter, WritesKeePassXcColumnsThenEmail) {
  const ExchangeGroups groups{{gb("网站"), {{gb("名 \"x\""), "a,b", "p\"w", "e@x.cn", "l1\r\nl2"}}}, {"empty", {}}};
  EXPECT_EQ(exchange::csvOf(groups),
            "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\","
            "\"Created\",\"Email\"\n"
            "\"Quorvel/网站\",\"名 \"\"x\"\"\",\"a,b\",\"p\"\"w\",\"\",\"l1\nl2\",\"\",\"\",\"\",\"\",\"e@x.cn\"\n");
}

// Traced through the file: the byte-order mark and the blank CRLF line are skipped, and the first
// part of each group path is dropped, so "Passwords/Internet/Mail" becomes "Internet/Mail" while a
// path of one part keeps it. The last row joins the group of the first record. The URL and TOTP
// values go into the notes, which makes movedToNotes 2; Icon and the dates are dropped without a
// note.
TEST(CsvReader, TakesTheRecordsOfAKeePassXcExport) {
  // As keepassxc-cli export --format csv writes it, with a byte-order mark and CRLF rows added.
  const std::string file =
      "\xEF\xBB\xBF\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last "
      "Modified\",\"Created\"\r\n"
      "\"Passwords/Internet/Mail\",\"Gmail\",\"bob\",\"se\"\"cret\",\"http://x.com\",\"line1\nline2\",\"\",\"0\","
      "\"2026-12-12T20:22:14Z\",\"2026-12-12T20:22:14Z\"\r\n"
      "\r\n"
      "\"Passwords\",\"root entry\",\"\",\"\",\"\",\"\",\"otpauth://totp/x\",\"0\",\"\",\"\"\r\n"
      "\"Passwords/Internet/Mail\",\"second\",\"\",\"\",\"\",\"\",\"\",\"12\",\"\",\"\"";
  const exchange::ReadResult read = exchange::readCsv(file);
  ASSERT_TRUE(read.ok()) << "line " << read.failure->line;
  ASSERT_EQ(read.groups.size(), 2U);
  EXPECT_EQ(read.groups[0].name, "Internet/Mail");
  EXPECT_EQ(read.groups[1].name, "Passwords");
  ASSERT_EQ(read.groups[0].records.size(), 2U);
  EXPECT_EQ(read.groups[0].records[0],
            (AccountRecord{"Gmail", "bob", "se\"cret", "", "line1\r\nline2\r\nURL: http://x.com"}));
  EXPECT_EQ(read.groups[0].records[1], (AccountRecord{"second", "", "", "", ""}));
  EXPECT_EQ(read.groups[1].records[0], (AccountRecord{"root entry", "", "", "", "TOTP: otpauth://totp/x"}));
  EXPECT_EQ(read.tally.records, 3);
  EXPECT_EQ(read.tally.movedToNotes, 2);
}

// Header names match whatever their case, and "E-MAIL" and "user name" fill email and id. An
// unknown column such as "Colour" goes into the notes as "Colour: blue", but only where the row
// has a value. Unquoted spaces are kept, and with no Group column every record lands in
// exchange::ungroupedName.
TEST(CsvReader, MapsColumnsByNameInAnyOrderAndKeepsBlanks) {
  const exchange::ReadResult read = exchange::readCsv(
      "notes,E-MAIL,title,user name,Colour,PASSWORD\n"
      "  spaced  , a@b.cn ,name,id,blue,pw\n"
      "\"\",,x,,,\n");
  ASSERT_TRUE(read.ok()) << "line " << read.failure->line;
  ASSERT_EQ(read.groups.size(), 1U);
  EXPECT_EQ(read.groups[0].name, exchange::ungroupedName);
  EXPECT_EQ(read.groups[0].records[0], (AccountRecord{"name", "id", "pw", " a@b.cn ", "  spaced  \r\nColour: blue"}));
  EXPECT_EQ(read.groups[0].records[1], (AccountRecord{"x", "", "", "", ""}));
}

// "Root/" and "Root/ \t" leave a blank name once the first part is dropped. Their records, and the
// one with an empty field, all go in file order into a single ungroupedName group, which comes
// first because its first row does.
TEST(CsvReader, AGroupWithABlankNameGivesItsRecordsToImported) {
  const exchange::ReadResult read = exchange::readCsv(
      "Group,Title\n"
      "Root/,empty name\n"
      "\"Root/ \t\",blanks\n"
      ",no group\n"
      "Root/Mail,mail\n");
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.groups.size(), 2U);
  EXPECT_EQ(read.groups[0],
            (exchange::ExchangeGroup{
                exchange::ungroupedName,
                {{"empty name", "", "", "", ""}, {"blanks", "", "", "", ""}, {"no group", "", "", "", ""}}}));
  EXPECT_EQ(read.groups[1].name, "Mail");
  // Only the names given blank are counted; an empty field names no group at all.
  EXPECT_EQ(read.tally.unnamedGroups, 2);
}

// The read must undo everything csvOf adds: the "Quorvel/" prefix, the empty extra columns, which
// move nothing into the notes, and LF back to CRLF.
TEST(Csv, EveryAwkwardRecordComesBackByteForByte) {
  const ExchangeGroups groups = awkward::groupsOf(120, 7);
  const exchange::ReadResult read = exchange::readCsv(exchange::csvOf(groups));
  ASSERT_TRUE(read.ok()) << "line " << read.failure->line;
  EXPECT_EQ(read.groups, groups);
  EXPECT_EQ(read.tally.movedToNotes, 0);
}

// Unlike the XML writer, which leaves control characters out, CSV carries them, and a CR outside a
// CRLF stays a lone CR instead of becoming a line break.
TEST(Csv, ControlCharactersAndLoneCarriageReturnsSurvive) {
  const ExchangeGroups groups{{"g", {{"bell\x07", "\x01", "tab\there", "", "lone\rcarriage\r\nreturn\r"}}}};
  const exchange::ReadResult read = exchange::readCsv(exchange::csvOf(groups));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.groups, groups);
}

class CsvMalformed : public testing::TestWithParam<MalformedImportFile> {};

TEST_P(CsvMalformed, NamesTheLineAndTheProblemAndGivesNoRecords) {
  const exchange::ReadResult read = exchange::readCsv(GetParam().file);
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(read.groups.empty());
  EXPECT_EQ(read.failure->line, GetParam().line);
  EXPECT_EQ(read.failure->problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvMalformed, testing::ValuesIn(malformedImportFiles(exchange::Format::Csv)),
                         [](const testing::TestParamInfo<MalformedImportFile>& info) {
                           return caseName(info.param.what);
                         });

// The header gives two columns and the row "c" gives one field, and the failure reports both
// numbers.
TEST(CsvReader, ARowOfAnotherLengthTellsBothCounts) {
  const exchange::ReadResult read = exchange::readCsv("Title,Notes\na,b\nc\n");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.failure->problem, exchange::ReadProblem::WrongFieldCount);
  EXPECT_EQ(read.failure->fields, 1);
  EXPECT_EQ(read.failure->columns, 2);
}

}  // namespace
