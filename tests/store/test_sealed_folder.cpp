// Sealed data folders end to end through the session: sealing, unlocking, every command working on
// the sealed files, unsealing back to the old bytes, the sealed change of password, tampering refused
// with nothing written, and an attacker's look at every file finding no record's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "failing_operations.h"
#include "platform/code_page.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "seal_fixture.h"
#include "store/account_commands.h"
#include "store/data_folder.h"
#include "store/folder_snapshot.h"
#include "store/rekey.h"
#include "store/seal_commands.h"
#include "temp_folder.h"
#include "vault/vault_texts.h"

namespace {

using Files = std::map<std::string, std::string>;

const std::vector<std::vector<std::string>> layout = {
    {"home", "mail-account", "bank-account"}, {"work", "vpn-account"}, {"\xd2\xf8\xd0\xd0", "\xd5\xcb\xba\xc5"}};

// Each test starts from a plain data folder in its own temp folder: master password "master", the
// three groups of `layout`, and their bytes kept in plainFiles. Byte-for-byte comparisons against
// plainFiles show that an operation was refused or undone with nothing left behind.
class SealedFolder : public ::testing::Test {
 protected:
  SealedFolder() {
    store::DataFolder folder(data);
    EXPECT_TRUE(folder.open(store::FolderAccess::Write));
    EXPECT_TRUE(folder.setFirstPassword("master"));
    // All the writes run in one committed() transaction. Groups are numbered in the order they are
    // added, so layout[k] becomes group k+1.
    committed(folder.store(), [&] {
      for (const auto& group : layout) {
        folder.store().addGroup(group[0]);
        // Starts at 1 because element 0 is the group's name, not an account.
        for (size_t k = 1; k < group.size(); ++k) {
          folder.store().addAccount(group[k], "id-" + group[k], "secret-" + group[k], group[k] + "@example.com",
                                    "info-" + group[k]);
        }
      }
    });
    // Taken while the folder is still open. files() leaves out quorvel.lock, so this snapshot
    // equals later ones whether or not a session holds the lock.
    plainFiles = files();
  }

  // Maps each file name to its bytes. A map compares equal regardless of directory order.
  Files files() const {
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
      const std::string name = entry.path().filename().string();
      if (name != "quorvel.lock") {
        found[name] = TempFolder::read(entry.path().string());
      }
    }
    return found;
  }

  // A session on the folder, cheap costs, unlocked with `password`.
  std::unique_ptr<store::DataFolder> session(Outcome& unlocked, const Text& password = "master") {
    // Forgets what earlier sessions parsed, so bytes a test changed on disk are read afresh by
    // this session.
    profile::forgetParsedProfiles();
    auto folder = std::make_unique<store::DataFolder>(data);
    // Passing cheapCost as both floor and cost is how a cost this cheap is accepted, so sealing
    // and unlocking derive keys at test speed.
    folder->setSealCosts(cheapCost, cheapCost);
    // `unlocked` ends up holding the first failure: a failed open skips the unlock.
    unlocked = folder->open(store::FolderAccess::Write);
    if (unlocked) {
      // The password goes in as a named copy, so the caller's argument stays as it was whatever
      // unlockFolder does with it.
      Text candidate = password;
      unlocked = folder->unlockFolder(candidate);
    }
    // Returned even when unlocking failed, so a test can check the error and isUnlocked() on it.
    return folder;
  }

  void seal(const Text& password = "master") {
    Outcome unlocked;
    // The session is always unlocked with "master". `password` is only the one the folder gets
    // sealed under, which is how seal("other") changes the master password.
    auto folder = session(unlocked);
    // A failed ASSERT here ends only seal() itself. The calling test then fails on its own later
    // checks.
    ASSERT_TRUE(unlocked) << unlocked.what;
    ASSERT_TRUE(store::sealFolder(*folder, password));
  }

  // Every group's name and every record's five fields, as a session reads them.
  static std::vector<std::string> recordsOf(store::DataFolder& folder) { return recordLinesOf(folder.store()); }

  std::vector<std::string> recordsUnder(const Text& password) {
    Outcome unlocked;
    auto folder = session(unlocked, password);
    EXPECT_TRUE(unlocked) << unlocked.what;
    // Gives an empty list when unlocking fails, so a comparison with an earlier read fails instead
    // of reading a locked store.
    return unlocked ? recordsOf(*folder) : std::vector<std::string>{};
  }

  TempFolder temp;
  const std::string data = temp.path() + "/data/";
  Files plainFiles;
};

TEST_F(SealedFolder, ASealedFolderHoldsOnlySealedFilesAndReadsAsBefore) {
  const std::vector<std::string> before = recordsUnder("master");
  seal();
  Files sealed = files();
  // One file more than before, and every name is .qvs or quorvel.key. So each plain file was
  // replaced by one sealed file, and the key file was added.
  EXPECT_EQ(sealed.size(), plainFiles.size() + 1);
  EXPECT_TRUE(sealed.contains("quorvel.key"));
  EXPECT_TRUE(sealed.contains("bsFsSs.qvs"));
  // Three groups in `layout` give data1.qvs to data3.qvs.
  EXPECT_TRUE(sealed.contains("data1.qvs") && sealed.contains("data3.qvs"));
  for (const auto& [name, bytes] : sealed) {
    EXPECT_TRUE(name.ends_with(".qvs") || name == "quorvel.key") << name;
  }
  {
    // Opened without unlocking, in its own scope, so this session ends before recordsUnder opens
    // another. The sealed verifier makes the folder ask for a password, not a first password.
    store::DataFolder fresh(data);
    ASSERT_TRUE(fresh.open(store::FolderAccess::Write));
    EXPECT_TRUE(fresh.isSealed());
    EXPECT_TRUE(fresh.passwordNeeded());
    EXPECT_FALSE(fresh.firstPasswordNeeded());
  }
  EXPECT_EQ(recordsUnder("master"), before);
}

TEST_F(SealedFolder, SealingRefusesTheEmptyPasswordAndWritesNothing) {
  Outcome unlocked;
  auto folder = session(unlocked);
  ASSERT_TRUE(unlocked);
  // The empty password fails with EINVAL, and files() still equals plainFiles, so nothing was
  // written.
  EXPECT_EQ(store::sealFolder(*folder, "").error, EINVAL);
  EXPECT_EQ(files(), plainFiles);
}

TEST_F(SealedFolder, AWrongPasswordIsRefusedAfterTheDerivation) {
  seal();
  Outcome unlocked;
  auto folder = session(unlocked, "wrong");
  // The wrong password gives sealWrongPasswordError, which is kept apart from sealDamagedError for
  // files that do not open.
  EXPECT_EQ(unlocked.error, store::sealWrongPasswordError);
  EXPECT_FALSE(folder->isUnlocked());
}

TEST_F(SealedFolder, CommandsWorkOnTheSealedFilesAndRenumberByResealing) {
  seal();
  Outcome unlocked;
  auto folder = session(unlocked);
  ASSERT_TRUE(unlocked);
  // A record is added to group 2, then group 1 is deleted. The old groups 2 and 3 become 1 and 2,
  // so data3.qvs must be gone.
  ASSERT_TRUE(store::addAccount(folder->store(), 2, {"new-account", "id-new", "pw-new", "", "info"}));
  ASSERT_TRUE(store::deleteGroup(folder->store(), 1));
  const Files after = files();
  EXPECT_FALSE(after.contains("data3.qvs"));
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(name.ends_with(".qvs") || name == "quorvel.key") << name;
  }
  // Ends this session before recordsUnder opens its own.
  folder.reset();
  const std::vector<std::string> read = recordsUnder("master");
  // Expects five lines: "work", its vpn-account line, the new record, the third group's name and
  // that group's account. The new record's empty email shows as "||" in
  // "new-account|id-new|pw-new||info".
  ASSERT_GE(read.size(), 5U);
  EXPECT_EQ(read[0], "work");
  EXPECT_EQ(read[2], "new-account|id-new|pw-new||info");
  EXPECT_EQ(read[3], layout[2][0]);
}

TEST_F(SealedFolder, UnsealingGivesBackTheOldBytes) {
  seal();
  Outcome unlocked;
  auto folder = session(unlocked);
  ASSERT_TRUE(unlocked);
  // The wrong password is refused first with sealWrongPasswordError. The correct unseal then
  // leaves files equal to plainFiles byte for byte.
  EXPECT_EQ(store::unsealFolder(*folder, "wrong").error, store::sealWrongPasswordError);
  ASSERT_TRUE(store::unsealFolder(*folder, "master"));
  EXPECT_FALSE(folder->isSealed());
  EXPECT_EQ(files(), plainFiles);
}

TEST_F(SealedFolder, SealingUnderAnotherPasswordMakesItTheMasterPassword) {
  const std::vector<std::string> before = recordsUnder("master");
  // seal() unlocks with "master" and seals under "other", after which only "other" reads the same
  // records.
  seal("other");
  EXPECT_EQ(recordsUnder("other"), before);
}

TEST_F(SealedFolder, ANewPasswordGetsANewKeyThatTheOldKeyFileDoesNotOpen) {
  const std::vector<std::string> before = recordsUnder("master");
  seal();
  const std::string oldKeyFile = TempFolder::read(data + "quorvel.key");
  {
    Outcome unlocked;
    auto folder = session(unlocked);
    ASSERT_TRUE(unlocked);
    EXPECT_EQ(store::changePassword(folder->vault(), folder->store(), "").error, EINVAL);
    ASSERT_TRUE(store::changePassword(folder->vault(), folder->store(), "renewed"));
  }
  EXPECT_EQ(recordsUnder("renewed"), before);
  // The key file sealed under "master" is put back. Unlocking with "master" then fails with
  // sealDamagedError, not the wrong-password error.
  TempFolder::write(data + "quorvel.key", oldKeyFile);
  Outcome unlocked;
  auto folder = session(unlocked, "master");
  EXPECT_EQ(unlocked.error, store::sealDamagedError) << unlocked.what;
}

// A new user's folder: no master password yet, so no records; sealing it writes the first verifier,
// sealed, in the same commit, or nothing at all.
TEST_F(SealedFolder, AFolderAwaitingItsFirstPasswordIsSealedWithItsVerifierOrNotAtAll) {
  // A folder the fixture never touched. freshFiles() lists its file names sorted, leaving out the
  // lock file.
  const std::string fresh = temp.path() + "/fresh/";
  const auto freshFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fresh)) {
      if (entry.path().filename() != "quorvel.lock") {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  // Each fails before the commit record is durable.
  const struct {
    const char* name;
    int error;
    const char* operation;
  } failures[] = {
      {"full disk", ENOSPC, "write"},
      {"input/output error on sync", EIO, "sync"},
      {"no permission", EACCES, "write"},
  };
  store::DataFolder folder(fresh);
  folder.setSealCosts(cheapCost, cheapCost);
  ASSERT_TRUE(folder.open(store::FolderAccess::Write));
  // The same DataFolder object goes through every failure, so each failed seal must leave it
  // needing its first password, locked, and with an empty master password.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    {
      // Scoped so the hook is removed before recoverFileTransactions runs its own file operations.
      FailingOperations failing(failure.error, failure.operation);
      EXPECT_EQ(store::sealFolder(folder, "first").error, failure.error);
    }
    // The recovery runs after each failure; the folder must then hold no file at all.
    ASSERT_TRUE(profile::recoverFileTransactions(fresh));
    EXPECT_TRUE(freshFiles().empty());
    EXPECT_TRUE(folder.firstPasswordNeeded());
    EXPECT_FALSE(folder.isUnlocked());
    EXPECT_EQ(folder.vault().masterPassword(), "");
  }
  ASSERT_TRUE(store::sealFolder(folder, "first"));
  EXPECT_TRUE(folder.isUnlocked());
  // No group exists yet, so the first seal writes only the sealed verifier and the key file.
  EXPECT_EQ(freshFiles(), (std::vector<std::string>{"bsFsSs.qvs", "quorvel.key"}));

  // The first records go in sealed, and the folder opens under that password only.
  ASSERT_TRUE(store::addGroup(folder.store(), "home"));
  EXPECT_EQ(freshFiles(), (std::vector<std::string>{"bsFsSs.qvs", "data1.qvs", "quorvel.key"}));
  folder.lock();
  EXPECT_TRUE(folder.passwordNeeded());
  Text wrong = "";
  // After lock(), the empty password is refused as wrong, not with the EINVAL that sealing gives
  // it.
  EXPECT_EQ(folder.unlockFolder(wrong).error, store::sealWrongPasswordError);
  Text right = "first";
  ASSERT_TRUE(folder.unlockFolder(right));
  EXPECT_EQ(folder.store().groupName(1), "home");
}

// ---- Tampering: each refused, naming the file, with nothing written ----

struct Tampering {
  const char* name;
  void (*tamper)(const std::string& data, const std::string& otherSealedFolder);
  const char* named;  // the file the failure names
};

// Flips the lowest bit of the last byte; back() needs the file to hold at least one byte.
void flipLastByte(const std::string& path) {
  std::string bytes = TempFolder::read(path);
  bytes.back() ^= 1;
  TempFolder::write(path, bytes);
}

// Six changes to a sealed folder. VerifierFromAnotherFolder brings in a verifier sealed under the
// same password "master" with another folder's key. OldFormatFilePlanted adds a plain group file.
const Tampering tamperings[] = {
    {"VerifierFlipped", [](const std::string& d, const std::string&) { flipLastByte(d + "bsFsSs.qvs"); }, "bsFsSs.qvs"},
    {"KeyFileFlipped", [](const std::string& d, const std::string&) { flipLastByte(d + "quorvel.key"); }, "quorvel.key"},
    {"KeyFileMissing", [](const std::string& d, const std::string&) { std::filesystem::remove(d + "quorvel.key"); },
     "quorvel.key"},
    {"VerifierTruncated",
     [](const std::string& d, const std::string&) { std::filesystem::resize_file(d + "bsFsSs.qvs", 40); }, "bsFsSs.qvs"},
    {"VerifierFromAnotherFolder",
     [](const std::string& d, const std::string& other) {
       std::filesystem::copy_file(other + "bsFsSs.qvs", d + "bsFsSs.qvs",
                                  std::filesystem::copy_options::overwrite_existing);
     },
     "bsFsSs.qvs"},
    {"OldFormatFilePlanted", [](const std::string& d, const std::string&) { TempFolder::write(d + "data9.db", "[x]\r\n"); },
     "data9.db"},
};

class SealedFolderTampering : public SealedFolder, public ::testing::WithParamInterface<Tampering> {};

TEST_P(SealedFolderTampering, IsRefusedNamingTheFileWithNothingWritten) {
  // The other folder lives in its own temp folder, in a scope of its own, so it is closed before
  // this folder is sealed and tampered with.
  TempFolder otherTemp;
  {
    const std::string other = otherTemp.path() + "/data/";
    store::DataFolder folder(other);
    folder.setSealCosts(cheapCost, cheapCost);
    ASSERT_TRUE(folder.open(store::FolderAccess::Write));
    ASSERT_TRUE(folder.setFirstPassword("master"));
    ASSERT_TRUE(store::sealFolder(folder, "master"));
  }
  seal();
  GetParam().tamper(data, otherTemp.path() + "/data/");
  const Files tampered = files();
  Outcome unlocked;
  auto folder = session(unlocked);
  EXPECT_EQ(unlocked.error, store::sealDamagedError);
  EXPECT_NE(unlocked.what.find(GetParam().named), std::string::npos) << unlocked.what;
  // files() still equals the tampered state, so the refused unlock wrote nothing and repaired
  // nothing.
  EXPECT_EQ(files(), tampered);
}

TEST_F(SealedFolder, GroupFilesSwappedOrFlippedAreRefusedWhenRead) {
  seal();
  // Swaps data1.qvs and data2.qvs, then flips data3.qvs. Unlocking still succeeds, so group files
  // are only checked when read.
  std::filesystem::rename(data + "data1.qvs", data + "swap");
  std::filesystem::rename(data + "data2.qvs", data + "data1.qvs");
  std::filesystem::rename(data + "swap", data + "data2.qvs");
  flipLastByte(data + "data3.qvs");
  Outcome unlocked;
  auto folder = session(unlocked);
  ASSERT_TRUE(unlocked) << unlocked.what;
  for (int group = 1; group <= 3; ++group) {
    profile::ProfileReading reading;
    // Read under the plain .db name. The refusal names the matching .qvs file, and a group file
    // opens only under its own number.
    const Outcome read = profile::readProfile(data + "data" + std::to_string(group) + ".db", reading);
    EXPECT_EQ(read.error, store::sealDamagedError) << group << read.what;
    EXPECT_NE(read.what.find("data" + std::to_string(group) + ".qvs"), std::string::npos) << read.what;
  }
}

// A new password with a group file that does not open would leave that file under a key nothing
// opens any more: the change is refused, naming the file, and writes nothing.
TEST_F(SealedFolder, ANewPasswordIsRefusedWhileAGroupFileDoesNotOpen) {
  seal();
  // The change must be refused before any file is resealed, so files() stays equal to the tampered
  // state.
  flipLastByte(data + "data2.qvs");
  const Files tampered = files();
  Outcome unlocked;
  auto folder = session(unlocked);
  ASSERT_TRUE(unlocked) << unlocked.what;
  const Outcome changed = store::changePassword(folder->vault(), folder->store(), "renewed");
  EXPECT_EQ(changed.error, store::sealDamagedError);
  EXPECT_NE(changed.what.find("data2.qvs"), std::string::npos) << changed.what;
  EXPECT_EQ(files(), tampered);
}

TEST_F(SealedFolder, TheGroupNamesReadAsBeforeOrNameTheFirstGroupFileThatDoesNotOpen) {
  seal();
  const Files sealed = files();
  // `named` is the first flipped file in group order: {data2, data3} names data2.qvs and {data1,
  // data3} names data1.qvs.
  const struct {
    std::vector<const char*> flipped;
    const char* named;  // nullptr: every name reads
  } cases[] = {
      {{}, nullptr},
      {{"data3.qvs"}, "data3.qvs"},
      {{"data2.qvs", "data3.qvs"}, "data2.qvs"},
      {{"data1.qvs", "data3.qvs"}, "data1.qvs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named == nullptr ? "none flipped" : c.named);
    // Every file gets its sealed bytes back before each case, so flips from earlier cases do not
    // pile up.
    for (const auto& [name, bytes] : sealed) {
      TempFolder::write(data + name, bytes);
    }
    for (const char* name : c.flipped) {
      flipLastByte(data + name);
    }
    Outcome unlocked;
    auto folder = session(unlocked);
    ASSERT_TRUE(unlocked) << unlocked.what;
    // Starts non-empty, to check that readGroupNames replaces the list on success and leaves it
    // empty on failure.
    std::vector<Text> names = {"left over"};
    const Outcome read = store::readGroupNames(folder->store(), names);
    if (c.named == nullptr) {
      EXPECT_TRUE(read) << read.what;
      EXPECT_EQ(names, (std::vector<Text>{layout[0][0], layout[1][0], layout[2][0]}));
    } else {
      EXPECT_EQ(read.error, store::sealDamagedError);
      EXPECT_EQ(read.what, "open " + data + c.named + " (damaged or altered)");
      EXPECT_TRUE(names.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SealedFolderTampering, ::testing::ValuesIn(tamperings),
                         [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

TEST_F(SealedFolder, NoFileOfASealedFolderHoldsARecordsText) {
  seal();
  // Looks for the verifier's text, the "secret-" prefix of every password, the "example.com" of
  // every email, and each group and account name both as stored and as UTF-8. quorvel.key is
  // searched too.
  std::vector<std::string> texts = {std::string(vault::verifierText), "secret-", "example.com"};
  for (const auto& group : layout) {
    for (const std::string& text : group) {
      texts.push_back(text);
      texts.push_back(platform::toUtf8(text));
    }
  }
  for (const auto& [name, bytes] : files()) {
    for (const std::string& text : texts) {
      EXPECT_EQ(bytes.find(text), std::string::npos) << name << " holds " << text;
    }
  }
}

}  // namespace
