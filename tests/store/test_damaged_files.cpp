// Damaged and hostile group files under every store command that walks a group: listing, re-keying,
// compaction, deleting a group, adding an account, deleting and moving accounts. Each ends (no walk
// through a count of billions), shows what the file holds, and leaves every file it did not mean to
// change byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "folder_snapshot.h"
#include "profile/profile.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/rekey.h"
#include "temp_folder.h"
#include "test_damaged_files_cases.h"
#include "vault/password_vault.h"

namespace {

namespace fs = std::filesystem;
using damaged_files::GroupFileCase;

struct Row {
  std::string name, id, password, email, info;
  bool operator==(const Row&) const = default;
};

// Sizes only: a failing comparison of rows holding megabytes must not print them.
std::string describe(const std::vector<Row>& rows) {
  std::string text = std::to_string(rows.size()) + " rows:";
  for (const Row& row : rows) {
    text += " [" + (row.name.size() <= 40 ? row.name : std::to_string(row.name.size()) + " bytes") + "]";
  }
  return text;
}

// A data folder whose group 1 is the damaged file and group 2 an ordinary group of two records, with
// a verifier under "old".
class DamagedFolder {
 public:
  explicit DamagedFolder(const std::string& damaged) {
    fs::create_directory(data);
    vault.setPassword("old");
    EXPECT_TRUE(vault.writeVerifier());
    TempFolder::write(data + "data1.db", damaged);
    AccountStore writer(data, vault);
    writer.selectGroup(2);
    EXPECT_TRUE(profile::writeValue(writer.groupFile(), "info", "name", "ordinary"));
    committed(writer, [&] { writer.addAccount("c1", "id-c1", "pw-c1", "c1@example.com", "info of c1"); });
    committed(writer, [&] { writer.addAccount("c2", "id-c2", "pw-c2", "c2@example.com", "info of c2"); });
    before = bytes();
  }

  // Every file of the data folder with its bytes.
  FolderSnapshot bytes() const { return snapshotOf(data); }

  // The rows a listing of group n shows, read through a store of its own under `password`.
  std::vector<Row> rows(int n, const Text& password) {
    PasswordVault reader(data + "bsFsSs.EDU");
    reader.setPassword(password);
    AccountStore walker(data, reader);
    walker.selectGroup(n);
    std::vector<Row> result;
    const int count = walker.presentAccountCount();
    for (int k = 1; k <= count; ++k) {
      walker.setCurrentAccount(k);
      result.push_back({walker.accountName(), walker.accountId(), walker.accountPassword(), walker.accountEmail(),
                        walker.accountInfo()});
    }
    return result;
  }

  void expectOrdinaryGroup(int n, const Text& password) {
    const std::vector<Row> expected = {{"c1", "id-c1", "pw-c1", "c1@example.com", "info of c1"},
                                       {"c2", "id-c2", "pw-c2", "c2@example.com", "info of c2"}};
    EXPECT_EQ(rows(n, password), expected) << "the ordinary group";
  }

  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  PasswordVault vault{data + "bsFsSs.EDU"};
  AccountStore store{data, vault};
  FolderSnapshot before;
};

class DamagedGroupFiles : public ::testing::Test {
 protected:
  DamagedGroupFiles() {
    PasswordVault maker("unused");
    maker.setPassword("old");
    cases = damaged_files::groupFileCases(maker);
  }
  std::vector<GroupFileCase> cases;
};

TEST_F(DamagedGroupFiles, ListingShowsWhatTheFileHoldsAndWritesNothing) {
  for (const GroupFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedFolder folder(c.bytes);
    EXPECT_EQ(folder.store.groupCount(), 2);
    folder.store.groupName(1);
    const std::vector<Row> rows = folder.rows(1, "old");
    if (c.names) {
      std::vector<std::string> names;
      for (const Row& row : rows) {
        names.push_back(row.name);
      }
      EXPECT_TRUE(names == *c.names) << describe(rows);
    }
    for (const Row& row : rows) {
      if (row.name.size() >= 2 && row.name.front() == 'r') {
        EXPECT_EQ(row.id, "id-" + row.name) << "a whole record reads whole";
        EXPECT_EQ(row.info, "info of " + row.name);
      }
    }
    folder.expectOrdinaryGroup(2, "old");
    EXPECT_TRUE(folder.bytes() == folder.before) << "a listing writes nothing";
  }
}

TEST_F(DamagedGroupFiles, ReKeyingCarriesOverWhatWasReadableAndEveryOrdinaryRecord) {
  for (const GroupFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedFolder folder(c.bytes);
    const std::vector<Row> readable = folder.rows(1, "old");
    ASSERT_TRUE(store::changePassword(folder.vault, folder.store, "new"));
    EXPECT_TRUE(folder.vault.checkPassword());
    folder.vault.setPassword("old");
    EXPECT_FALSE(folder.vault.checkPassword());
    EXPECT_TRUE(folder.rows(1, "new") == readable) << describe(folder.rows(1, "new")) << " from " << describe(readable);
    folder.expectOrdinaryGroup(2, "new");
    if (readable.empty()) {
      EXPECT_TRUE(TempFolder::read(folder.data + "data1.db") == c.bytes) << "no record, nothing to re-key";
    }
  }
}

TEST_F(DamagedGroupFiles, CompactionKeepsEveryRecordInOrderAndTouchesNoOtherFile) {
  for (const GroupFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedFolder folder(c.bytes);
    folder.store.selectGroup(1);
    const int listed = folder.store.presentAccountCount();
    std::vector<Row> records;
    const std::vector<Row> rows = folder.rows(1, "old");
    for (int k = 1; k <= listed; ++k) {
      folder.store.setCurrentAccount(k);
      if (folder.store.accountExists()) {
        records.push_back(rows[static_cast<size_t>(k - 1)]);
      }
    }
    EXPECT_TRUE(store::compactAccounts(folder.store, listed));

    std::vector<Row> after = folder.rows(1, "old");
    ASSERT_GE(after.size(), records.size()) << describe(after);
    after.resize(records.size());
    EXPECT_TRUE(after == records) << describe(after) << " from " << describe(records);
    auto files = folder.bytes();
    files.erase("data1.db");
    folder.before.erase("data1.db");
    EXPECT_TRUE(files == folder.before) << "only the compacted group's file changes";
  }
}

// Deleting and moving accounts leave every file byte for byte as the cursor's steps one record at a
// time leave it: each record deleted lowering the count, each added after the rows a listing shows,
// then the compaction of the group they left.
TEST_F(DamagedGroupFiles, DeletingAndMovingLeaveTheFilesTheCursorsStepsLeave) {
  const std::vector<int> accounts = {1, 2, 4};
  const struct {
    const char* what;
    int source;
    int target;  // 0: the accounts are deleted
  } commands[] = {{"delete from the damaged group", 1, 0},
                  {"move out of the damaged group", 1, 2},
                  {"move into the damaged group", 2, 1}};
  for (const GroupFileCase& c : cases) {
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(c.what) + ", " + command.what);
      DamagedFolder folder(c.bytes);
      DamagedFolder stepwise(c.bytes);
      if (command.target == 0) {
        ASSERT_TRUE(store::deleteAccounts(folder.store, command.source, accounts));
      } else {
        ASSERT_TRUE(store::moveAccounts(folder.store, command.source, accounts, command.target));
      }
      AccountStore& cursor = stepwise.store;
      committed(cursor, [&] {
        cursor.selectGroup(command.source);
        const int shown = cursor.presentAccountCount();
        const int remaining = shown - static_cast<int>(std::count_if(accounts.begin(), accounts.end(),
                                                                     [&](int account) { return account <= shown; }));
        if (command.target == 0) {
          for (auto account = accounts.rbegin(); account != accounts.rend(); ++account) {
            cursor.setCurrentAccount(*account);
            cursor.deleteAccount();
          }
        } else {
          for (const int account : accounts) {
            cursor.selectGroup(command.source);
            cursor.setCurrentAccount(account);
            const AccountRecord record = cursor.readAccount();
            cursor.deleteAccount();
            cursor.selectGroup(command.target);
            cursor.addAccount(record);
          }
        }
        cursor.selectGroup(command.source);
        EXPECT_TRUE(store::compactAccounts(cursor, remaining));
      });
      EXPECT_TRUE(folder.bytes() == stepwise.bytes());
    }
  }
}

TEST_F(DamagedGroupFiles, DeletingEitherGroupLeavesTheOtherFileAsItWas) {
  for (const GroupFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      DamagedFolder folder(c.bytes);
      committed(folder.store, [&] { folder.store.deleteGroup(1); });
      EXPECT_EQ(folder.store.groupCount(), 1);
      EXPECT_TRUE(TempFolder::read(folder.data + "data1.db") == folder.before["data2.db"]);
      EXPECT_FALSE(fs::exists(folder.data + "data2.db"));
    }
    {
      DamagedFolder folder(c.bytes);
      committed(folder.store, [&] { folder.store.deleteGroup(2); });
      EXPECT_EQ(folder.store.groupCount(), 1);
      EXPECT_TRUE(TempFolder::read(folder.data + "data1.db") == c.bytes);
      EXPECT_FALSE(fs::exists(folder.data + "data2.db"));
    }
  }
}

TEST_F(DamagedGroupFiles, AnAddedAccountIsListedAfterTheRowsShownAndOverwritesNothing) {
  for (const GroupFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    DamagedFolder folder(c.bytes);
    const std::vector<Row> shown = folder.rows(1, "old");
    folder.store.selectGroup(1);
    // The name of every record section, the ones a damaged count hides included.
    std::map<int, std::string> sections;
    const int highest = std::min(profile::highestNumberedSection(folder.store.groupFile()), 5000);
    for (int k = 1; k <= highest; ++k) {
      folder.store.setCurrentAccount(k);
      if (folder.store.accountExists()) {
        sections[k] = folder.store.accountName();
      }
    }
    committed(folder.store,
              [&] { folder.store.addAccount("added", "id-added", "pw-added", "added@example.com", "info of added"); });

    const std::vector<Row> after = folder.rows(1, "old");
    if (after.size() <= shown.size()) {
      ADD_FAILURE() << "the new account is not listed: " << describe(after);
      continue;
    }
    EXPECT_EQ(after.back(), (Row{"added", "id-added", "pw-added", "added@example.com", "info of added"}));
    EXPECT_TRUE(std::vector<Row>(after.begin(), after.begin() + static_cast<long>(shown.size())) == shown)
        << describe(after);
    for (const auto& [k, name] : sections) {
      folder.store.setCurrentAccount(k);
      EXPECT_TRUE(folder.store.accountName() == name) << "record " << k << " was written over";
    }
    folder.expectOrdinaryGroup(2, "old");
  }
}

// A count that a section of the same number backs up, with nothing in between: the walks must be
// bounded by the sections present, not by the highest number among them, and compaction brings the
// far record down beside the others.
TEST_F(DamagedGroupFiles, ASectionNumberedInTheBillionsDoesNotMakeTheWalksGoToIt) {
  PasswordVault maker("unused");
  maker.setPassword("old");
  DamagedFolder folder(damaged_files::info("g", "2147483647") + damaged_files::records(maker, 1, 2) +
                       damaged_files::record(maker, 2147483647, "far away"));
  folder.store.selectGroup(1);
  EXPECT_LE(folder.store.presentAccountCount(), 3 + maxWalkedGap);
  EXPECT_TRUE(store::compactAccounts(folder.store, 3));
  EXPECT_EQ(profile::numberedSections(folder.data + "data1.db"), (std::vector<int>{1, 2, 3}));
  folder.store.setCurrentAccount(3);
  EXPECT_EQ(folder.store.accountName(), "far away");
}

}  // namespace

// Re-keying re-enciphers records; a missing section in the numbering is no record and must stay
// missing, or the gap becomes an empty record that compaction can no longer close.
TEST_F(DamagedGroupFiles, ReKeyingLeavesAGapInTheNumberingAGap) {
  PasswordVault maker("unused");
  maker.setPassword("old");
  DamagedFolder folder(damaged_files::info("g", "4") + damaged_files::record(maker, 1, "r1") +
                       damaged_files::record(maker, 4, "r4"));
  ASSERT_TRUE(store::changePassword(folder.vault, folder.store, "new"));
  for (const char* gap : {"2", "3"}) {
    EXPECT_FALSE(profile::sectionExists(folder.data + "data1.db", gap)) << "section " << gap;
  }
  const std::vector<Row> rows = folder.rows(1, "new");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3], (Row{"r4", "id-r4", "pw-r4", "r4@example.com", "info of r4"}));
}
