// compactAccounts: closing the gaps that deleted accounts leave, keeping the order of the records,
// never writing over a record, and always ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "profile/profile.h"
#include "store/account_commands.h"
#include "store_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Each test starts with group "group" and the vault password "pw"; accounts come from the
// fixture's addAccounts.
class CompactAccounts : public StoreFixture {
 protected:
  CompactAccounts() {
    vault.setPassword("pw");
    committed(store, [&] { store.addGroup("group"); });
  }
  // Deletes the given accounts from the highest number down, as the account panel does.
  void deleteAccounts(const std::vector<int>& numbers) {
    // Walks the list backwards, so callers pass numbers in ascending order and the highest is
    // deleted first.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
      store.setCurrentAccount(*it);
      committed(store, [&] { store.deleteAccount(); });
    }
  }
  // Section names of the current group file in file order, with "info" as the first entry.
  Names sections() { return sectionsOf(store.groupFile()); }
};

struct DeleteCase {
  std::vector<int> deleted;
  Names left;
};

TEST_F(CompactAccounts, ClosesTheGapsOfDeletedAccounts) {
  const DeleteCase cases[] = {
      {{2}, {"a1", "a3", "a4", "a5"}}, {{1}, {"a2", "a3", "a4", "a5"}}, {{4, 5}, {"a1", "a2", "a3"}},
      {{1, 3}, {"a2", "a4", "a5"}},    {{1, 2, 3}, {"a4", "a5"}},       {{2, 4}, {"a1", "a3", "a5"}},
      {{1, 2, 3, 4}, {"a5"}},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.deleted));
    // Deleting and re-adding the only group gives each case an empty group 1 to start from.
    committed(store, [&] { store.deleteGroup(1); });
    committed(store, [&] { store.addGroup("group"); });
    addAccounts({"a1", "a2", "a3", "a4", "a5"});
    deleteAccounts(c.deleted);
    // Deleting already lowers the count while the records keep their numbers: deleting 2 and 4 of
    // five leaves count 3 with records at 1, 3 and 5, and compaction must move them to 1, 2 and 3
    // as a1, a3, a5.
    const int expected = static_cast<int>(c.left.size());
    EXPECT_EQ(store.accountCount(), expected);

    EXPECT_TRUE(store::compactAccounts(store, expected));

    EXPECT_EQ(store.accountCount(), expected);
    EXPECT_EQ(accountNames(), c.left);  // every field of every record checked too
    Names wanted{"info"};
    for (int k = 1; k <= expected; ++k) {
      wanted.push_back(std::to_string(k));
    }
    Names found = sections();
    // Both lists are sorted past "info", so only which record sections exist is compared, not
    // their order in the file.
    std::sort(found.begin() + 1, found.end());
    std::sort(wanted.begin() + 1, wanted.end());
    EXPECT_EQ(found, wanted);
  }
}

TEST_F(CompactAccounts, DeletingTheLastAccountsMovesNothing) {
  addAccounts({"a1", "a2", "a3", "a4", "a5"});
  deleteAccounts({4, 5});
  const std::string before = TempFolder::read(store.groupFile());
  EXPECT_TRUE(store::compactAccounts(store, 3));
  // With no gap below the count, compaction leaves the file byte for byte as it was.
  EXPECT_EQ(TempFolder::read(store.groupFile()), before);
  EXPECT_EQ(store.accountCount(), 3);
}

TEST_F(CompactAccounts, ZeroExpectedOnlyWritesTheCount) {
  addAccounts({"a1", "a2"});
  deleteAccounts({1, 2});
  EXPECT_TRUE(store::compactAccounts(store, 0));
  EXPECT_EQ(sections(), Names{"info"});
  // With an expected count of 0 only the info section remains, and n reads "0".
  EXPECT_EQ(profile::readValue(store.groupFile(), "info", "n"), "0");

  // The new account takes section 1, so after the negative count is stored as 0 the file still
  // holds that section: count and sections disagree, and compaction leaves the record in place.
  addAccounts({"b1"});
  EXPECT_TRUE(store::compactAccounts(store, -4));  // no negative count is ever written
  EXPECT_EQ(profile::readValue(store.groupFile(), "info", "n"), "0");
  EXPECT_EQ(sections(), (Names{"info", "1"}));
}

TEST_F(CompactAccounts, ARecordWithAnEmptyNameIsNeitherAGapNorWrittenOver) {
  addAccounts({"a1", "", "a3", "a4"});
  store.setCurrentAccount(2);
  // Only the id field is written, so this record holds data while its name stays empty.
  committed(store, [&] { store.writeAccount({"", "kept id", "", "", ""}, AccountStore::idField); });
  deleteAccounts({1});

  EXPECT_TRUE(store::compactAccounts(store, 3));

  // After deleting account 1 the empty-named record moves to 1, a3 to 2 and a4 to 3: an empty name
  // is counted as a record, not as a gap.
  EXPECT_EQ(store.accountCount(), 3);
  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountName(), "");
  EXPECT_EQ(store.accountId(), "kept id");
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a3");
  store.setCurrentAccount(3);
  EXPECT_EQ(store.accountName(), "a4");
  EXPECT_EQ(store.accountId(), "id-a4");
  store.setCurrentAccount(4);
  // The slot a4 came from reads an empty name after the move.
  EXPECT_EQ(store.accountName(), "");
}

TEST_F(CompactAccounts, ASectionWhoseKeysAreAllEmptyIsARecordNotAGap) {
  addAccounts({"a1", "a2"});
  // Written by hand: account 1's section is there with every key empty, account 2 holds a record.
  TempFolder::write(store.groupFile(), "[info]\r\nname=group\r\nn=2\r\n[1]\r\nname=\r\nid=\r\n[2]\r\nname=a2\r\nid=" +
                                           vault.encryptText("id-a2") + "\r\npassword=" + vault.encryptText("pw-a2") +
                                           "\r\nemail=" + vault.encryptText("a2@example.com") +
                                           "\r\ncptinfo=" + vault.encryptText("info of a2") + "\r\n");
  // Section 1 exists with every key empty and must stay account 1; only a missing section counts
  // as a gap.
  EXPECT_TRUE(store::compactAccounts(store, 2));
  EXPECT_EQ(sections(), (Names{"info", "1", "2"}));
  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountName(), "");
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a2");
  EXPECT_EQ(store.accountPassword(), "pw-a2");
}

TEST_F(CompactAccounts, ASectionWithoutKeysKeepsItsPlaceAndIsNeverWrittenOver) {
  addAccounts({"a1", "a2", "a3"});
  deleteAccounts({1});
  // Account 2's section is emptied of its keys by hand: it still counts as a record.
  TempFolder::write(store.groupFile(), "[info]\r\nname=group\r\nn=2\r\n[2]\r\n[3]\r\nname=a3\r\n");
  EXPECT_TRUE(store::compactAccounts(store, 2));
  EXPECT_EQ(sections(), (Names{"info", "1", "2"}));
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a3");
}

TEST_F(CompactAccounts, EndsWhenFewerRecordsExistThanExpected) {
  addAccounts({"a1", "a2", "a3"});
  deleteAccounts({2});
  // Only two records exist for an expected count of 5; compaction still ends, stores the count as
  // 5 and closes the gap below a3.
  EXPECT_TRUE(store::compactAccounts(store, 5));
  EXPECT_EQ(store.accountCount(), 5);
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a3");
  EXPECT_EQ(sections(), (Names{"info", "1", "2"}));
}

TEST_F(CompactAccounts, AHugeCountEndsSoonAfterTheLastRecord) {
  addAccounts({"a1", "a2", "a3"});
  deleteAccounts({2});
  // The stored count is set by hand so that compaction faces a huge number of slots while only two
  // records exist.
  EXPECT_TRUE(profile::writeValue(store.groupFile(), "info", "n", "2000000000"));
  EXPECT_TRUE(store::compactAccounts(store, 2000000000));
  EXPECT_EQ(profile::readValue(store.groupFile(), "info", "n"), "2000000000");
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a3");
  EXPECT_EQ(store.accountPassword(), "pw-a3");

  // The largest int as the expected count must also end, and is stored as given.
  EXPECT_TRUE(store::compactAccounts(store, 2147483647));
  EXPECT_EQ(store.accountCount(), 2147483647);
}

TEST_F(CompactAccounts, RecordsBeyondTheExpectedOnesStayWhereTheyAre) {
  addAccounts({"a1", "a2", "a3", "a4"});
  deleteAccounts({1});
  // Records are at 2, 3 and 4; with 2 expected, a2 and a3 move to 1 and 2, and a4 is left
  // untouched at 4.
  EXPECT_TRUE(store::compactAccounts(store, 2));  // the caller's list knew of two records only
  EXPECT_EQ(store.accountCount(), 2);
  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountName(), "a2");
  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "a3");
  store.setCurrentAccount(4);
  EXPECT_EQ(store.accountName(), "a4");
}

TEST_F(CompactAccounts, AMovedRecordKeepsItsStoredBytes) {
  addAccounts({"a1", "a2", "a3"});
  // Account 3 holds values no key of this vault produced: a lower-case piece, a wide piece, a value
  // under another password. Moving must not turn them into something else.
  const std::string odd[] = {"a,ff,10", "1FF,2", vault.encryptText("x") + ",0,0"};
  store.setCurrentAccount(3);
  // A copy of the vault under another password, so the notes below are stored under a key that
  // this store's vault does not hold.
  PasswordVault other(vault);
  other.setPassword("another password");
  AccountStore underOther(data, other);
  underOther.selectGroup(1);
  underOther.setCurrentAccount(3);
  committed(underOther, [&] { underOther.writeAccount({"", "", "", "", "written under another key"}, AccountStore::infoField); });
  // The stored text of those notes as it sits in the file, which the moved record must keep
  // exactly.
  const std::string foreign = profile::readValue(store.groupFile(), "3", "cptinfo");
  EXPECT_TRUE(profile::writeValue(store.groupFile(), "3", "id", odd[0]));
  EXPECT_TRUE(profile::writeValue(store.groupFile(), "3", "password", odd[1]));
  EXPECT_TRUE(profile::writeValue(store.groupFile(), "3", "email", odd[2]));
  deleteAccounts({2});

  EXPECT_TRUE(store::compactAccounts(store, 2));

  // After account 2 is deleted, account 3's section moves to 2 with every stored value identical.
  EXPECT_EQ(profile::readValue(store.groupFile(), "2", "name"), "a3");
  EXPECT_EQ(profile::readValue(store.groupFile(), "2", "id"), odd[0]);
  EXPECT_EQ(profile::readValue(store.groupFile(), "2", "password"), odd[1]);
  EXPECT_EQ(profile::readValue(store.groupFile(), "2", "email"), odd[2]);
  EXPECT_EQ(profile::readValue(store.groupFile(), "2", "cptinfo"), foreign);
  EXPECT_EQ(sections(), (Names{"info", "1", "2"}));
}

TEST_F(CompactAccounts, MovedRecordsGetAllFiveKeys) {
  addAccounts({"a1", "a2"});
  // Section 1 is missing and section 2 holds only a name, with the count at 1.
  TempFolder::write(store.groupFile(), "[info]\r\nname=group\r\nn=1\r\n[2]\r\nname=only a name\r\n");
  EXPECT_TRUE(store::compactAccounts(store, 1));
  // The moved record is written with all five keys in the order name, id, password, email,
  // cptinfo, the missing ones empty, and lines end in CRLF.
  EXPECT_EQ(TempFolder::read(store.groupFile()),
            "[info]\r\nname=group\r\nn=1\r\n[1]\r\nname=only a name\r\nid=\r\npassword=\r\nemail=\r\ncptinfo=\r\n");
}

}  // namespace
