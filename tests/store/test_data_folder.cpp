// The data-folder session: a folder made for its owner when missing, held against a second writer,
// read beside one, the process hardened before a secret comes in, and the master password proved,
// wiped and asked for only when the verifier needs one.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "store/data_folder.h"
#include <unistd.h>
#include "temp_folder.h"
#include "vault/password_vault.h"

namespace {

// Every test gets a fresh TempFolder, and the data folder sits three levels deep so that opening
// for writing must create the missing parents too.
class DataFolderTest : public ::testing::Test {
 protected:
  std::string dataFolder() const { return temp.file("deep/er/data"); }
  TempFolder temp;
};

TEST_F(DataFolderTest, AMissingFolderIsMadeForItsOwnerWhenWritingAndRefusedWhenReading) {
  store::DataFolder reader(dataFolder());
  // A missing folder is an ENOENT failure for a reader.
  EXPECT_EQ(reader.open(store::FolderAccess::Read).error, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dataFolder())) << "a reader creates nothing";

  store::DataFolder writer(dataFolder());
  ASSERT_TRUE(writer.open(store::FolderAccess::Write));
  struct stat status {};
  ASSERT_EQ(::stat(dataFolder().c_str(), &status), 0);
  // Only the permission bits are compared: the new folder must be open to its owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_TRUE(writer.isWritable());
  // A fresh folder has no verifier, so it asks for a first password rather than for an unlock.
  EXPECT_TRUE(writer.firstPasswordNeeded());
  EXPECT_FALSE(writer.passwordNeeded());
}

TEST_F(DataFolderTest, ASecondWriterIsRefusedAndAReaderGoesOnBeside) {
  store::DataFolder first(dataFolder());
  ASSERT_TRUE(first.open(store::FolderAccess::Write));
  store::DataFolder second(dataFolder());
  // The lock belongs to `first` for as long as it lives; a second writer gets EWOULDBLOCK, while a
  // reader is let in at 480.
  EXPECT_EQ(second.open(store::FolderAccess::Write).error, EWOULDBLOCK);
  store::DataFolder beside(dataFolder());
  ASSERT_TRUE(beside.open(store::FolderAccess::Read));
  EXPECT_FALSE(beside.isWritable());
}

TEST_F(DataFolderTest, OpeningHardensTheProcess) {
  store::DataFolder folder(dataFolder());
  ASSERT_TRUE(folder.open(store::FolderAccess::Write));
  // Opening turns off dumpability and sets the soft core limit to 0; both stay in effect for the
  // rest of the test process.
  EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  struct rlimit core {};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
  EXPECT_EQ(core.rlim_cur, 0U);
}

TEST_F(DataFolderTest, TheMasterPasswordIsProvedWipedAndAskedForOnlyWhenNeeded) {
  store::DataFolder folder(dataFolder());
  ASSERT_TRUE(folder.open(store::FolderAccess::Write));
  ASSERT_TRUE(folder.setFirstPassword("right"));
  // Once a verifier exists, setting a first password again fails with EEXIST.
  EXPECT_EQ(folder.setFirstPassword("again").error, EEXIST);
  EXPECT_TRUE(folder.passwordNeeded());
  EXPECT_FALSE(folder.openWithoutPassword());

  Text wrong = "wrong";
  EXPECT_FALSE(folder.unlock(wrong));
  // unlock empties the Text it is given on failure as well as on success.
  EXPECT_TRUE(wrong.empty()) << "a candidate is wiped, right or wrong";
  EXPECT_TRUE(folder.vault().masterPassword().empty());
  Text right = "right";
  EXPECT_TRUE(folder.unlock(right));
  EXPECT_TRUE(right.empty());
  EXPECT_EQ(folder.vault().masterPassword(), "right");
  // lock empties the vault's master password, as checked at 511.
  folder.lock();
  EXPECT_FALSE(folder.isUnlocked());
  EXPECT_TRUE(folder.vault().masterPassword().empty());
}

TEST_F(DataFolderTest, AVerifierUnderTheEmptyPasswordIsNeverAskedFor) {
  {
    store::DataFolder first(dataFolder());
    ASSERT_TRUE(first.open(store::FolderAccess::Write));
    // The verifier is written under the empty password; reopening, even only to read, then needs
    // no password at all.
    ASSERT_TRUE(first.setFirstPassword(Text()));
  }
  store::DataFolder folder(dataFolder());
  ASSERT_TRUE(folder.open(store::FolderAccess::Read));
  EXPECT_FALSE(folder.firstPasswordNeeded());
  EXPECT_FALSE(folder.passwordNeeded());
  EXPECT_TRUE(folder.openWithoutPassword());
}

TEST_F(DataFolderTest, AFolderOthersCouldHaveFilledIsRefusedAndTheUsersOwnFilesAreNarrowed) {
  {
    store::DataFolder first(dataFolder());
    ASSERT_TRUE(first.open(store::FolderAccess::Write));
    ASSERT_TRUE(first.setFirstPassword(Text()));
  }
  // A group file readable by everyone; opening narrows it to 0600 before the folder is used.
  const std::string group = dataFolder() + "/data1.db";
  TempFolder::write(group, "[info]\r\nname=Mail\r\n");
  ::chmod(group.c_str(), 0666);
  {
    store::DataFolder folder(dataFolder());
    ASSERT_TRUE(folder.open(store::FolderAccess::Read));
    EXPECT_EQ(std::filesystem::status(group).permissions(), std::filesystem::perms(0600));
  }
  ::chmod(dataFolder().c_str(), 0777);
  // With the folder made 0777 before this loop, both kinds of access are refused with EPERM, the
  // message names the folder, and nothing is writable. The mode is set back to 0700 after the
  // loop.
  for (const store::FolderAccess access : {store::FolderAccess::Read, store::FolderAccess::Write}) {
    store::DataFolder folder(dataFolder());
    const Outcome refused = folder.open(access);
    EXPECT_EQ(refused.error, EPERM);
    EXPECT_NE(refused.what.find(dataFolder()), std::string::npos) << refused.what;
    EXPECT_FALSE(folder.isWritable());
  }
  ::chmod(dataFolder().c_str(), 0700);
  // Only root can chown; elsewhere this part is skipped. The refusal must name the foreign file.
  if (::geteuid() == 0) {
    // Only root can give a file away: another user's file in the folder refuses it.
    ASSERT_EQ(::chown(group.c_str(), 65534, 65534), 0);
    store::DataFolder folder(dataFolder());
    const Outcome refused = folder.open(store::FolderAccess::Read);
    EXPECT_EQ(refused.error, EPERM);
    EXPECT_NE(refused.what.find("data1.db"), std::string::npos) << refused.what;
  }
}

TEST_F(DataFolderTest, RecordsWithoutAVerifierAreNotAFirstRunAndAreNotWrittenTo) {
  std::filesystem::create_directories(dataFolder());
  const std::string group = dataFolder() + "/data1.db";
  TempFolder::write(group, "[info]\r\nname=Mail\r\nn=1\r\n[1]\r\nname=x\r\n");
  store::DataFolder writer(dataFolder());
  const Outcome refused = writer.open(store::FolderAccess::Write);
  // Records without a verifier are not a first run: writing is refused with ENOENT, naming the
  // verifier file.
  EXPECT_EQ(refused.error, ENOENT);
  EXPECT_NE(refused.what.find("bsFsSs.EDU"), std::string::npos) << refused.what;
  EXPECT_FALSE(writer.isWritable());
  store::DataFolder reader(dataFolder());
  EXPECT_TRUE(reader.open(store::FolderAccess::Read)) << "what is there can still be read";
}

}  // namespace
