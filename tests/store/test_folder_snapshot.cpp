// Reading records without a cursor: a group or the whole folder as one read saw it, the fields a
// caller asks for and no more, gaps left out but counted, and a group file that cannot be read
// named in the failure instead of passing for an empty group.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "profile/profile.h"
#include "store/account_commands.h"
#include "store/folder_snapshot.h"
#include "store_fixture.h"
#include "temp_folder.h"
#include "unreadable_group_files.h"

namespace {

class FolderSnapshotTest : public StoreFixture {
 protected:
  // Group 1 "Mail" holds a, b and c, whose notes contain CRLF; group 2 "Bank" holds one record.
  FolderSnapshotTest() {
    vault.setPassword("master");
    EXPECT_TRUE(store::addGroup(store, "Mail"));
    EXPECT_TRUE(store::addGroup(store, "Bank"));
    for (const char* name : {"a", "b", "c"}) {
      EXPECT_TRUE(store::addAccount(store, 1, {name, std::string("id-") + name, "pw", "e@x", "n\r\nm"}));
    }
    EXPECT_TRUE(store::addAccount(store, 2, {"card", "1234", "pin", "", ""}));
  }
};

TEST_F(FolderSnapshotTest, EveryGroupWithItsRecordsAndOnlyTheFieldsAskedFor) {
  struct Case {
    store::RecordFields fields;
    bool password, emailAndNotes;
  };
  // Fields that were not asked for come back as empty strings, not as old values: NameAndId blanks
  // three fields, and AllButPassword blanks only the password.
  for (const Case& c : {Case{store::RecordFields::NameAndId, false, false},
                        Case{store::RecordFields::AllButPassword, false, true},
                        Case{store::RecordFields::All, true, true}}) {
    store::FolderSnapshot snapshot;
    ASSERT_TRUE(store::readFolder(store, c.fields, snapshot));
    ASSERT_EQ(snapshot.groups.size(), 2U);
    const store::GroupSnapshot& mail = snapshot.groups[0];
    EXPECT_EQ(mail.number, 1);
    EXPECT_EQ(mail.name, "Mail");
    // listed is the group's account count, kept beside the records.
    EXPECT_EQ(mail.listed, 3);
    ASSERT_EQ(mail.records.size(), 3U);
    // Each record keeps its account number, so a gap can be told from a shifted row.
    EXPECT_EQ(mail.records[1].account, 2);
    EXPECT_EQ(mail.records[1].record.name, "b");
    EXPECT_EQ(mail.records[1].record.id, "id-b");
    EXPECT_EQ(mail.records[1].record.password, c.password ? "pw" : "");
    EXPECT_EQ(mail.records[1].record.email, c.emailAndNotes ? "e@x" : "");
    // Notes holding CRLF come back unchanged.
    EXPECT_EQ(mail.records[1].record.info, c.emailAndNotes ? "n\r\nm" : "");
    EXPECT_EQ(snapshot.groups[1].name, "Bank");
    EXPECT_EQ(snapshot.groups[1].records.at(0).record.name, "card");
  }
}

TEST_F(FolderSnapshotTest, ReadingMovesNoCursor) {
  // The cursor is put on group 2, account 1; the three reads after this must leave it there.
  store.selectGroup(2);
  store.setCurrentAccount(1);
  store::FolderSnapshot snapshot;
  ASSERT_TRUE(store::readFolder(store, store::RecordFields::All, snapshot));
  std::vector<Text> names;
  ASSERT_TRUE(store::readGroupNames(store, names));
  EXPECT_EQ(names, (std::vector<Text>{"Mail", "Bank"}));
  AccountRecord record;
  ASSERT_TRUE(store::readRecord(store, 1, 3, record));
  EXPECT_EQ(record, (AccountRecord{"c", "id-c", "pw", "e@x", "n\r\nm"}));
  EXPECT_EQ(store.currentGroup(), 2);
  EXPECT_EQ(store.currentAccount(), 1);
}

TEST_F(FolderSnapshotTest, AGapIsCountedInTheListingButIsNoRecord) {
  // Account 2's section gone by hand, the count left at 3: a damaged file, listed with a blank row.
  ASSERT_TRUE(profile::deleteSection(groupFile(1), "2"));
  store::GroupSnapshot group;
  ASSERT_TRUE(store::readGroup(store, 1, store::RecordFields::NameAndId, group));
  EXPECT_EQ(group.listed, 3);
  // The gap is counted in listed but gets no entry; the entries keep account numbers 1 and 3.
  ASSERT_EQ(group.records.size(), 2U);
  EXPECT_EQ(group.records[0].account, 1);
  EXPECT_EQ(group.records[1].account, 3);
  AccountRecord record;
  const Outcome missing = store::readRecord(store, 1, 2, record);
  // Reading a single missing record fails with ENOENT instead of giving an empty record.
  EXPECT_EQ(missing.error, ENOENT);
}

TEST_F(FolderSnapshotTest, AGroupFileThatCannotBeReadFailsNamingIt) {
  const std::string saved = data + "saved";
  // A copy of group 2 is kept so that the original can be put back after the loop.
  std::filesystem::copy_file(groupFile(2), saved);
  for (const UnreadableGroupFile& c : unreadableGroupFiles) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(groupFile(2));
    c.plant(groupFile(2), folder.path() + "/elsewhere");
    // The planted file still counts as a group, so the failures below come from reading it, not
    // from a missing group.
    ASSERT_EQ(store.groupCount(), 2);

    store::FolderSnapshot snapshot;
    const Outcome folderRead = store::readFolder(store, store::RecordFields::All, snapshot);
    EXPECT_FALSE(folderRead);
    EXPECT_EQ(folderRead.error, c.error);
    EXPECT_NE(folderRead.what.find("data2.db"), std::string::npos) << folderRead.what;
    // On failure the snapshot is left empty, not filled with the groups read before group 2.
    EXPECT_TRUE(snapshot.groups.empty());

    std::vector<Text> names;
    const Outcome namesRead = store::readGroupNames(store, names);
    EXPECT_NE(namesRead.what.find("data2.db"), std::string::npos) << namesRead.what;

    store::GroupSnapshot first;
    // One unreadable file fails only the reads that touch it.
    EXPECT_TRUE(store::readGroup(store, 1, store::RecordFields::All, first)) << "the other groups still read";
  }
  std::filesystem::remove(groupFile(2));
  std::filesystem::copy_file(saved, groupFile(2));
}

TEST_F(FolderSnapshotTest, ADataFolderThatCannotBeListedFailsNamingIt) {
  // A file where the data folder should be: there is no folder to list, not an empty one.
  const std::string file = folder.file("not a folder");
  TempFolder::write(file, "");
  // The trailing slash makes every path below the file, so listing it fails with ENOTDIR.
  AccountStore elsewhere(file + "/", vault);

  store::FolderSnapshot snapshot;
  const Outcome folderRead = store::readFolder(elsewhere, store::RecordFields::All, snapshot);
  EXPECT_EQ(folderRead.error, ENOTDIR);
  EXPECT_NE(folderRead.what.find(file), std::string::npos) << folderRead.what;
  EXPECT_TRUE(snapshot.groups.empty());

  std::vector<Text> names;
  EXPECT_EQ(store::readGroupNames(elsewhere, names).error, ENOTDIR);
}

TEST_F(FolderSnapshotTest, AReadingKeepsWhatItSawWhileTheFileChanges) {
  profile::ProfileReading before;
  ASSERT_TRUE(profile::readProfile(groupFile(2), before));
  ASSERT_TRUE(store::renameGroup(store, 2, "Savings"));
  // A ProfileReading keeps the text as it was when read; the rename that follows does not reach
  // it.
  EXPECT_EQ(before.value("info", "name"), "Bank");
  profile::ProfileReading after;
  ASSERT_TRUE(profile::readProfile(groupFile(2), after));
  EXPECT_EQ(after.value("info", "name"), "Savings");

  profile::ProfileReading missing;
  // Reading a file that does not exist succeeds, and exists() then reports it missing.
  ASSERT_TRUE(profile::readProfile(data + "data9.db", missing));
  EXPECT_FALSE(missing.exists());
}

}  // namespace
