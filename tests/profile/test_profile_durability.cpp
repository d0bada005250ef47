// Profile writes are atomic, durable and private: the new bytes are synced before they replace the
// old file, a failure leaves the old file and says why, and the parse cache never hides a change made
// by someone else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "failing_operations.h"
#include "folder_snapshot.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "sync_log.h"
#include "temp_folder.h"

namespace {

// Each test gets a fresh temporary folder and the path of data1.db inside it; the file exists only
// once the test writes it.
class ProfileDurability : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder.file("data1.db");

  // Counts every entry in the folder, files and subfolders alike, so a temporary file left behind
  // by a write shows up as a second entry beside the data file.
  int entryCount() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ++count;
    }
    return count;
  }
};

// These are set only in the forked child, before the hook is installed; stopOccurrence counts
// down, so with an occurrence of 2 the first matching operation passes and the second one ends the
// process.
const char* stopAt = nullptr;
int stopOccurrence = 1;
// Called with the name of each file operation before it runs; _exit(0) ends the child at once,
// without destructors or buffered output, as a crash would, and the zero status tells the parent
// that the operation was reached.
int stopBefore(const char* operation) {
  if (std::strcmp(operation, stopAt) == 0 && --stopOccurrence == 0) {
    _exit(0);
  }
  return 0;
}

// Runs a write in a child process that dies just before the `occurrence`-th file operation
// `operation`.
void writeDyingBefore(const char* operation, const std::string& path, const std::string& value, int occurrence = 1) {
  // The dying write runs in a child so that only the child is lost, and the parent can then
  // inspect what the disk holds.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    stopAt = operation;
    stopOccurrence = occurrence;
    platform::setFileOperationHook(stopBefore);
    EXPECT_TRUE(profile::writeValue(path, "s", "k", value));
    // Reached only when the write completed without ever making the awaited operation; exit status
    // 1 makes the parent's check fail with its message.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write never reached " << operation;
}

TEST_F(ProfileDurability, FilesAreCreatedForTheOwnerOnly) {
  // With umask cleared, the mode bits seen afterwards are exactly those the engine requests; the
  // second write checks that a file replacing the first one is also created 0600.
  const mode_t previous = umask(0);
  ASSERT_TRUE(profile::writeValue(path, "s", "k", "v"));
  ASSERT_TRUE(profile::writeValue(path, "s", "k", "w"));
  umask(previous);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(ProfileDurability, WriteInterruptedBeforeItsRenameLeavesTheOldFileWhole) {
  const std::string old = "[s]\r\nk=old\r\n";
  TempFolder::write(path, old);
  // Dying before any of these steps happens before the rename, so the old file must still be in
  // place, readable and unchanged.
  for (const char* operation : {"write", "sync", "rename"}) {
    writeDyingBefore(operation, path, std::string(100000, 'n'));
    EXPECT_EQ(TempFolder::read(path), old) << operation;
    EXPECT_EQ(profile::readValue(path, "s", "k"), "old") << operation;
    EXPECT_EQ(groupFilesIn(folder.path()), 1) << operation;
  }
  // After the crashes, recovery has to leave the folder holding only the data file, with its old
  // content.
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(entryCount(), 1);
  EXPECT_EQ(TempFolder::read(path), old);
}

TEST_F(ProfileDurability, WriteInterruptedAfterItsRenameHoldsTheNewFile) {
  TempFolder::write(path, "[s]\r\nk=old\r\n");
  // The first sync is the temporary file's, the second the folder's after the rename.
  writeDyingBefore("sync", path, "new", 2);
  // The child died after the rename but before the folder sync, so the new value is already in
  // place and no temporary file remains.
  EXPECT_EQ(profile::readValue(path, "s", "k"), "new");
  EXPECT_EQ(entryCount(), 1);
}

TEST_F(ProfileDurability, NewBytesAreSyncedUnderTheTemporaryNameBeforeTheyTakeTheOldFilesPlace) {
  TempFolder::write(path, "[s]\r\nk=old\r\n");
  SyncLog syncs;
  ASSERT_TRUE(profile::writeValue(path, "s", "k", "new"));

  // firstSyncOf gives an index into entries(), or a negative value when the path was never synced;
  // the name recorded in that entry is the name the file had when it was synced.
  const int file = syncs.firstSyncOf(path);
  ASSERT_GE(file, 0) << "the file now holding the new bytes was never synced";
  const std::string syncedAs = std::filesystem::path(syncs.entries()[file].path).filename().string();
  EXPECT_NE(syncedAs, "data1.db") << "synced only once it had replaced the old file";
  EXPECT_TRUE(syncedAs.ends_with(".tmp")) << syncedAs;
  // The folder's sync has to come after the file's, so the rename is made durable only once the
  // content it points to is durable.
  EXPECT_GT(syncs.firstSyncOf(folder.path()), file) << "the rename is made durable by a sync of the folder";
}

TEST_F(ProfileDurability, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const std::string old = "[s]\r\nk=old\r\n";
  TempFolder::write(path, old);
  const struct {
    const char* operation;
    int error;
  } cases[] = {{"write", ENOSPC}, {"sync", EIO}, {"rename", EACCES}};
  // Each case makes one operation fail with the given errno; failed() == 1 confirms the failure
  // was injected exactly once, so the checks below test a real failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::strerror(c.error));
    Outcome written;
    {
      FailingOperations failing(c.error, c.operation);
      written = profile::writeValue(path, "s", "k", std::string(5000, 'x'));
      EXPECT_EQ(failing.failed(), 1);
    }
    EXPECT_FALSE(written);
    // The errno comes back unchanged (for example ENOSPC from the write), and the message names
    // the target file.
    EXPECT_EQ(written.error, c.error);
    EXPECT_NE(written.what.find(path), std::string::npos) << written.what;
    EXPECT_FALSE(platform::errorText(written.error).empty());
    EXPECT_EQ(TempFolder::read(path), old);
    EXPECT_EQ(profile::readValue(path, "s", "k"), "old");
    EXPECT_EQ(entryCount(), 1) << "the temporary file is gone";
  }
}

// A folder standing at the target path makes the write fail, and the count of 1 shows no temporary
// file was left beside it.
TEST_F(ProfileDurability, WriteOverAFolderFails) {
  ASSERT_TRUE(platform::createDirectory(path));
  EXPECT_FALSE(profile::writeValue(path, "s", "k", "v"));
  EXPECT_EQ(entryCount(), 1);
}

// Both contents are 12 bytes long and the modification time is put back, so only the change time,
// which the write and utimensat both update, differs from the cached state.
TEST_F(ProfileDurability, CacheSeesAChangeInPlaceOfTheSameSize) {
  TempFolder::write(path, "[s]\r\nk=aaa\r\n");
  ASSERT_EQ(profile::readValue(path, "s", "k"), "aaa");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  TempFolder::write(path, "[s]\r\nk=bbb\r\n");
  // Even with the old modification time put back, the change time gives the change away.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(profile::readValue(path, "s", "k"), "bbb");
}

// The rename puts a file with a new inode at the path, and unlink leaves no file; the last write
// produces only j=fresh, so the cached k from the removed file is not carried into the new one.
TEST_F(ProfileDurability, CacheSeesAFileReplacedOrRemoved) {
  ASSERT_TRUE(profile::writeValue(path, "s", "k", "ours"));
  ASSERT_EQ(profile::readValue(path, "s", "k"), "ours");
  const std::string other = folder.file("other");
  TempFolder::write(other, "[s]\r\nk=them\r\n");
  ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(profile::readValue(path, "s", "k"), "them");
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_EQ(profile::readValue(path, "s", "k"), "");
  ASSERT_TRUE(profile::writeValue(path, "s", "j", "fresh"));
  EXPECT_EQ(TempFolder::read(path), "[s]\r\nj=fresh\r\n");
}

// The write has to parse the hand-edited file rather than reuse the parse of its own earlier
// write, so [t] survives and j=2 goes at the end of [s], ahead of [t].
TEST_F(ProfileDurability, WriteAfterAnOutsideChangeKeepsThatChange) {
  ASSERT_TRUE(profile::writeValue(path, "s", "k", "1"));
  TempFolder::write(path, "[s]\r\nk=1\r\n[t]\r\nx=outside\r\n");
  ASSERT_TRUE(profile::writeValue(path, "s", "j", "2"));
  EXPECT_EQ(TempFolder::read(path), "[s]\r\nk=1\r\nj=2\r\n[t]\r\nx=outside\r\n");
}

}  // namespace
