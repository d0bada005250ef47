// The file-system services on the disk: folders, listing a folder, renaming that never replaces, and
// the executable's folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/executable_folder.h"
#include "platform/file_system.h"
#include "temp_folder.h"

namespace {

// The umask is cleared around the call, so the 0700 checked here comes from createDirectory itself
// and not from masking. A second call fails with EEXIST and names "create " and the path, and a
// missing parent is not created.
TEST(Folders, CreatedPrivateAndOnlyOnce) {
  TempFolder folder;
  const std::string data = folder.file("data");
  const mode_t previous = umask(0);
  const Outcome created = platform::createDirectory(data);
  umask(previous);
  ASSERT_TRUE(created);
  struct stat status {};
  ASSERT_EQ(stat(data.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  const Outcome again = platform::createDirectory(data);
  EXPECT_FALSE(again);
  EXPECT_EQ(again.error, EEXIST);
  EXPECT_EQ(again.what, "create " + data);
  EXPECT_FALSE(platform::createDirectory(folder.file("missing/data")));
}

// A dangling symlink and a hidden file are listed but the subfolder is not; the order is not
// fixed, hence the sort. A failed listing leaves the vector empty, even though it held three names
// before.
TEST(FilesIn, ListsEverythingButFolders) {
  TempFolder folder;
  TempFolder::write(folder.file("a"), "");
  TempFolder::write(folder.file(".hidden"), "");
  ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("nowhere", folder.file("link").c_str()), 0);
  std::vector<std::string> names;
  ASSERT_TRUE(platform::filesIn(folder.path(), names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a", "link"}));
  const Outcome missing = platform::filesIn(folder.file("missing"), names);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.what, "list " + folder.file("missing"));
  EXPECT_TRUE(names.empty());
}

// The refusal leaves "to" as it was and names it in what; a free name takes the file.
TEST(RenameWithoutReplacing, NeverReplacesAnEntry) {
  TempFolder folder;
  TempFolder::write(folder.file("from"), "from");
  TempFolder::write(folder.file("to"), "to");
  const Outcome refused = platform::renameWithoutReplacing(folder.file("from"), folder.file("to"));
  EXPECT_EQ(refused.error, EEXIST);
  EXPECT_NE(refused.what.find(folder.file("to")), std::string::npos) << refused.what;
  EXPECT_EQ(TempFolder::read(folder.file("to")), "to");
  EXPECT_TRUE(platform::renameWithoutReplacing(folder.file("from"), folder.file("new")));
  EXPECT_EQ(TempFolder::read(folder.file("new")), "from");
}

// The folder has no trailing slash, and joined with the program's short name it reaches the same
// file that /proc/self/exe links to.
TEST(ExecutableFolder, IsTheExecutablesFolder) {
  Text run;
  ASSERT_TRUE(platform::executableFolder(run));
  ASSERT_FALSE(run.empty());
  EXPECT_NE(run.back(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(run + "/" + program_invocation_short_name,
                                          std::filesystem::read_symlink("/proc/self/exe")));
}

}  // namespace
