// Which group ls, show and add work on: the one group of the name given, or the group of the number
// given as "#N". A folder that older copies left with two groups of one name keeps working: the
// name is refused as ambiguous, listing the numbers that tell the groups apart, and show, ls and
// search agree on where a record is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "committed_writes.h"
#include "cli_fixture.h"
#include "folder_snapshot.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

class CliGroupChoice : public CliFixture {
 protected:
  // Mail (#1), Bank (#2) and a second Mail (#3), laid the way an older copy could leave them: one
  // group added after the other, without the rule that names differ. The empty master password is
  // never asked for.
  CliGroupChoice() {
    lay({{"Mail", {{"a", "id-a", "pw-a", "", ""}}}, {"Bank", {{"b", "id-b", "pw-b", "", ""}}}}, "", true);
    committed(store, [&] {
      store.addGroup("Mail");
      store.addAccount("c", "id-c", "pw-c", "", "");
    });
  }
};

TEST_F(CliGroupChoice, ANameSeveralGroupsBearIsRefusedAndANumberChoosesOne) {
  const std::string ambiguous = "several groups are named Mail (#1, #3); give the one meant by its number, as #1";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"ls", "Mail"}, 1, "", ambiguous},
      {{"ls", "#3"}, 0, "c\tid-c\n", ""},
      {{"ls", "#1"}, 0, "a\tid-a\n", ""},
      {{"ls", "Bank"}, 0, "b\tid-b\n", ""},
      {{"ls", "#2"}, 0, "b\tid-b\n", ""},
      {{"ls", "#4"}, 1, "", "no group #4 (the data folder has 3 groups)"},
      {{"ls", "#0"}, 1, "", "no group #0 (the data folder has 3 groups)"},
      {{"ls", "#"}, 1, "", "no group named #"},
      {{"show", "Mail", "c"}, 1, "", ambiguous},
      {{"show", "#3", "c"},
       0,
       "Group: Mail\nName: c\nId: id-c\nPassword: (hidden; --show-password shows it)\nEmail: \nNotes: \n",
       ""},
      {{"show", "#1", "c"}, 1, "", "no record named c in group #1"},
      // search names the group as it is; show and ls agree, asking for its number.
      {{"search", "id-c"}, 0, "Mail\tc\tid-c\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Run r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err.empty() ? "" : "quorvel-cli: " + c.err + "\n");
  }
}

TEST_F(CliGroupChoice, AddGoesToTheGroupOfTheNumberAndNotToAnAmbiguousName) {
  const FolderSnapshot before = snapshotOf(data);
  const Run ambiguous = run({"add", "Mail", "d", "--id", "id-d", "--email", "", "--notes", ""}, "pw-d\n");
  EXPECT_EQ(ambiguous.status, cli::exitFailure);
  EXPECT_EQ(ambiguous.err,
            "quorvel-cli: several groups are named Mail (#1, #3); give the one meant by its number, as #1; nothing "
            "was added\n");
  FolderSnapshot after = snapshotOf(data);
  after.erase("quorvel.lock");
  EXPECT_TRUE(after == before);

  const Run added = run({"add", "#3", "d", "--id", "id-d", "--email", "", "--notes", ""}, "pw-d\n");
  ASSERT_EQ(added.status, 0) << added.err;
  const ExchangeGroups groups = contents();
  ASSERT_EQ(groups.size(), 3U);
  EXPECT_EQ(groups[0].records.size(), 1U);
  EXPECT_EQ(groups[2].records,
            (std::vector<AccountRecord>{{"c", "id-c", "pw-c", "", ""}, {"d", "id-d", "pw-d", "", ""}}));
}

}  // namespace
