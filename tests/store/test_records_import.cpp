// Adding groups of records as one command, what an import does: after the records of the first group
// of each name, the other groups created, the rules of record_rules.h checked before anything is
// written, and a failed commit leaving the folder whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "awkward_records.h"
#include "failing_operations.h"
#include "folder_records.h"
#include "folder_snapshot.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/account_commands.h"
#include "store/records_import.h"
#include "store_fixture.h"

namespace {

using awkward::gb;
using Groups = std::vector<store::GroupOfRecords>;

class RecordsImport : public StoreFixture {
 protected:
  // The password is set before any record is written. A second vault given the same password reads
  // the records back in the test below.
  RecordsImport() { vault.setPassword(gb("主密码")); }

  // Each record goes into the group just created, which is always the last by number, since adding
  // puts a group after the others.
  void lay(const Groups& groups) {
    for (const store::GroupOfRecords& group : groups) {
      ASSERT_TRUE(store::addGroup(store, group.name));
      for (const AccountRecord& record : group.records) {
        ASSERT_TRUE(store::addAccount(store, store.groupCount(), record));
      }
    }
  }
};

TEST_F(RecordsImport, ImportAddsAfterTheRecordsOfGroupsOfTheSameNameAndCreatesTheOthers) {
  const AccountRecord old{"old", "id", "pw", "", ""};
  // The folder starts with Mail holding one record, an empty Bank, and a second, empty Mail.
  lay({{"Mail", {old}}, {"Bank", {}}, {"Mail", {}}});
  const AccountRecord a{"a", "1", "", "", ""}, b{"b", "2", "", "", ""}, c{"c", "3", "", "", ""};
  store::AddedRecords count;
  ASSERT_TRUE(
      store::addGroupsOfRecords(store, {{"Mail", {a}}, {gb("新组"), {b}}, {"Mail", {c}}, {"Empty", {}}}, &count));
  EXPECT_EQ(count.groups, 3) << "the file's two groups named Mail went into one group of the folder";
  // Two groups are created: the new name and Empty, which is created even though it adds no
  // records. Three records are added: a, b and c.
  EXPECT_EQ(count.createdGroups, 2);
  EXPECT_EQ(count.addedRecords, 3);
  // The first group of a name takes the records, after its own; the second "Mail" is untouched.
  EXPECT_EQ(recordsOfFolder(store),
            (Groups{{"Mail", {old, a, c}}, {"Bank", {}}, {"Mail", {}}, {gb("新组"), {b}}, {"Empty", {}}}));
}

TEST_F(RecordsImport, ImportedRecordsReadBackUnderTheMasterPassword) {
  const Groups groups = awkward::groupsOf(60, 3);
  ASSERT_TRUE(store::addGroupsOfRecords(store, groups));
  // A second vault over the folder's bsFsSs.EDU and a new store read the records back, so the
  // result does not depend on state held by the first store.
  PasswordVault other(data + "bsFsSs.EDU");
  other.setPassword(gb("主密码"));
  AccountStore reader(data, other);
  EXPECT_EQ(recordsOfFolder(reader), groups);
}

TEST_F(RecordsImport, AnImportTheFilesCannotHoldWritesNothing) {
  lay({{"Mail", {{"old", "", "", "", ""}}}});
  const FolderSnapshot before = snapshotOf(folder.path() + "/data");
  // A name with a line break cannot be stored (the readers never give one; a caller might).
  const Groups refused[] = {
      {{"Mail", {{"fine", "", "", "", ""}}}, {"new", {{"bad\r\nname", "", "", "", ""}}}},
      {{"Mail", {{"fine", "", "", "", ""}}}, {"bad\ngroup", {}}},
  };
  // Both imports start with a valid group. The refusal, EINVAL with an unchanged folder, shows
  // that everything is checked before the first write.
  for (const Groups& groups : refused) {
    const Outcome outcome = store::addGroupsOfRecords(store, groups);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.error, EINVAL);
    EXPECT_EQ(snapshotOf(folder.path() + "/data"), before);
  }
}

TEST_F(RecordsImport, AnImportWhoseCommitFailsIsWrittenWholeOrNotAtAll) {
  const Groups old{{"Mail", {{"old", "", "", "", ""}}}};
  lay(old);
  const FolderSnapshot before = snapshotOf(folder.path() + "/data");
  const Groups imported = awkward::groupsOf(30, 3);
  Groups whole = old;
  whole.insert(whole.end(), imported.begin(), imported.end());
  for (const char* operation : {"write", "sync", "rename"}) {
    {
      // ENOSPC is injected into one kind of operation at a time. The scope ends the injection
      // before recovery runs.
      FailingOperations failing(ENOSPC, operation, 2);
      const Outcome outcome = store::addGroupsOfRecords(store, imported);
      EXPECT_FALSE(outcome) << operation;
      EXPECT_EQ(outcome.error, ENOSPC) << operation;
    }
    // Parsed profiles are forgotten so that recovery and the reads after it go to the files rather
    // than to what was parsed before the failure.
    profile::forgetParsedProfiles();
    // The next start finishes the import (when its commit record was written) or throws it away.
    ASSERT_TRUE(profile::recoverFileTransactions(folder.path() + "/data"));
    const Groups after = recordsOfFolder(store);
    // Recovery leaves either the old groups or the old ones followed by every imported group,
    // never a part.
    EXPECT_TRUE(after == old || after == whole) << operation;
    // Except when a rename fails, recovery must bring back the exact bytes of the snapshot, not
    // just the same records.
    if (std::string(operation) != "rename") {
      EXPECT_TRUE(snapshotOf(folder.path() + "/data") == before) << operation;
    }
    // The folder is restored and the cache dropped again, so each failing operation starts from
    // the same files.
    restoreSnapshot(folder.path() + "/data", before);
    profile::forgetParsedProfiles();
  }
}

TEST_F(RecordsImport, RefusesWhatTheRulesRefuseBeforeWritingAnything) {
  lay({{"Mail", {{"old", "", "", "", ""}}}});
  const FolderSnapshot before = snapshotOf(folder.path() + "/data");
  const AccountRecord fine{"fine", "", "", "", ""};
  const struct {
    const char* what;
    Groups groups;
    // This holds text that must appear in the outcome's description, naming the refused group or
    // record.
    std::string named;
  } cases[] = {
      {"an empty group name", {{"Mail", {fine}}, {"", {fine}}}, "group name \"\""},
      {"a group name of blanks", {{"Mail", {fine}}, {" \t" + gb("　"), {fine}}}, "group name"},
      {"a NUL in the notes", {{"Mail", {fine, {"nul", "", "", "", std::string("a\0b", 3)}}}}, "record \"nul\""},
      {"a NUL in the password", {{"new", {{"p", "", std::string("\0", 1), "", ""}}}}, "record \"p\" of group \"new\""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = store::addGroupsOfRecords(store, c.groups);
    EXPECT_EQ(outcome.error, EINVAL) << c.what;
    EXPECT_NE(outcome.what.find(c.named), std::string::npos) << c.what << ": " << outcome.what;
    EXPECT_EQ(snapshotOf(folder.path() + "/data"), before) << c.what;
  }
}

TEST_F(RecordsImport, KeepsEmptyFieldsAsTheyCome) {
  // Records with an empty name, id or password are accepted in an import, unlike typed ones, and
  // read back with the same empty fields.
  const Groups groups{{"g", {{"", "", "", "", ""}, {"name only", "", "", "", ""}, {"", "", "pw", "", "notes"}}}};
  ASSERT_TRUE(store::addGroupsOfRecords(store, groups));
  EXPECT_EQ(recordsOfFolder(store), groups);
}

}  // namespace
