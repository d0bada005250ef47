// The rules of a record and of a group's name: what a person must type, what no file can keep, and
// which names are blank, one table each. The commands refuse what the rules refuse.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "store/account_commands.h"
#include "store/record_rules.h"
#include "store_fixture.h"

namespace {

using store::RecordField;
using store::RecordProblem;

TEST(RecordRules, TypedAndImportedRecords) {
  const std::string nul("a\0b", 3);
  struct Case {
    const char* what;
    AccountRecord record;
    RecordProblem typed;
    RecordField typedField;
    RecordProblem imported;
  };
  const Case cases[] = {
      {"whole", {"n", "i", "p", "e", "x\r\ny"}, RecordProblem::None, RecordField::None, RecordProblem::None},
      {"blanks count as typed", {" ", " ", " ", "", ""}, RecordProblem::None, RecordField::None, RecordProblem::None},
      {"no name", {"", "i", "p", "", ""}, RecordProblem::Missing, RecordField::Name, RecordProblem::None},
      {"no id", {"n", "", "p", "", ""}, RecordProblem::Missing, RecordField::Id, RecordProblem::None},
      {"no password", {"n", "i", "", "", ""}, RecordProblem::Missing, RecordField::Password, RecordProblem::None},
      {"line break in the name", {"a\nb", "i", "p", "", ""}, RecordProblem::Unstorable, RecordField::Name,
       RecordProblem::Unstorable},
      {"NUL in the password", {"n", "i", nul, "", ""}, RecordProblem::Unstorable, RecordField::Password,
       RecordProblem::Unstorable},
      {"NUL in the notes", {"n", "i", "p", "", nul}, RecordProblem::Unstorable, RecordField::Info,
       RecordProblem::Unstorable},
  };
  for (const Case& c : cases) {
    const store::RecordVerdict typed = store::checkTypedRecord(c.record);
    EXPECT_EQ(typed.problem, c.typed) << c.what;
    EXPECT_EQ(typed.field, c.typedField) << c.what;
    EXPECT_EQ(store::checkStorableRecord(c.record).problem, c.imported) << c.what;
  }
}

TEST(RecordRules, GroupNames) {
  using store::GroupNameProblem;
  struct Case {
    std::string name;
    GroupNameProblem problem;
  };
  const Case cases[] = {
      {"Mail", GroupNameProblem::None},
      {" Mail ", GroupNameProblem::None},
      {"\xD3\xCA\xBC\xFE", GroupNameProblem::None},      // 邮件
      {"\xB0\xA1\xA1", GroupNameProblem::None},          // a double byte ending in A1 is no blank
      {"", GroupNameProblem::Blank},
      {" \t ", GroupNameProblem::Blank},
      {"\xA1\xA1 \xA1\xA1", GroupNameProblem::Blank},   // ideographic spaces
      {"a\r\nb", GroupNameProblem::Unstorable},
      {std::string("a\0b", 3), GroupNameProblem::Unstorable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store::checkGroupName(c.name), c.problem) << c.name;
  }
}

class RecordRulesCommands : public StoreFixture {};

TEST_F(RecordRulesCommands, TheCommandsRefuseWhatTheRulesRefuseAndWriteNothing) {
  ASSERT_TRUE(store::addGroup(store, "Mail"));
  const std::string before = TempFolder::read(groupFile(1));
  EXPECT_EQ(store::addGroup(store, " \xA1\xA1").error, EINVAL);
  EXPECT_EQ(store::renameGroup(store, 1, "\t").error, EINVAL);
  EXPECT_EQ(store::addAccount(store, 1, {"n", "i", std::string("p\0q", 3), "", ""}).error, EINVAL);
  EXPECT_EQ(store.groupCount(), 1);
  EXPECT_EQ(TempFolder::read(groupFile(1)), before);
}

}  // namespace
