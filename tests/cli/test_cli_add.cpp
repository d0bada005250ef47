// quorvel-cli add: the protected fields it is not given on the command line, where every user of
// the machine could read them, are asked for as secrets, each in its turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_add_command.h"
#include "cli_fixture.h"
#include "folder_snapshot.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

using CliAdd = SampleFolder;

// The prompt the master password is read under. Every case below expects it as the first prompt,
// before any field of the record is asked for.
const std::string kMasterPrompt = "Master password: ";

TEST_F(CliAdd, AsksForEachProtectedFieldNotGivenInItsOrder) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string input;  // after the master password
    std::vector<std::string> prompts;
    // The expected record: name, account, password, e-mail, notes. Chinese texts are in the form
    // gb gives, and a notes option of "a\nb" is expected back as "a\r\nb".
    AccountRecord added;
  } cases[] = {
      {"nothing given",
       {},
       "9558\n卡密码\nme@x.cn\n柜台\n",
       {kMasterPrompt, cli::kAccountPrompt, cli::kRecordPasswordPrompt, cli::kEmailPrompt, cli::kNotesPrompt},
       {gb("新卡"), "9558", gb("卡密码"), "me@x.cn", gb("柜台")}},
      {"the account given",
       {"--id", "9558"},
       "pw\nme@x.cn\nnote\n",
       {kMasterPrompt, cli::kRecordPasswordPrompt, cli::kEmailPrompt, cli::kNotesPrompt},
       {gb("新卡"), "9558", "pw", "me@x.cn", "note"}},
      {"the e-mail address and the notes given",
       {"--email", "me@x.cn", "--notes", "a\nb"},
       "9558\npw\n",
       {kMasterPrompt, cli::kAccountPrompt, cli::kRecordPasswordPrompt},
       {gb("新卡"), "9558", "pw", "me@x.cn", "a\r\nb"}},
      {"the e-mail address and the notes left at the end of the input",
       {},
       "9558\npw\n",
       {kMasterPrompt, cli::kAccountPrompt, cli::kRecordPasswordPrompt, cli::kEmailPrompt, cli::kNotesPrompt},
       {gb("新卡"), "9558", "pw", "", ""}},
      {"empty lines for the e-mail address and the notes",
       {},
       "9558\r\npw\r\n\r\n\r\n",
       {kMasterPrompt, cli::kAccountPrompt, cli::kRecordPasswordPrompt, cli::kEmailPrompt, cli::kNotesPrompt},
       {gb("新卡"), "9558", "pw", "", ""}},
  };
  // The cases share one folder, so Bank gains one record per case and only its last record is
  // compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"add", "Bank", "新卡"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Run r = run(args, withMaster(c.input));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.prompts, c.prompts);
    // Index 1 is Bank because the sample lists 邮箱 first.
    EXPECT_EQ(contents(master)[1].records.back(), c.added);
  }
}

// Only the account and the password are required. Input that ends before either is refused, and so
// is an empty first line given as the account. Each error names the missing field.
TEST_F(CliAdd, ARequiredFieldTheInputDoesNotGiveAddsNothing) {
  // Taken once: every case must leave the folder as it was before the first case.
  const FolderSnapshot before = snapshotOf(data);
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"add", "Bank", "n"}, withMaster(), "quorvel-cli: no account given for the new record; nothing was added\n"},
      {{"add", "Bank", "n"},
       withMaster("id\n"),
       "quorvel-cli: no password given for the new record; nothing was added\n"},
      {{"add", "Bank", "n"}, withMaster("\npw\n"), "quorvel-cli: the account is empty; nothing was added\n"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.args, c.input);
    EXPECT_EQ(r.status, cli::exitFailure) << c.err;
    EXPECT_EQ(r.err, c.err);
    FolderSnapshot after = snapshotOf(data);
    // Taking the folder can leave the lock file behind, so it is dropped from the comparison; no
    // record lives in it.
    after.erase("quorvel.lock");
    EXPECT_TRUE(after == before) << c.err;
  }
}

// Each text, whether passed as an argument or typed, must be valid UTF-8 and hold no NUL. The
// error names the first refused field, and for an option it also names that option. Nothing in the
// folder changes.
TEST_F(CliAdd, ATextThatIsNotUtf8OrHoldsANulIsRefusedByNameAndNothingIsWritten) {
  const FolderSnapshot before = snapshotOf(data);
  // The explicit length of 3 keeps the NUL inside the string instead of ending it after "a".
  const std::string nul("a\0b", 3);
  const struct {
    const char* what;
    std::vector<std::string> args;  // after add
    std::string input;              // after the master password
    // The part of the error between "quorvel-cli: " and "; nothing was added".
    std::string refused;
  } cases[] = {
      {"a stray byte in the name", {"Bank", "新\xff卡", "--id", "i"}, "pw\n\n\n", "the name is not valid UTF-8"},
      {"an overlong form in the group", {"Bank\xC0\x80", "n", "--id", "i"}, "", "the group is not valid UTF-8"},
      {"a surrogate in --id", {"Bank", "n", "--id", "\xED\xA0\x80"}, "", "the account (--id) is not valid UTF-8"},
      {"beyond U+10FFFF in --email",
       {"Bank", "n", "--id", "i", "--email", "a\xF4\x90\x80\x80"},
       "",
       "the e-mail address (--email) is not valid UTF-8"},
      {"a character cut short in --notes",
       {"Bank", "n", "--id", "i", "--notes", "\xE4\xB8"},
       "",
       "the notes (--notes) are not valid UTF-8"},
      {"a typed account", {"Bank", "n"}, "\xFF\npw\n\n\n", "the account is not valid UTF-8"},
      {"a typed password", {"Bank", "n", "--id", "i"}, "p\xFEw\n\n\n", "the password is not valid UTF-8"},
      {"a typed e-mail address", {"Bank", "n", "--id", "i"}, "pw\n\x80\n\n", "the e-mail address is not valid UTF-8"},
      {"typed notes", {"Bank", "n", "--id", "i"}, "pw\n\n\xC3\n", "the notes are not valid UTF-8"},
      {"a NUL in a typed account",
       {"Bank", "n"},
       nul + "\npw\n\n\n",
       "the account holds a character Quorvel's files cannot keep"},
      {"a NUL in typed notes",
       {"Bank", "n", "--id", "i"},
       "pw\n\n" + nul + "\n",
       "the notes hold a character Quorvel's files cannot keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"add"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // withMaster puts the master password line ahead of the typed lines of the case.
    const Run r = run(args, withMaster(c.input));
    EXPECT_EQ(r.status, cli::exitFailure);
    EXPECT_EQ(r.err, "quorvel-cli: " + c.refused + "; nothing was added\n");
    FolderSnapshot after = snapshotOf(data);
    after.erase("quorvel.lock");
    // Compared with the snapshot taken before the first case, so no refused case may write
    // anything.
    EXPECT_TRUE(after == before);
  }
}

}  // namespace
