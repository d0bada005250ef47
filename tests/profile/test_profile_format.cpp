// The profile-file format: what a read finds in files written by hand or by the Windows functions,
// exact round trips of every value, where writes put their lines, and inputs that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "temp_folder.h"

namespace {

// Each test gets a fresh temporary folder and the path of data1.db inside it; nothing exists on
// disk until the test writes it.
class ProfileFormat : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder.file("data1.db");
};

// GBK bytes: 默认分组 and two characters whose second bytes are the ASCII letters "A" and "a".
const std::string defaultGroup = "\xC4\xAC\xC8\xCF\xB7\xD6\xD7\xE9";
// These two names differ only in the case of their second byte, 0x41 against 0x61, so a match that
// folded every byte on its own would take them for one name; the tests expect them to stay
// distinct.
const std::string trailUpper = "\x81\x41";
const std::string trailLower = "\x81\x61";

// Names in CRLF files are matched byte for byte whatever their encoding; a section that is absent
// ("2") and a key that is absent both read as "".
TEST_F(ProfileFormat, ReadsAWindowsFileWithCrlfAndGbkNames) {
  TempFolder::write(path, "[info]\r\nname=" + defaultGroup + "\r\nn=2\r\n[1]\r\nname=" + defaultGroup +
                              "\xD5\xCB\xBA\xC5\r\nid=1A,2B\r\n[" + defaultGroup + "]\r\n" + defaultGroup + "=x\r\n");
  EXPECT_EQ(profile::readValue(path, "info", "name"), defaultGroup);
  EXPECT_EQ(profile::readValue(path, "info", "n"), "2");
  EXPECT_EQ(profile::readValue(path, "1", "name"), defaultGroup + "\xD5\xCB\xBA\xC5");
  EXPECT_EQ(profile::readValue(path, "1", "id"), "1A,2B");
  EXPECT_EQ(profile::readValue(path, defaultGroup, defaultGroup), "x");
  EXPECT_EQ(profile::readValue(path, "2", "name"), "");
  EXPECT_EQ(profile::readValue(path, "info", "missing"), "");
}

// One file content and one lookup; expected is "" wherever the lookup should find nothing.
struct ReadCase {
  const char* what;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;
};

// One table serves both the single-value read and the bulk values() read, so the two are held to
// the same rules; for example "[a]b] tail" gives the section "a]b", and "\"y" keeps its quote
// because only a matching pair is removed.
std::vector<ReadCase> readCases() {
  return {
      {"LF line ends", "[s]\nk=v\n", "s", "k", "v"},
      {"CR line ends", "[s]\rk=v\rj=w", "s", "j", "w"},
      {"no final line end", "[s]\r\nk=v", "s", "k", "v"},
      {"blanks around names and value", " \t[ s\v]\f\r\n \t k \v= \f v \t\r\n", "s", "k", "v"},
      {"blanks around the names given", "[s]\r\nk=v\r\n", " \ts\t ", "\v k \f", "v"},
      {"leading control bytes in the names given", "[s]\r\nk=v\r\n", "\x01s", "\x1Fk", "v"},
      {"header name runs to the last bracket", "[a]b] tail\r\nk=v\r\n", "a]b", "k", "v"},
      {"shorter header name does not match", "[a]b]\r\nk=v\r\n", "a", "k", ""},
      {"ASCII case ignored", "[SecTion]\r\nKeY=v\r\n", "sECtION", "kEy", "v"},
      {"second byte of a double-byte character not folded", "[" + trailUpper + "]\r\nk=v\r\n", trailLower, "k", ""},
      {"double-byte name matches itself", "[" + trailUpper + "]\r\nk=v\r\n", trailUpper, "k", "v"},
      {"first key wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
      {"first section wins", "[s]\r\nk=1\r\n[t]\r\n[S]\r\nk=3\r\nj=4\r\n", "s", "j", ""},
      {"comment skipped", "[s]\r\n;k=1\r\nk=2\r\n", "s", "k", "2"},
      {"comment before the first section", "; note\r\n[s]\r\nk=v\r\n", "s", "k", "v"},
      {"line without equals skipped", "[s]\r\ngarbage\r\nk=v\r\n", "s", "k", "v"},
      {"unclosed header is no header", "[s]\r\n[broken\r\nk=v\r\n", "s", "k", "v"},
      {"key before any section belongs to none", "k=v\r\n[s]\r\nj=w\r\n", "s", "k", ""},
      {"empty key line skipped", "[s]\r\n=x\r\nk=v\r\n", "s", "k", "v"},
      {"equals inside a value", "[s]\r\nk=a=b;c\r\n", "s", "k", "a=b;c"},
      {"double quotes unwrapped", "[s]\r\nk= \"  x  \" \r\n", "s", "k", "  x  "},
      {"single quotes unwrapped", "[s]\r\nk='y'\r\n", "s", "k", "y"},
      {"unbalanced quote kept", "[s]\r\nk=\"y\r\n", "s", "k", "\"y"},
      {"lone quote kept", "[s]\r\nk=\"\r\n", "s", "k", "\""},
      {"NUL byte inside a value", std::string("[s]\r\nk=a\0b\r\n", 12), "s", "k", std::string("a\0b", 3)},
      {"empty file", "", "s", "k", ""},
      {"empty section name given", "[s]\r\nk=v\r\n", " ", "k", ""},
      {"empty key name given", "[s]\r\nk=v\r\n", "s", "\x01", ""},
  };
}

// The parse cache is dropped for each case so that every lookup parses that case's content from
// disk.
TEST_F(ProfileFormat, ReadsLeniently) {
  for (const ReadCase& c : readCases()) {
    TempFolder::write(path, c.content);
    profile::forgetParsedProfiles();
    EXPECT_EQ(profile::readValue(path, c.section, c.key), c.expected) << c.what;
  }
}

// A reading's values() finds each key as a read of the single value finds it, whichever keys are
// asked for beside it.
TEST_F(ProfileFormat, ValuesOfOneSectionReadAsEachValueReads) {
  // "stale" prefills every slot, so a slot values() failed to set would show; c.key is asked for
  // twice, and both slots must get the same answer as a single read.
  for (const ReadCase& c : readCases()) {
    TempFolder::write(path, c.content);
    profile::ProfileReading reading;
    ASSERT_TRUE(profile::readProfile(path, reading)) << c.what;
    const std::vector<std::string_view> keys = {"missing", c.key, "k", c.key};
    std::vector<std::string_view> found(keys.size(), "stale");
    reading.values(c.section, keys, found);
    EXPECT_EQ(found[0], "") << c.what;
    EXPECT_EQ(found[1], c.expected) << c.what;
    EXPECT_EQ(found[2], reading.value(c.section, "k")) << c.what;
    EXPECT_EQ(found[3], c.expected) << c.what;
  }
}

// Sixty keys plus a later duplicate spelled "key5": section and key match without regard to ASCII
// case, the first occurrence wins ("v5", not "duplicate"), and key61 is absent.
TEST_F(ProfileFormat, ValuesOfASectionWithManyKeysAndOfNoFile) {
  std::string content = "[big]\r\n";
  for (int i = 1; i <= 60; ++i) {
    content += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  }
  TempFolder::write(path, content + "key5=duplicate\r\n");
  profile::ProfileReading reading;
  ASSERT_TRUE(profile::readProfile(path, reading));
  const std::vector<std::string_view> keys = {"KEY5", "key60", "key61"};
  std::vector<std::string_view> found(keys.size());
  reading.values("BIG", keys, found);
  EXPECT_EQ(found, (std::vector<std::string_view>{"v5", "v60", ""}));

  // The views belong to what the reading read: a later write changes a copy, not them.
  ASSERT_TRUE(profile::writeValue(path, "big", "key5", "changed"));
  EXPECT_EQ(found[0], "v5");

  // Reading a file that does not exist still succeeds, and values() then sets every slot to "",
  // replacing the "stale" prefill.
  profile::ProfileReading absent;
  ASSERT_TRUE(profile::readProfile(folder.file("absent.db"), absent));
  found.assign(keys.size(), "stale");
  absent.values("big", keys, found);
  EXPECT_EQ(found, (std::vector<std::string_view>{"", "", ""}));
}

// A 50000-byte value has to come back whole, so no line-length limit may cut it short.
TEST_F(ProfileFormat, ReadGivesLongValuesWhole) {
  const std::string value(50000, 'A');
  TempFolder::write(path, "[s]\r\nk=" + value + "\r\n");
  EXPECT_EQ(profile::readValue(path, "s", "k"), value);
}

TEST_F(ProfileFormat, EveryValueRoundTripsExactly) {
  // The list holds values that only survive if written in quotes (blank edges, quotes at both
  // ends) beside values that must stay bare, plus NUL bytes, non-GBK bytes and a long value.
  const std::vector<std::string> values = {
      "",
      " ",
      "  lead",
      "trail  ",
      "\tboth\v",
      "\"quoted\"",
      "'single'",
      "\"",
      "'",
      "\"\"",
      "''",
      "\"mixed'",
      "x\"",
      "a=b;c",
      ";comment-like",
      "[s]",
      defaultGroup,
      "\x94\x39\xFC\x36",
      "\x81\x20\xFF\x80\x81",
      std::string("nul\0byte", 8),
      std::string(20000, 'z'),
      " \"inner\" ",
  };
  // Each value is read twice: once straight after the write, and once after the cache is dropped
  // so it is parsed from the file.
  for (const std::string& value : values) {
    ASSERT_TRUE(profile::writeValue(path, "s", "k", value)) << value;
    EXPECT_EQ(profile::readValue(path, "s", "k"), value) << "cached: " << value;
    profile::forgetParsedProfiles();
    EXPECT_EQ(profile::readValue(path, "s", "k"), value) << "parsed: " << value;
  }
}

// Quotes are added only where a bare value would read back differently: " " would be trimmed,
// "'x'" would be unwrapped; the value with inner quotes neither begins nor ends with one, so it
// stays bare, and "" stays empty.
TEST_F(ProfileFormat, QuotesOnlyTheValuesThatNeedIt) {
  ASSERT_TRUE(profile::writeValue(path, "s", "a", " "));
  ASSERT_TRUE(profile::writeValue(path, "s", "b", "'x'"));
  ASSERT_TRUE(profile::writeValue(path, "s", "c", "plain \"inside\" text"));
  ASSERT_TRUE(profile::writeValue(path, "s", "d", ""));
  EXPECT_EQ(TempFolder::read(path), "[s]\r\na=\" \"\r\nb=\"'x'\"\r\nc=plain \"inside\" text\r\nd=\r\n");
}

// Rewriting n keeps it on its second line, a new key (extra) goes at the end of its section,
// before [1], and a new section goes at the end of the file.
TEST_F(ProfileFormat, SequenceOfWritesGivesTheWindowsLayout) {
  ASSERT_TRUE(profile::writeValue(path, "info", "name", "g"));
  ASSERT_TRUE(profile::writeValue(path, "info", "n", "0"));
  ASSERT_TRUE(profile::writeValue(path, "1", "name", "a"));
  ASSERT_TRUE(profile::writeValue(path, "info", "n", "1"));
  ASSERT_TRUE(profile::writeValue(path, "info", "extra", "e"));
  EXPECT_EQ(TempFolder::read(path), "[info]\r\nname=g\r\nn=1\r\nextra=e\r\n[1]\r\nname=a\r\n");
}

// A single edit: the file before it, one writeValue call, and the exact bytes expected afterwards.
struct EditCase {
  const char* what;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST_F(ProfileFormat, EditsTouchOnlyTheirLine) {
  // In the first case the key keeps the file's spelling "Name" but loses its blanks, and the line
  // keeps its LF; in the second, m=3 lands after ";c", ahead of the blank line.
  const std::vector<EditCase> cases = {
      {"replace keeps spelling, place and the line's own end", "; head\n[Info]\n  Name = old \nother\n[b]\nk=v", "info",
       "NAME", "new", "; head\n[Info]\nName=new\nother\n[b]\nk=v"},
      {"new key after the last non-blank line of its section", "[a]\r\nk=1\r\n;c\r\n\r\n[b]\r\nj=2\r\n", "A", "m", "3",
       "[a]\r\nk=1\r\n;c\r\nm=3\r\n\r\n[b]\r\nj=2\r\n"},
      {"new key after a last line without line end", "[a]\r\nk=1", "a", "m", "2", "[a]\r\nk=1\r\nm=2\r\n"},
      {"new key into an empty section", "[a]\r\n[b]\r\n", "a", "m", "2", "[a]\r\nm=2\r\n[b]\r\n"},
      {"new section at the end", "[a]\r\nk=1", "b", "j", "2", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n"},
      {"new section after a comment-only file", "; only a comment", "b", "j", "2",
       "; only a comment\r\n[b]\r\nj=2\r\n"},
      {"first of two sections written", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "9", "[s]\nk=9\n[s]\nk=2\n"},
      {"bytes that are not GBK survive", "[s]\n\xFF\x80=\x81\n[t]\nk=v\n", "t", "k", "w",
       "[s]\n\xFF\x80=\x81\n[t]\nk=w\n"},
  };
  // The file is replaced by hand for each case, so the cache is dropped to make the write parse
  // the new bytes.
  for (const EditCase& c : cases) {
    TempFolder::write(path, c.before);
    profile::forgetParsedProfiles();
    ASSERT_TRUE(profile::writeValue(path, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(TempFolder::read(path), c.after) << c.what;
  }
}

// The same rules must hold past 60 keys: Key7 keeps its spelling, and "added" goes right after the
// gbk line, because find("\r\n[next]") lands on the blank line's line end.
TEST_F(ProfileFormat, SectionsWithManyKeysBehaveLikeSmallOnes) {
  std::string content = "[big]\r\n";
  for (int i = 1; i <= 60; ++i) {
    content += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  }
  content += "key5=duplicate\r\n" + trailUpper + "=gbk\r\n\r\n[next]\r\nk=n\r\n";
  TempFolder::write(path, content);
  EXPECT_EQ(profile::readValue(path, "big", "KEY5"), "v5");
  EXPECT_EQ(profile::readValue(path, "big", trailLower), "");
  EXPECT_EQ(profile::readValue(path, "big", trailUpper), "gbk");
  ASSERT_TRUE(profile::writeValue(path, "big", "key7", "seven"));
  ASSERT_TRUE(profile::writeValue(path, "big", "added", "a"));
  std::string expected = content;
  expected.replace(expected.find("Key7=v7"), 7, "Key7=seven");
  expected.insert(expected.find("\r\n[next]"), "added=a\r\n");
  EXPECT_EQ(TempFolder::read(path), expected);
  EXPECT_EQ(profile::readValue(path, "big", "ADDED"), "a");
}

// The stored value reads back as "v" once trimmed and unquoted, and the names match without regard
// to case, so the write changes nothing: the same inode and modification time show the file was
// not replaced.
TEST_F(ProfileFormat, WriteOfTheStoredValueLeavesTheFileAlone) {
  TempFolder::write(path, "[s]\nk = \"v\" \n");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_TRUE(profile::writeValue(path, "S", "K", "v"));
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(TempFolder::read(path), "[s]\nk = \"v\" \n");
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

// The given name " a " is trimmed and matched without regard to case, so both [a] and [A] go, each
// with every line up to the next header, including ";c"; a later write of [a] starts a new section
// at the end.
TEST_F(ProfileFormat, DeletingASectionRemovesEveryOccurrenceAndItsLines) {
  TempFolder::write(path, "[a]\r\nk=1\r\n;c\r\n[b]\r\nj=2\r\n[A]\r\nx=3\r\n");
  EXPECT_TRUE(profile::deleteSection(path, " a "));
  EXPECT_EQ(TempFolder::read(path), "[b]\r\nj=2\r\n");
  EXPECT_EQ(profile::readValue(path, "a", "x"), "");
  ASSERT_TRUE(profile::writeValue(path, "a", "k", "new"));
  EXPECT_EQ(TempFolder::read(path), "[b]\r\nj=2\r\n[a]\r\nk=new\r\n");
}

// With no file, the deletion succeeds without creating one; an existing file that lacks the
// section is left byte for byte, missing final line end included.
TEST_F(ProfileFormat, DeletingWhatIsMissingSucceedsAndCreatesNothing) {
  EXPECT_TRUE(profile::deleteSection(path, "a"));
  EXPECT_FALSE(profile::exists(path));
  TempFolder::write(path, "[b]\nj=2");
  EXPECT_TRUE(profile::deleteSection(path, "a"));
  EXPECT_EQ(TempFolder::read(path), "[b]\nj=2");
}

TEST_F(ProfileFormat, ReadNeverCreatesAFile) {
  EXPECT_EQ(profile::readValue(path, "s", "k"), "");
  EXPECT_FALSE(profile::exists(path));
}

// A write does not create folders: it fails, and the missing folder still does not exist
// afterwards.
TEST_F(ProfileFormat, WriteNeedsAnExistingFolder) {
  const std::string inMissingFolder = folder.file("missing/data1.db");
  EXPECT_FALSE(profile::writeValue(inMissingFolder, "s", "k", "v"));
  EXPECT_FALSE(profile::exists(folder.file("missing")));
}

struct RefusedCase {
  const char* what;
  std::string section;
  std::string key;
  std::string value;
};

// Every case is refused with EINVAL and the message "write <path>", leaves the existing file
// unchanged, and creates no file when none existed; " \t" and " ;s" show that blanks are trimmed
// before the name is checked.
TEST_F(ProfileFormat, InputThatWouldBreakTheFileIsRefused) {
  const std::vector<RefusedCase> cases = {
      {"line break in section", "s\r\n[x]", "k", "v"},
      {"LF in key", "s", "k\nj", "v"},
      {"CRLF in value", "s", "k", "v\r\n[x]\r\ny=z"},
      {"CR in value", "s", "k", "a\rb"},
      {"bracket in section", "a]b", "k", "v"},
      {"equals in key", "s", "a=b", "v"},
      {"empty section", "", "k", "v"},
      {"blank section", " \t", "k", "v"},
      {"empty key", "s", "", "v"},
      {"section starting with a semicolon", " ;s", "k", "v"},
      {"section starting with a bracket", "[s", "k", "v"},
      {"key starting with a semicolon", "s", ";k", "v"},
      {"key starting with a bracket", "s", " [k", "v"},
      {"section starting with a control byte", "\x01s", "k", "v"},
      {"key starting with a control byte", "s", "\x1Fk", "v"},
  };
  const std::string content = "[s]\r\nk=old\r\n";
  for (const RefusedCase& c : cases) {
    TempFolder::write(path, content);
    const Outcome refused = profile::writeValue(path, c.section, c.key, c.value);
    EXPECT_FALSE(refused) << c.what;
    EXPECT_EQ(refused.error, EINVAL) << c.what;
    EXPECT_EQ(refused.what, "write " + path) << c.what;
    EXPECT_EQ(TempFolder::read(path), content) << c.what;
    const std::string fresh = folder.file("fresh.db");
    EXPECT_FALSE(profile::writeValue(fresh, c.section, c.key, c.value)) << c.what;
    EXPECT_FALSE(profile::exists(fresh)) << c.what;
  }
}

}  // namespace

namespace {

// A header with no keys under it ([2]) still counts, blanks inside the brackets are trimmed, and
// case is ignored; 07, +8 and 2147483648 are not counted as numbers, so the highest is 7.
TEST_F(ProfileFormat, SectionsAreFoundWithOrWithoutKeys) {
  TempFolder::write(path, "[info]\r\nn=9\r\n[2]\r\n[ 7 ]\r\nname=\r\n[07]\r\nname=x\r\n[+8]\r\n[2147483648]\r\n");
  EXPECT_TRUE(profile::sectionExists(path, "2"));
  EXPECT_TRUE(profile::sectionExists(path, "7"));
  EXPECT_TRUE(profile::sectionExists(path, "INFO"));
  EXPECT_FALSE(profile::sectionExists(path, "3"));
  EXPECT_FALSE(profile::sectionExists(folder.file("absent.db"), "info"));
  // Only plain decimal names count as numbers, and only those an int can hold.
  EXPECT_EQ(profile::highestNumberedSection(path), 7);
  EXPECT_EQ(profile::highestNumberedSection(folder.file("absent.db")), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("absent.db")));
}

// Each number once, ascending, whatever order and repetitions the file holds, and after the sections
// are deleted or renamed in place.
TEST_F(ProfileFormat, NumberedSectionsAreEachNumberOnceAscending) {
  // One starting file, the changes made to it, and the numbers expected afterwards.
  struct NumberedCase {
    const char* what;
    std::string content;
    // Deletions (second empty) and renames made before the look, in order.
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<int> expected;
  };
  // "0" is a plain decimal name an int can hold, yet the fourth case expects only 2147483647, so 0
  // is not listed.
  const std::vector<NumberedCase> cases = {
      {"in order", "[info]\r\n[1]\r\n[2]\r\n[3]\r\n", {}, {1, 2, 3}},
      {"out of order", "[3]\r\n[info]\r\n[1]\r\n[20]\r\n[2]\r\n", {}, {1, 2, 3, 20}},
      {"repeated", "[1]\r\n[2]\r\n[1]\r\n[2]\r\n[3]\r\n[ 3 ]\r\n", {}, {1, 2, 3}},
      {"only names of plain numbers an int holds",
       "[07]\r\n[+8]\r\n[8a]\r\n[2147483648]\r\n[9999999999]\r\n[10000000000]\r\n[2147483647]\r\n[0]\r\n[]\r\n",
       {},
       {2147483647}},
      {"a middle section deleted", "[1]\r\n[2]\r\n[3]\r\n[2]\r\n", {{"2", ""}}, {1, 3}},
      {"every section deleted", "[1]\r\n[2]\r\n", {{"2", ""}, {"1", ""}}, {}},
      {"renamed below the others", "[5]\r\n[6]\r\n[7]\r\n[6]\r\n", {{"6", "1"}}, {1, 5, 7}},
      {"renamed to a word and back", "[1]\r\n[2]\r\n", {{"1", "one"}, {"one", "4"}}, {2, 4}},
      {"added above the others", "[1]\r\n[3]\r\n", {{"", "9"}}, {1, 3, 9}},
  };
  // An empty `from` writes a key into section `to`, creating it; an empty `to` deletes `from`;
  // otherwise `from` is renamed to `to`.
  for (const NumberedCase& c : cases) {
    TempFolder::write(path, c.content);
    profile::forgetParsedProfiles();
    for (const auto& [from, to] : c.changes) {
      if (from.empty()) {
        ASSERT_TRUE(profile::writeValue(path, to, "k", "v")) << c.what;
      } else if (to.empty()) {
        ASSERT_TRUE(profile::deleteSection(path, from)) << c.what;
      } else {
        ASSERT_TRUE(profile::renameSection(path, from, to)) << c.what;
      }
    }
    EXPECT_EQ(profile::numberedSections(path), c.expected) << c.what;
    profile::ProfileReading reading;
    ASSERT_TRUE(profile::readProfile(path, reading)) << c.what;
    // A reading's numberedSections() has to give exactly what the file-level call gives.
    EXPECT_EQ(reading.numberedSections(), c.expected) << c.what;
  }
}

// With no numbered section, the highest is 0; deleting 12 brings the highest back to 3.
TEST_F(ProfileFormat, HighestNumberedSectionFollowsWritesAndDeletions) {
  ASSERT_TRUE(profile::writeValue(path, "info", "n", "0"));
  EXPECT_EQ(profile::highestNumberedSection(path), 0);
  ASSERT_TRUE(profile::writeValue(path, "12", "name", "a"));
  ASSERT_TRUE(profile::writeValue(path, "3", "name", "b"));
  EXPECT_EQ(profile::highestNumberedSection(path), 12);
  ASSERT_TRUE(profile::deleteSection(path, "12"));
  EXPECT_EQ(profile::highestNumberedSection(path), 3);
  {
    // Inside the open transaction, reads see its uncommitted write of section 40; the transaction
    // is destroyed without commit() at the end of this block.
    profile::FileTransaction transaction(folder.path());
    ASSERT_TRUE(profile::writeValue(path, "40", "name", "c"));
    EXPECT_EQ(profile::highestNumberedSection(path), 40);
    EXPECT_TRUE(profile::sectionExists(path, "40"));
  }
  // The transaction was dropped: the disk never saw section 40.
  EXPECT_EQ(profile::highestNumberedSection(path), 3);
}

}  // namespace

namespace {

// The file has [3] twice, and the second [3] holds name=dup.
TEST_F(ProfileFormat, RenamingASectionKeepsItsLinesAndNeverWritesOverAnother) {
  TempFolder::write(path,
                    "[info]\r\nn=3\r\n[3]\r\nname= a \r\n;kept\r\nid=1,2\r\n[1]\r\nname=one\r\n[3]\r\nname=dup\r\n");
  ASSERT_TRUE(profile::renameSection(path, "3", "2"));
  // The first occurrence moves with its lines where it stands; a later duplicate goes, as a deletion
  // would take it.
  EXPECT_EQ(TempFolder::read(path), "[info]\r\nn=3\r\n[2]\r\nname= a \r\n;kept\r\nid=1,2\r\n[1]\r\nname=one\r\n");
  EXPECT_EQ(profile::numberedSections(path), (std::vector<int>{1, 2}));

  const std::string before = TempFolder::read(path);
  // Renaming onto an existing section fails with EEXIST, and the file is not touched.
  const Outcome taken = profile::renameSection(path, "2", "1");
  EXPECT_FALSE(taken);
  EXPECT_EQ(taken.error, EEXIST);
  EXPECT_EQ(taken.what, "write " + path);
  // A new name containing a bracket is refused; renaming a section that does not exist, or a
  // section in a file that does not exist, succeeds without changing or creating anything.
  EXPECT_FALSE(profile::renameSection(path, "2", "bad]name"));
  EXPECT_TRUE(profile::renameSection(path, "9", "8"));
  EXPECT_TRUE(profile::renameSection(folder.file("absent.db"), "1", "2"));
  EXPECT_EQ(TempFolder::read(path), before);
  EXPECT_FALSE(std::filesystem::exists(folder.file("absent.db")));
}

}  // namespace
