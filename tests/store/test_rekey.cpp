// Re-keying: changing the master password re-enciphers the verifier and every record of every group,
// and leaves everything else as it was. A re-keying whose commit fails is in test_command_failures.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "committed_writes.h"
#include "folder_snapshot.h"
#include "profile/profile.h"
#include "store/account_store.h"
#include "store/rekey.h"
#include "temp_folder.h"
#include "unreadable_group_files.h"
#include "vault/password_vault.h"

namespace {

// One data folder with a vault and a store on it, filled under a first password.
struct Folder {
  // Adds three groups, each add in its own commit: the first group holds three accounts, one with
  // high bytes in its name, id and password and a 5000-character info field. The second group has
  // no accounts. The third holds one account. So group files 1 to 3 exist before any test changes
  // the password.
  explicit Folder(const std::string& password) {
    std::filesystem::create_directory(data);
    vault.setPassword(password);
    // The verifier is written under the first password before any record, so later checkPassword()
    // calls can tell which password the records are under.
    EXPECT_TRUE(vault.writeVerifier());
    committed(store, [&] { store.addGroup("g1"); });
    committed(store, [&] { store.addAccount("a1", "id-1", "pw-1", "a1@example.com", "info 1"); });
    committed(store, [&] { store.addAccount("a2", "id-2", "pw-2", "", ""); });
    committed(store, [&] {
      store.addAccount("\xd2\xf8\xd0\xd0", "\xd5\xcb\xba\xc5", "\xc3\xdc", "x@y", std::string(5000, 'i'));
    });
    committed(store, [&] { store.addGroup("g2"); });  // no accounts, no count
    committed(store, [&] { store.addGroup("g3"); });
    committed(store, [&] { store.addAccount("b1", "id-b", "pw-b", "b@example.com", "info b"); });
  }

  FolderSnapshot files() const { return snapshotOf(data); }

  // Every protected field of every account, read under the vault's current password.
  std::string plainRecords() {
    // Joins each group's bracketed name with each account's five read-back fields, separated by
    // '|' and ';'. Two results are equal only if every decrypted field reads the same.
    // setCurrentAccount() moves the store's cursor, which a later test inspects.
    std::string all;
    const int groups = store.groupCount();
    for (int g = 1; g <= groups; ++g) {
      all += "[" + store.groupName(g) + "]";
      const int count = store.accountCount();
      for (int a = 1; a <= count; ++a) {
        store.setCurrentAccount(a);
        all += store.accountName() + "|" + store.accountId() + "|" + store.accountPassword() + "|" +
               store.accountEmail() + "|" + store.accountInfo() + ";";
      }
    }
    return all;
  }

  TempFolder folder;
  // Ends in a slash because file names are appended to it directly.
  const std::string data = folder.path() + "/data/";
  // Members initialize in declaration order, so folder and data must stay above vault and store,
  // which are built from them.
  PasswordVault vault{data + "bsFsSs.EDU"};
  AccountStore store{data, vault};
};

// Snapshots every file in the folder except `left`, for cases where that one file is planted so
// that it cannot be read whole.
FolderSnapshot filesBut(const std::string& folder, const std::string& left) {
  FolderSnapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != left) {
      files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
    }
  }
  return files;
}

TEST(ChangePassword, ReenciphersEveryRecordUnderTheNewPassword) {
  Folder f("old");
  const std::string plain = f.plainRecords();
  const FolderSnapshot before = f.files();

  EXPECT_TRUE(store::changePassword(f.vault, f.store, "new"));

  EXPECT_EQ(f.vault.masterPassword(), "new");
  EXPECT_TRUE(f.vault.checkPassword());
  EXPECT_EQ(f.plainRecords(), plain);
  const FolderSnapshot after = f.files();
  // data1.db holds enciphered fields and must change. data2.db is the group with no accounts, and
  // it must not change at all.
  EXPECT_NE(after.at("data1.db"), before.at("data1.db"));
  EXPECT_EQ(after.at("data2.db"), before.at("data2.db"));

  // Back under the old password, the verifier must fail and the records must read back as
  // something else, so no record was left under the old key.
  f.vault.setPassword("old");
  EXPECT_FALSE(f.vault.checkPassword());
  EXPECT_NE(f.plainRecords(), plain);
}

TEST(ChangePassword, KeepsNamesCountsAndLengths) {
  Folder f("old");
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "\xd0\xc2"));
  const std::string path = f.data + "data1.db";
  EXPECT_EQ(profile::readValue(path, "info", "name"), "g1");
  // The account count of group one stays 3 and stays readable as plain text.
  EXPECT_EQ(profile::readValue(path, "info", "n"), "3");
  EXPECT_EQ(profile::readValue(path, "3", "name"), "\xd2\xf8\xd0\xd0");
  EXPECT_EQ(profile::readValue(path, "2", "email"), "");  // an empty field stays empty
  const std::string info = profile::readValue(path, "3", "cptinfo");
  // The 5000-character field is stored as comma-separated values, 4999 commas for 5000 characters,
  // so re-keying keeps its length.
  EXPECT_EQ(std::count(info.begin(), info.end(), ','), 4999);
}

// Two folders built alike under "A" must match byte for byte first. Then going A to B to C must
// leave the same files as going A to C.
TEST(ChangePassword, TwoStepsLeaveTheSameFilesAsOne) {
  Folder twice("A");
  Folder once("A");
  ASSERT_EQ(twice.files(), once.files());

  EXPECT_TRUE(store::changePassword(twice.vault, twice.store, "B"));
  EXPECT_TRUE(store::changePassword(twice.vault, twice.store, "C"));
  EXPECT_TRUE(store::changePassword(once.vault, once.store, "C"));

  EXPECT_EQ(twice.files(), once.files());
}

TEST(ChangePassword, SamePasswordRewritesTheSameBytes) {
  Folder f("same");
  const FolderSnapshot before = f.files();
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "same"));
  EXPECT_EQ(f.files(), before);
  // Also when the new password is the vault's own text.
  EXPECT_TRUE(store::changePassword(f.vault, f.store, f.vault.masterPassword()));
  EXPECT_EQ(f.files(), before);
  EXPECT_EQ(f.vault.masterPassword(), "same");
}

// Starting from the empty password, re-keying to "set" and back must leave the records readable. A
// vault built afresh, with no password set, then passes the verifier.
TEST(ChangePassword, ToAndFromTheEmptyPassword) {
  Folder f("");
  const std::string plain = f.plainRecords();
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "set"));
  EXPECT_EQ(f.plainRecords(), plain);
  EXPECT_TRUE(store::changePassword(f.vault, f.store, ""));
  EXPECT_EQ(f.plainRecords(), plain);

  PasswordVault atNextStart(f.data + "bsFsSs.EDU");
  EXPECT_TRUE(atNextStart.checkPassword());
}

TEST(ChangePassword, WithoutGroupsOnlyTheVerifierIsWritten) {
  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  std::filesystem::create_directory(data);
  PasswordVault vault(data + "bsFsSs.EDU");
  AccountStore store(data, vault);
  EXPECT_TRUE(store::changePassword(vault, store, "p"));
  EXPECT_EQ(vault.masterPassword(), "p");
  EXPECT_TRUE(vault.checkPassword());
  // The data folder holds one entry, the verifier, since there are no group files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), std::filesystem::directory_iterator()), 1);
}

// Re-keying moves the cursor. It ends on group 3's file and its only account, 1, not on the
// selected account 2.
TEST(ChangePassword, LeavesTheCursorAtTheLastRecordVisited) {
  Folder f("a");
  f.store.selectGroup(1);
  f.store.setCurrentAccount(2);
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "b"));
  EXPECT_EQ(f.store.groupFile(), f.data + "data3.db");
  EXPECT_EQ(f.store.currentAccount(), 1);
}

TEST(ChangePassword, AMissingSectionBelowTheLastRecordStaysMissing) {
  Folder f("a");
  f.store.selectGroup(3);
  f.store.setCurrentAccount(3);
  // Writes record 3 of group 3 with only its name and id fields, and then sets the count to 3.
  // Section 2 is never written.
  committed(f.store, [&] { f.store.writeAccount({"third", "id", "", "", ""}, AccountStore::nameField | AccountStore::idField); });
  committed(f.store, [&] { f.store.setAccountCount(3); });
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "b"));
  const std::string path = f.data + "data3.db";
  EXPECT_FALSE(profile::sectionExists(path, "2"));
  f.store.setCurrentAccount(3);
  EXPECT_EQ(f.store.accountId(), "id");
}

// A count of 2147483647 with one record present: re-keying stops at the last section and adds
// none, and section [1] stays where it was.
TEST(ChangePassword, ACountFarAboveTheRecordsEndsAtTheLastSectionAndAddsNone) {
  Folder f("a");
  f.store.selectGroup(3);
  committed(f.store, [&] { f.store.setAccountCount(2147483647); });
  const std::string before = TempFolder::read(f.data + "data3.db");
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "b"));
  EXPECT_EQ(TempFolder::read(f.data + "data3.db").find("[1]"), before.find("[1]"));
  EXPECT_EQ(TempFolder::read(f.data + "data3.db").find("[2]"), std::string::npos);
}

TEST(ChangePassword, AGroupFileBeyondTheCountKeepsTheOldKey) {
  Folder f("a");
  // Moving group 3's file to data4.db puts it beyond the group count, and re-keying must leave it
  // byte for byte under the old key.
  std::filesystem::rename(f.data + "data3.db", f.data + "data4.db");
  const std::string before = TempFolder::read(f.data + "data4.db");
  EXPECT_TRUE(store::changePassword(f.vault, f.store, "b"));
  EXPECT_EQ(TempFolder::read(f.data + "data4.db"), before);
}

// A group file that cannot be read cannot be re-keyed: the change fails naming it, and nothing is
// written, since a verifier under the new key beside records left under the old one loses them.
TEST(ChangePassword, AGroupFileThatCannotBeReadFailsNamingItAndWritesNothing) {
  // Each case gets a fresh folder, with data2.db replaced by the planted file. The second argument
  // to plant is a path outside the data folder.
  for (const UnreadableGroupFile& c : unreadableGroupFiles) {
    SCOPED_TRACE(c.what);
    Folder f("old");
    std::filesystem::remove(f.data + "data2.db");
    c.plant(f.data + "data2.db", f.folder.path() + "/elsewhere");
    // Every file but the planted one, which cannot be read whole.
    const FolderSnapshot before = filesBut(f.data, "data2.db");

    // Expects failure with the planted case's error number and a message naming data2.db. The
    // password and every other file must be unchanged, and a fresh vault must still pass the
    // verifier under "old".
    const Outcome changed = store::changePassword(f.vault, f.store, "new");

    EXPECT_FALSE(changed);
    EXPECT_EQ(changed.error, c.error);
    EXPECT_NE(changed.what.find("data2.db"), std::string::npos) << changed.what;
    EXPECT_EQ(f.vault.masterPassword(), "old");
    EXPECT_EQ(filesBut(f.data, "data2.db"), before);
    PasswordVault atNextStart(f.data + "bsFsSs.EDU");
    atNextStart.setPassword("old");
    EXPECT_TRUE(atNextStart.checkPassword());
  }
}

}  // namespace
