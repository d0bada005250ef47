// The file operations that look through an open transaction, used outside one: existence, deletion
// with its error, and renaming that never replaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"
#include "profile/file_operations.h"
#include "temp_folder.h"

namespace {

// renameNoReplace refuses an existing target with EEXIST, names the target in its message, and
// leaves both files' content unchanged. A free target is taken, and a missing source gives ENOENT.
TEST(RenameNoReplace, MovesAFileButNeverReplacesOne) {
  TempFolder folder;
  TempFolder::write(folder.file("data3.db"), "three");
  TempFolder::write(folder.file("data2.db"), "two");
  const Outcome refused = profile::renameNoReplace(folder.file("data3.db"), folder.file("data2.db"));
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error, EEXIST);
  EXPECT_NE(refused.what.find(folder.file("data2.db")), std::string::npos) << refused.what;
  EXPECT_EQ(TempFolder::read(folder.file("data2.db")), "two");
  EXPECT_EQ(TempFolder::read(folder.file("data3.db")), "three");

  EXPECT_TRUE(profile::renameNoReplace(folder.file("data3.db"), folder.file("data4.db")));
  EXPECT_FALSE(profile::exists(folder.file("data3.db")));
  EXPECT_EQ(TempFolder::read(folder.file("data4.db")), "three");
  EXPECT_EQ(profile::renameNoReplace(folder.file("data3.db"), folder.file("data5.db")).error, ENOENT);
}

// A dangling link still counts, so existence is judged on the entry itself, not on what it points
// to. The empty path counts as absent.
TEST(Exists, AnyKindOfEntryCounts) {
  TempFolder folder;
  TempFolder::write(folder.file("file"), "");
  ASSERT_EQ(symlink("nowhere", folder.file("dangling").c_str()), 0);
  EXPECT_TRUE(profile::exists(folder.file("file")));
  EXPECT_TRUE(profile::exists(folder.path()));
  EXPECT_TRUE(profile::exists(folder.file("dangling")));
  EXPECT_FALSE(profile::exists(folder.file("missing")));
  EXPECT_FALSE(profile::exists(""));
}

// deleteFile reports errno with the message "remove <path>". A second delete of the same file
// gives ENOENT.
TEST(DeleteFile, RemovesFilesAndReportsWhyItCannot) {
  TempFolder folder;
  TempFolder::write(folder.file("data1.db"), "x");
  EXPECT_TRUE(profile::deleteFile(folder.file("data1.db")));
  EXPECT_FALSE(profile::exists(folder.file("data1.db")));
  const Outcome gone = profile::deleteFile(folder.file("data1.db"));
  EXPECT_FALSE(gone);
  EXPECT_EQ(gone.error, ENOENT);
  EXPECT_EQ(gone.what, "remove " + folder.file("data1.db"));
  EXPECT_FALSE(platform::errorText(gone.error).empty());
  // A folder is not removed by deleteFile. Only the failure is checked here, not its error number.
  EXPECT_FALSE(profile::deleteFile(folder.path()));
  EXPECT_TRUE(profile::exists(folder.path()));
}

}  // namespace
