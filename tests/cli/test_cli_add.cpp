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

const std::string kMasterPrompt = "Master password: ";

TEST_F(CliAdd, AsksForEachProtectedFieldNotGivenInItsOrder) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string input;  // after the master password
    std::vector<std::string> prompts;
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"add", "Bank", "新卡"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Run r = run(args, withMaster(c.input));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.prompts, c.prompts);
    EXPECT_EQ(contents(master)[1].records.back(), c.added);
  }
}

TEST_F(CliAdd, ARequiredFieldTheInputDoesNotGiveAddsNothing) {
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
    after.erase("quorvel.lock");
    EXPECT_TRUE(after == before) << c.err;
  }
}

}  // namespace
