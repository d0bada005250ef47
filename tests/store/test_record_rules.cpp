// The rules of a record and of a group's name: what a person must type, what no file can keep, and
// which names are blank, one table each. The commands refuse what the rules refuse.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "folder_snapshot.h"
#include "store/account_commands.h"
#include "store/record_rules.h"
#include "store_fixture.h"

namespace {

using store::RecordField;
using store::RecordProblem;

// A typed record needs a non-empty name, id and password, and a single blank is enough to fill
// one. An imported record accepts empty fields. Both refuse a line break in the name and a NUL in
// any of the fields tried, while a CRLF in the notes passes.
TEST(RecordRules, TypedAndImportedRecords) {
  // The length argument keeps the embedded NUL; a plain literal would end the string at it.
  const std::string nul("a\0b", 3);
  struct Case {
    const char* what;
    AccountRecord record;
    RecordProblem typed;
    // This field says which field the typed check blames. For imports only the problem is
    // compared.
    RecordField typedField;
    RecordProblem imported;
  };
  const Case cases[] = {
      {"whole", {"n", "i", "p", "e", "x\r\ny"}, RecordProblem::None, RecordField::None, RecordProblem::None},
      {"blanks count as typed", {" ", " ", " ", "", ""}, RecordProblem::None, RecordField::None, RecordProblem::None},
      {"no name", {"", "i", "p", "", ""}, RecordProblem::Missing, RecordField::Name, RecordProblem::None},
      {"no id", {"n", "", "p", "", ""}, RecordProblem::Missing, RecordField::Id, RecordProblem::None},
      {"no password", {"n", "i", "", "", ""}, RecordProblem::Missing, RecordField::Password, RecordProblem::None},
      {"line break in the name",
       {"a\nb", "i", "p", "", ""},
       RecordProblem::Unstorable,
       RecordField::Name,
       RecordProblem::Unstorable},
      {"NUL in the password",
       {"n", "i", nul, "", ""},
       RecordProblem::Unstorable,
       RecordField::Password,
       RecordProblem::Unstorable},
      {"NUL in the notes",
       {"n", "i", "p", "", nul},
       RecordProblem::Unstorable,
       RecordField::Info,
       RecordProblem::Unstorable},
  };
  for (const Case& c : cases) {
    const store::RecordVerdict typed = store::checkTypedRecord(c.record);
    EXPECT_EQ(typed.problem, c.typed) << c.what;
    EXPECT_EQ(typed.field, c.typedField) << c.what;
    // Each case is run through both checks, so one table shows where typed and imported rules
    // part: only for missing fields.
    EXPECT_EQ(store::checkStorableRecord(c.record).problem, c.imported) << c.what;
  }
}

// A name is blank when it is empty or made of nothing but blanks, tabs or the \xA1\xA1 pair.
// Leading and trailing blanks around other characters are allowed. CR, LF or NUL make a name
// unstorable.
TEST(RecordRules, GroupNames) {
  using store::GroupNameProblem;
  struct Case {
    std::string name;
    GroupNameProblem problem;
  };
  const Case cases[] = {
      {"Mail", GroupNameProblem::None},
      {" Mail ", GroupNameProblem::None},
      {"\xD3\xCA\xBC\xFE", GroupNameProblem::None},  // 邮件
      {"\xB0\xA1\xA1", GroupNameProblem::None},      // a double byte ending in A1 is no blank
      {"", GroupNameProblem::Blank},
      {" \t ", GroupNameProblem::Blank},
      {"\xA1\xA1 \xA1\xA1", GroupNameProblem::Blank},  // ideographic spaces
      {"a\r\nb", GroupNameProblem::Unstorable},
      {std::string("a\0b", 3), GroupNameProblem::Unstorable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store::checkGroupName(c.name), c.problem) << c.name;
  }
}

// This fixture is a plain StoreFixture, so each command test starts from a fresh store and data
// folder.
class RecordRulesCommands : public StoreFixture {};

TEST_F(RecordRulesCommands, TheCommandsRefuseWhatTheRulesRefuseAndWriteNothing) {
  // Mail is the only group, and its file's bytes are recorded so every refusal below can be shown
  // to write nothing.
  ASSERT_TRUE(store::addGroup(store, "Mail"));
  const std::string before = TempFolder::read(groupFile(1));
  // Each of these fails with EINVAL: a blank name on add, a tab-only name on rename, and a NUL in
  // a new account's password. The group count stays 1.
  EXPECT_EQ(store::addGroup(store, " \xA1\xA1").error, EINVAL);
  EXPECT_EQ(store::renameGroup(store, 1, "\t").error, EINVAL);
  EXPECT_EQ(store::addAccount(store, 1, {"n", "i", std::string("p\0q", 3), "", ""}).error, EINVAL);
  EXPECT_EQ(store.groupCount(), 1);
  EXPECT_EQ(TempFolder::read(groupFile(1)), before);
}

TEST_F(RecordRulesCommands, ARenameToTheNameOfAnotherGroupIsRefusedAndWritesNothing) {
  // Mail and Bank, and a second Mail as older copies could leave it.
  committed(store, [&] {
    store.addGroup("Mail");
    store.addGroup("Bank");
    store.addGroup("Mail");
  });
  // Taking a name another group holds is refused with EEXIST. Keeping a group's own name succeeds
  // even when another group shares it, and the comparison is case-sensitive, so MAIL is free
  // beside Mail.
  const struct {
    const char* what;
    int group;
    Text name;
    int error;
  } cases[] = {
      {"the name of another group", 2, "Mail", EEXIST},
      {"the name of the other Mail", 1, "Bank", EEXIST},
      {"the name it has, shared with another group", 3, "Mail", 0},
      {"the name it has", 2, "Bank", 0},
      {"the same letters in another case", 2, "MAIL", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole folder is snapshotted, so a refusal must leave every file unchanged and not only
    // the group's own.
    const FolderSnapshot before = snapshotOf(data);
    const Text old = store.readGroupName(c.group);
    const Outcome renamed = store::renameGroup(store, c.group, c.name);
    EXPECT_EQ(renamed.error, c.error);
    if (c.error != 0) {
      EXPECT_EQ(snapshotOf(data), before);
    }
    EXPECT_EQ(store.readGroupName(c.group), c.error != 0 ? old : c.name);
    // The old name is restored after each case, so every case starts from Mail, Bank, Mail.
    ASSERT_TRUE(store::renameGroup(store, c.group, old));
  }
}

// The candidate number starts at the group count plus one and climbs past taken names; lower free
// numbers are never tried. For example, two groups holding prefix 2 and prefix 3 start at 3, find
// it taken and give 4, although 1 is free. Groups with 4, 5 and 7 start at 4 and give 6.
TEST_F(RecordRulesCommands, TheFirstFreeGroupNameCountsOnFromTheGroupsThereAre) {
  const struct {
    const char* what;
    std::vector<Text> groups;
    Text name;
  } cases[] = {
      {"no group",
       {},
       "\xb7\xd6\xd7\xe9"
       "1"},
      {"two groups",
       {"a", "b"},
       "\xb7\xd6\xd7\xe9"
       "3"},
      {"the next name taken",
       {"a",
        "\xb7\xd6\xd7\xe9"
        "3"},
       "\xb7\xd6\xd7\xe9"
       "4"},
      {"several taken",
       {"\xb7\xd6\xd7\xe9"
        "4",
        "\xb7\xd6\xd7\xe9"
        "5",
        "\xb7\xd6\xd7\xe9"
        "7"},
       "\xb7\xd6\xd7\xe9"
       "6"},
      {"a lower number free",
       {"\xb7\xd6\xd7\xe9"
        "2",
        "\xb7\xd6\xd7\xe9"
        "3"},
       "\xb7\xd6\xd7\xe9"
       "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The data folder is emptied and recreated, so each case starts with only its own groups.
    std::filesystem::remove_all(data);
    std::filesystem::create_directory(data);
    for (const Text& name : c.groups) {
      ASSERT_TRUE(store::addGroup(store, name));
    }
    EXPECT_EQ(store::firstFreeGroupName(store, "\xb7\xd6\xd7\xe9"), c.name);  // 分组 in the code page
  }
}

}  // namespace
