// Groups as numbered files of the data folder: counting, naming, adding, renaming, and deleting with
// the renumbering of the files after the deleted one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "committed_writes.h"
#include "platform/file_system.h"
#include "profile/file_operations.h"
#include "store/account_commands.h"
#include "store/group_files.h"
#include "store_fixture.h"
#include "temp_folder.h"

namespace {

TEST(CountGroupFiles, CountsFilesNamedDataStarDotDb) {
  TempFolder folder;
  for (const char* name : {"data1.db", "data.db", "data12x.db", "Data3.db", "xdata4.db", "data5.dbx", "data6.db.tmp",
                           ".quorvel-1-1.tmp", "data7"}) {
    TempFolder::write(folder.file(name), "");
  }
  // A directory whose name fits the pattern is made here, so the count of 4 shows that directories
  // are skipped even when the name matches.
  ASSERT_EQ(mkdir(folder.file("data2.db").c_str(), 0700), 0);
  // The link's target is relative to the folder and names data1.db. Because the link is counted,
  // links to files are not skipped the way the directory is.
  ASSERT_EQ(symlink("data1.db", folder.file("data8.db").c_str()), 0);
  // data1.db, data.db, data12x.db and the link data8.db; not the folder data2.db.
  const struct {
    std::string directory;
    int count;
  } cases[] = {{folder.path(), 4}, {folder.path() + "/", 4}, {folder.file("missing"), 0}};
  for (const auto& c : cases) {
    int count = -1;
    EXPECT_TRUE(store::countGroupFiles(c.directory, count)) << c.directory;
    EXPECT_EQ(count, c.count) << c.directory;
  }
  // A data folder that cannot be listed is no empty one.
  int count = -1;
  // Listing through a regular file fails. The Outcome carries ENOTDIR and the description "list
  // <path>", and the count is reset from -1 to 0 rather than left as it was.
  const Outcome throughAFile = store::countGroupFiles(folder.file("data1.db"), count);
  EXPECT_EQ(throughAFile.error, ENOTDIR);
  EXPECT_EQ(throughAFile.what, "list " + folder.file("data1.db"));
  EXPECT_EQ(count, 0);
}

TEST(Folders, CurrentFolderServesRelativePaths) {
  TempFolder folder;
  const auto previous = std::filesystem::current_path();
  // The process working directory is changed, so the relative name and the empty folder string
  // passed to countGroupFiles are both resolved against the temporary folder.
  ASSERT_TRUE(platform::setCurrentDirectory(folder.path()));
  TempFolder::write(folder.file("data1.db"), "");
  EXPECT_TRUE(profile::exists("data1.db"));
  int count = 0;
  EXPECT_TRUE(store::countGroupFiles("", count));
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(platform::setCurrentDirectory(folder.file("missing")));
  // The previous working directory is put back so that later tests in the same process see the one
  // they started with.
  std::filesystem::current_path(previous);
}

class GroupFiles : public StoreFixture {
 protected:
  // Each name is added in its own committed write, so the groups get files 1, 2 and onward in the
  // order given.
  void addGroups(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      committed(store, [&] { store.addGroup(name); });
    }
  }
  // Names are read from 1 up to the count. Because reading a name selects that group, the store is
  // left on the last group afterwards, and the later checks of groupFile() rely on that.
  std::vector<std::string> groupNames() {
    std::vector<std::string> names;
    const int count = store.groupCount();
    for (int n = 1; n <= count; ++n) {
      names.push_back(store.groupName(n));
    }
    return names;
  }
};

TEST_F(GroupFiles, EmptyOrMissingDataFolderHasNoGroups) {
  EXPECT_EQ(store.groupCount(), 0);
  // The trailing separator matters because file names are joined to the folder with no separator
  // of their own, as data + "data0.db" shows below.
  AccountStore elsewhere(folder.path() + "/no such folder/", vault);
  EXPECT_EQ(elsewhere.groupCount(), 0);
}

TEST_F(GroupFiles, AddingAGroupCreatesItsFileWithOnlyItsName) {
  committed(store, [&] { store.addGroup("x"); });
  // The new file holds only an [info] section with the name, with CRLF line ends. Adding also
  // selects the new group: the current file is number 1 and it has no accounts.
  EXPECT_EQ(TempFolder::read(groupFile(1)), "[info]\r\nname=x\r\n");
  EXPECT_EQ(store.groupCount(), 1);
  EXPECT_EQ(store.groupFile(), groupFile(1));
  EXPECT_EQ(store.accountCount(), 0);

  const std::string gbkName = "\xb9\xa4\xd7\xf7";  // 工作
  // The name's bytes are stored and read back exactly as given, with no conversion of encoding.
  committed(store, [&] { store.addGroup(gbkName); });
  EXPECT_EQ(store.groupCount(), 2);
  EXPECT_EQ(store.groupName(2), gbkName);
  EXPECT_EQ(store.groupName(1), "x");
}

TEST_F(GroupFiles, RenamingWritesTheCurrentGroupOnly) {
  addGroups({"a", "b"});
  store.selectGroup(1);
  // Only group 1, the selected one, is rewritten; group 2 keeps its name.
  committed(store, [&] { store.renameGroup("renamed"); });
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"renamed", "b"}));
  EXPECT_EQ(store.groupFile(), groupFile(2));  // reading names selects
}

TEST_F(GroupFiles, RenamingBeforeAnyGroupIsSelectedWritesNothing) {
  // With nothing selected, renaming, setting the account count and adding an account all write
  // nothing, so no file appears in the data folder.
  committed(store, [&] { store.renameGroup("x"); });
  committed(store, [&] { store.setAccountCount(3); });
  committed(store, [&] { store.addAccount("a", "b", "c", "d", "e"); });
  EXPECT_TRUE(std::filesystem::is_empty(data));
}

TEST_F(GroupFiles, ReadingANameSelectsThatGroup) {
  addGroups({"a", "b"});
  store.selectGroup(2);
  committed(store, [&] { store.setAccountCount(7); });
  // Reading group 1's name switches the store to group 1, which has no accounts. Reading group 2
  // switches back to the 7 set earlier.
  store.groupName(1);
  EXPECT_EQ(store.accountCount(), 0);
  store.groupName(2);
  EXPECT_EQ(store.accountCount(), 7);
}

TEST_F(GroupFiles, SelectingGroupZeroNamesData0) {
  // Number 0 is accepted for selection and maps to data0.db even though it lies outside 1..count.
  // Reading it gives an empty name and no accounts, and it does not create the file.
  store.selectGroup(0);
  EXPECT_EQ(store.groupFile(), data + "data0.db");
  EXPECT_EQ(store.groupName(0), "");
  EXPECT_EQ(store.accountCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(data + "data0.db"));
  // Renaming while group 0 is selected does write data0.db, which then fits the pattern and raises
  // the count to 1.
  committed(store, [&] { store.renameGroup("zero"); });
  EXPECT_EQ(store.groupCount(), 1);
}

TEST_F(GroupFiles, OnlyFilesMatchingTheGroupPatternCount) {
  addGroups({"a", "b"});
  // A directory with a matching name, a file outside the pattern and a backup with an extra suffix
  // all leave the count at 2.
  std::filesystem::create_directory(data + "data5.db");
  TempFolder::write(data + "bsFsSs.EDU", "");
  TempFolder::write(data + "data1.db.bak", "");
  EXPECT_EQ(store.groupCount(), 2);

  // A stray file that matches raises the count; the highest number then has no file of its own.
  TempFolder::write(data + "database.db", "[info]\r\nname=stray\r\n");
  EXPECT_EQ(store.groupCount(), 3);
  EXPECT_EQ(store.groupName(3), "");
  EXPECT_EQ(store.accountCount(), 0);
}

TEST_F(GroupFiles, DeletingAMiddleGroupRenumbersTheFilesAfterIt) {
  addGroups({"g1", "g2", "g3", "g4"});
  store.selectGroup(3);
  addAccounts({"in g3"});

  // Deleting group 2 removes data2.db and moves data3 to data2 and data4 to data3, so the count
  // drops from 4 to 3.
  committed(store, [&] { store.deleteGroup(2); });

  EXPECT_EQ(store.groupCount(), 3);
  EXPECT_FALSE(std::filesystem::exists(groupFile(4)));
  EXPECT_EQ(store.groupFile(), groupFile(3));  // the last file moved
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"g1", "g3", "g4"}));
  store.selectGroup(2);
  // The account added while g3 was current is now found under number 2, which shows the records
  // moved together with the file.
  EXPECT_EQ(accountNames(), (std::vector<std::string>{"in g3"}));
}

TEST_F(GroupFiles, DeletingTheFirstAndTheLastGroup) {
  addGroups({"g1", "g2", "g3"});
  committed(store, [&] { store.deleteGroup(3); });
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"g1", "g2"}));
  committed(store, [&] { store.deleteGroup(2); });
  EXPECT_EQ(store.groupFile(), groupFile(2));  // nothing renamed: the deleted group stays current
  committed(store, [&] { store.deleteGroup(1); });
  EXPECT_EQ(store.groupCount(), 0);
  // After every group is deleted the folder holds no file at all, including no leftover temporary
  // file.
  EXPECT_TRUE(std::filesystem::is_empty(data));

  addGroups({"g1", "g2", "g3"});
  // Deleting the first group shifts each later file down by one.
  committed(store, [&] { store.deleteGroup(1); });
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"g2", "g3"}));
}

TEST_F(GroupFiles, DeletingANumberOutsideTheGroupsDoesNothing) {
  addGroups({"g1", "g2"});
  store.selectGroup(1);
  // Zero, negative numbers, numbers past the count and both int extremes are each ignored. No file
  // changes and group 1 stays selected.
  for (int n : {0, -1, 3, 4, INT_MIN, INT_MAX}) {
    committed(store, [&] { store.deleteGroup(n); });
    EXPECT_EQ(store.groupFile(), groupFile(1)) << n;
  }
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"g1", "g2"}));
}

TEST_F(GroupFiles, DeletingAroundAHoleInTheNumbering) {
  // data2.db missing while data3.db exists: group 2 reads empty and data3.db is counted.
  addGroups({"g1", "g2", "g3"});
  // With data1 and data3 left, only two files match, so the count is 2. Group 2 then reads as an
  // empty name, and g3 sits beyond the count.
  std::filesystem::remove(groupFile(2));
  EXPECT_EQ(store.groupCount(), 2);
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"g1", ""}));
  // The cursor's deletion runs inside a command's transaction, where the missing file fails the whole
  // change: nothing is deleted or renamed, and data3.db, beyond the count, is never moved.
  for (const int n : {2, 1}) {
    SCOPED_TRACE(n);
    // Deleting group 2 would remove data2.db, and deleting group 1 would rename it. Both fail with
    // ENOENT, and the checks below show that no file was touched.
    EXPECT_EQ(store::deleteGroup(store, n).error, ENOENT);
    EXPECT_EQ(TempFolder::read(groupFile(3)), "[info]\r\nname=g3\r\n");
    EXPECT_EQ(TempFolder::read(groupFile(1)), "[info]\r\nname=g1\r\n");
    EXPECT_EQ(store.groupCount(), 2);
  }
}

TEST_F(GroupFiles, CopyIsIndependent) {
  addGroups({"g1", "g2"});
  store.selectGroup(1);
  store.setCurrentAccount(4);
  // The copy keeps the selected group, the current account and the data folder as they were when
  // it was made. Later selections on the original do not reach it.
  AccountStore copy(store);
  store.selectGroup(2);
  store.setCurrentAccount(5);
  EXPECT_EQ(copy.groupFile(), groupFile(1));
  EXPECT_EQ(copy.currentAccount(), 4);
  EXPECT_EQ(copy.dataDirectory(), data);
}

// A blank name would leave a row nobody can read or choose: the command refuses it and writes nothing.
TEST_F(GroupFiles, RenamingToABlankNameIsRefused) {
  addGroups({"one"});
  // Empty names, ASCII blanks and the \xA1\xA1 pair, alone or padded, each fail with EINVAL. The
  // file is byte-identical after every attempt.
  for (const std::string blank : {"", " ", "\t \t", "\xA1\xA1", " \xA1\xA1 "}) {
    const std::string before = TempFolder::read(groupFile(1));
    const Outcome renamed = store::renameGroup(store, 1, blank);
    EXPECT_EQ(renamed.error, EINVAL) << '"' << blank << '"';
    EXPECT_EQ(TempFolder::read(groupFile(1)), before);
  }
  // Blanks around other characters are kept: " x " is stored as it is, not trimmed.
  EXPECT_TRUE(store::renameGroup(store, 1, " x "));
  EXPECT_EQ(store.readGroupName(1), " x ");
  // A group number past the count is refused with ENOENT.
  EXPECT_EQ(store::renameGroup(store, 2, "two").error, ENOENT) << "no such group";
}

}  // namespace
