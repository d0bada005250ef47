// The file-system services: group counting, renaming that never replaces, folders, existence,
// deletion with its error, and the run directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/run_directory.h"
#include "temp_folder.h"

namespace {

TEST(CountGroupFiles, CountsFilesNamedDataStarDotDb) {
  TempFolder folder;
  for (const char* name : {"data1.db", "data.db", "data12x.db", "Data3.db", "xdata4.db", "data5.dbx", "data6.db.tmp",
                           ".quorvel-1-1.tmp", "data7"}) {
    TempFolder::write(folder.file(name), "");
  }
  ASSERT_EQ(mkdir(folder.file("data2.db").c_str(), 0700), 0);
  ASSERT_EQ(symlink("data1.db", folder.file("data8.db").c_str()), 0);
  // data1.db, data.db, data12x.db and the link data8.db; not the folder data2.db.
  EXPECT_EQ(platform::countGroupFiles(folder.path()), 4);
  EXPECT_EQ(platform::countGroupFiles(folder.path() + "/"), 4);
  EXPECT_EQ(platform::countGroupFiles(folder.file("missing")), 0);
}

TEST(RenameNoReplace, MovesAFileButNeverReplacesOne) {
  TempFolder folder;
  TempFolder::write(folder.file("data3.db"), "three");
  TempFolder::write(folder.file("data2.db"), "two");
  errno = 0;
  EXPECT_FALSE(platform::renameNoReplace(folder.file("data3.db"), folder.file("data2.db")));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(platform::lastError(), EEXIST);
  EXPECT_EQ(TempFolder::read(folder.file("data2.db")), "two");
  EXPECT_EQ(TempFolder::read(folder.file("data3.db")), "three");

  EXPECT_TRUE(platform::renameNoReplace(folder.file("data3.db"), folder.file("data4.db")));
  EXPECT_FALSE(platform::exists(folder.file("data3.db")));
  EXPECT_EQ(TempFolder::read(folder.file("data4.db")), "three");
  EXPECT_FALSE(platform::renameNoReplace(folder.file("data3.db"), folder.file("data5.db")));
  EXPECT_EQ(errno, ENOENT);
}

TEST(Folders, CreatedPrivateAndOnlyOnce) {
  TempFolder folder;
  const std::string data = folder.file("data");
  const mode_t previous = umask(0);
  const bool created = platform::createDirectory(data);
  umask(previous);
  ASSERT_TRUE(created);
  struct stat status {};
  ASSERT_EQ(stat(data.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_FALSE(platform::createDirectory(data));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(platform::createDirectory(folder.file("missing/data")));
}

TEST(Folders, CurrentFolderServesRelativePaths) {
  TempFolder folder;
  const auto previous = std::filesystem::current_path();
  ASSERT_TRUE(platform::setCurrentDirectory(folder.path()));
  TempFolder::write(folder.file("data1.db"), "");
  EXPECT_TRUE(platform::exists("data1.db"));
  EXPECT_EQ(platform::countGroupFiles(""), 1);
  EXPECT_FALSE(platform::setCurrentDirectory(folder.file("missing")));
  std::filesystem::current_path(previous);
}

TEST(Exists, AnyKindOfEntryCounts) {
  TempFolder folder;
  TempFolder::write(folder.file("file"), "");
  ASSERT_EQ(symlink("nowhere", folder.file("dangling").c_str()), 0);
  EXPECT_TRUE(platform::exists(folder.file("file")));
  EXPECT_TRUE(platform::exists(folder.path()));
  EXPECT_TRUE(platform::exists(folder.file("dangling")));
  EXPECT_FALSE(platform::exists(folder.file("missing")));
  EXPECT_FALSE(platform::exists(""));
}

TEST(DeleteFile, RemovesFilesAndReportsWhyItCannot) {
  TempFolder folder;
  TempFolder::write(folder.file("data1.db"), "x");
  EXPECT_TRUE(platform::deleteFile(folder.file("data1.db")));
  EXPECT_FALSE(platform::exists(folder.file("data1.db")));
  EXPECT_FALSE(platform::deleteFile(folder.file("data1.db")));
  EXPECT_EQ(platform::lastError(), ENOENT);
  EXPECT_EQ(platform::lastErrorText(), platform::errorText(ENOENT));
  EXPECT_FALSE(platform::lastErrorText().empty());
  EXPECT_FALSE(platform::deleteFile(folder.path()));
  EXPECT_TRUE(platform::exists(folder.path()));
}

TEST(RunDirectory, IsTheExecutablesFolder) {
  const Text run = platform::runDirectory();
  ASSERT_FALSE(run.empty());
  EXPECT_NE(run.back(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(run + "/" + program_invocation_short_name,
                                          std::filesystem::read_symlink("/proc/self/exe")));
  EXPECT_EQ(platform::dataDirectoryOf("/opt/q"), "/opt/q/data/");
  EXPECT_EQ(platform::verifierPathOf("/opt/q"), "/opt/q/data/bsFsSs.EDU");
  EXPECT_EQ(platform::layoutPathOf("/opt/q"), "/opt/q/config.ini");
}

}  // namespace
