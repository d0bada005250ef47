// The data folder's side of an exchange: every record read out, an import added as one
// all-or-nothing command after what is there, and the export file written whole and private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "../store/store_fixture.h"
#include "awkward_records.h"
#include "committed_writes.h"
#include "exchange/store_exchange.h"
#include "failing_operations.h"
#include "folder_snapshot.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/account_commands.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroup;
using exchange::ExchangeGroups;

class StoreExchange : public StoreFixture {
 protected:
  StoreExchange() { vault.setPassword(gb("主密码")); }

  // Lays `groups` as they are, two of one name included (as older copies could leave them).
  void lay(const ExchangeGroups& groups) {
    for (const ExchangeGroup& group : groups) {
      committed(store, [&] { store.addGroup(group.name); });
      for (const AccountRecord& record : group.records) {
        ASSERT_TRUE(store::addAccount(store, store.groupCount(), record));
      }
    }
  }
};

TEST_F(StoreExchange, ReadsEveryGroupAndRecordInOrder) {
  const ExchangeGroups groups = awkward::groupsOf(40, 4);
  lay(groups);
  ASSERT_TRUE(store::addGroup(store, "empty"));
  ExchangeGroups expected = groups;
  expected.push_back({"empty", {}});
  EXPECT_EQ(exchange::readAllGroups(store), expected);
}

TEST_F(StoreExchange, ReadingPassesOverTheGapsOfADamagedFile) {
  lay({{"g", {{"one", "", "", "", ""}, {"two", "", "", "", ""}, {"three", "", "", "", ""}}}});
  ASSERT_TRUE(profile::deleteSection(groupFile(1), "2"));  // the count still says 3
  const ExchangeGroups read = exchange::readAllGroups(store);
  ASSERT_EQ(read.size(), 1U);
  ASSERT_EQ(read[0].records.size(), 2U);
  EXPECT_EQ(read[0].records[1].name, "three");
}

TEST_F(StoreExchange, ImportAddsAfterTheRecordsOfGroupsOfTheSameNameAndCreatesTheOthers) {
  const AccountRecord old{"old", "id", "pw", "", ""};
  lay({{"Mail", {old}}, {"Bank", {}}, {"Mail", {}}});
  const AccountRecord a{"a", "1", "", "", ""}, b{"b", "2", "", "", ""}, c{"c", "3", "", "", ""};
  exchange::ImportCount count;
  ASSERT_TRUE(exchange::importGroups(store, {{"Mail", {a}}, {gb("新组"), {b}}, {"Mail", {c}}, {"Empty", {}}}, &count));
  EXPECT_EQ(count.createdGroups, 2);
  EXPECT_EQ(count.addedRecords, 3);
  // The first group of a name takes the records, after its own; the second "Mail" is untouched.
  EXPECT_EQ(exchange::readAllGroups(store),
            (ExchangeGroups{{"Mail", {old, a, c}}, {"Bank", {}}, {"Mail", {}}, {gb("新组"), {b}}, {"Empty", {}}}));
}

TEST_F(StoreExchange, ImportedRecordsReadBackUnderTheMasterPassword) {
  const ExchangeGroups groups = awkward::groupsOf(60, 3);
  ASSERT_TRUE(exchange::importGroups(store, groups));
  PasswordVault other(data + "bsFsSs.EDU");
  other.setPassword(gb("主密码"));
  AccountStore reader(data, other);
  EXPECT_EQ(exchange::readAllGroups(reader), groups);
}

TEST_F(StoreExchange, AnImportTheFilesCannotHoldWritesNothing) {
  lay({{"Mail", {{"old", "", "", "", ""}}}});
  const FolderSnapshot before = snapshotOf(folder.path() + "/data");
  // A name with a line break cannot be stored (the readers never give one; a caller might).
  const ExchangeGroups refused[] = {
      {{"Mail", {{"fine", "", "", "", ""}}}, {"new", {{"bad\r\nname", "", "", "", ""}}}},
      {{"Mail", {{"fine", "", "", "", ""}}}, {"bad\ngroup", {}}},
  };
  for (const ExchangeGroups& groups : refused) {
    const Outcome outcome = exchange::importGroups(store, groups);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.error, EINVAL);
    EXPECT_EQ(snapshotOf(folder.path() + "/data"), before);
  }
}

TEST_F(StoreExchange, AnImportWhoseCommitFailsIsWrittenWholeOrNotAtAll) {
  const ExchangeGroups old{{"Mail", {{"old", "", "", "", ""}}}};
  lay(old);
  const FolderSnapshot before = snapshotOf(folder.path() + "/data");
  const ExchangeGroups imported = awkward::groupsOf(30, 3);
  ExchangeGroups whole = old;
  whole.insert(whole.end(), imported.begin(), imported.end());
  for (const char* operation : {"write", "sync", "rename"}) {
    {
      FailingOperations failing(ENOSPC, operation, 2);
      const Outcome outcome = exchange::importGroups(store, imported);
      EXPECT_FALSE(outcome) << operation;
      EXPECT_EQ(outcome.error, ENOSPC) << operation;
    }
    profile::forgetParsedProfiles();
    // The next start finishes the import (when its commit record was written) or throws it away.
    ASSERT_TRUE(profile::recoverFileTransactions(folder.path() + "/data"));
    const ExchangeGroups after = exchange::readAllGroups(store);
    EXPECT_TRUE(after == old || after == whole) << operation;
    if (std::string(operation) != "rename") {
      EXPECT_TRUE(snapshotOf(folder.path() + "/data") == before) << operation;
    }
    restoreSnapshot(folder.path() + "/data", before);
    profile::forgetParsedProfiles();
  }
}

TEST(ExportFile, IsWrittenWholeAndReadableByItsOwnerOnly) {
  TempFolder folder;
  const std::string path = folder.file("out.xml");
  TempFolder::write(path, "old content");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(exchange::writeExportFile(path, "new content"));
  EXPECT_EQ(TempFolder::read(path), "new content");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);

  for (const char* operation : {"write", "sync", "rename"}) {
    FailingOperations failing(ENOSPC, operation);
    const Outcome outcome = exchange::writeExportFile(path, "newer content");
    EXPECT_EQ(outcome.error, ENOSPC) << operation;
    EXPECT_EQ(TempFolder::read(path), "new content") << operation;
  }
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
