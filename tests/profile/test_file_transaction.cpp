// File transactions: the view a command works in, commits that replace every touched file together,
// failures that leave the old state, and recovery of a commit a crash interrupted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "failing_operations.h"
#include "folder_snapshot.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "sync_log.h"
#include "temp_folder.h"

namespace {

// The last component of a folder's path.
std::string lastComponent(const std::string& path) {
  // For a path with no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // returned.
  return path.substr(path.find_last_of('/') + 1);
}

using profile::readValue;
using profile::writeValue;

// Gives each test its own folder. group(n) spells the path data<n>.db inside it.
class FileTransaction : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string group(int n) const { return folder.file("data" + std::to_string(n) + ".db"); }
  // Groups 1 to `count`, each named "g<N>"; the last one written by hand with LF and no final line end.
  void makeGroups(int count) {
    // The mixed layouts let tests check that a rewrite keeps a file's own line ends, its comment
    // and its missing final line end, while new files get CRLF.
    for (int n = 1; n < count; ++n) {
      TempFolder::write(group(n), "[info]\r\nname=g" + std::to_string(n) + "\r\n");
    }
    TempFolder::write(group(count), "; hand-made\n[info]\nname=g" + std::to_string(count));
  }
};

// Inside the transaction, reads, exists and group counts see the pending writes, including the new
// data2.db. The folder on disk stays exactly as before until commit.
TEST_F(FileTransaction, CommandSeesItsOwnWritesAndTheDiskOnlyItsCommit) {
  makeGroups(1);
  const FolderSnapshot before = snapshotOf(folder.path());
  {
    profile::FileTransaction transaction(folder.path());
    EXPECT_TRUE(profile::inFileTransaction());
    ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "renamed"));
    ASSERT_TRUE(profile::writeValue(group(2), "info", "name", "added"));
    EXPECT_EQ(profile::readValue(group(1), "info", "name"), "renamed");
    EXPECT_EQ(profile::readValue(group(2), "info", "name"), "added");
    EXPECT_TRUE(profile::exists(group(2)));
    EXPECT_EQ(groupFilesIn(folder.path()), 2);
    EXPECT_EQ(snapshotOf(folder.path()), before);
    ASSERT_TRUE(transaction.commit());
    EXPECT_FALSE(profile::inFileTransaction());
  }
  // data1.db keeps its comment, its LF line ends and its missing final line end, with only the
  // value changed. The new data2.db is written in CRLF form.
  const FolderSnapshot after = {{"data1.db", "; hand-made\n[info]\nname=renamed"},
                                {"data2.db", "[info]\r\nname=added\r\n"}};
  EXPECT_EQ(snapshotOf(folder.path()), after);
  EXPECT_EQ(profile::readValue(group(1), "info", "name"), "renamed");
}

// Leaving the scope without commit drops the value write, the section deletion, the file deletion
// and the new file, and ends the transaction.
TEST_F(FileTransaction, TransactionWithoutCommitLeavesEverythingAsItWas) {
  makeGroups(2);
  EXPECT_EQ(profile::readValue(group(1), "info", "name"), "g1");
  const FolderSnapshot before = snapshotOf(folder.path());
  {
    profile::FileTransaction transaction(folder.path());
    ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "changed"));
    ASSERT_TRUE(profile::deleteSection(group(2), "info"));
    ASSERT_TRUE(profile::deleteFile(group(2)));
    ASSERT_TRUE(profile::writeValue(group(3), "info", "name", "new"));
  }
  EXPECT_FALSE(profile::inFileTransaction());
  EXPECT_EQ(snapshotOf(folder.path()), before);
  EXPECT_EQ(profile::readValue(group(1), "info", "name"), "g1");
  EXPECT_EQ(profile::readValue(group(2), "info", "name"), "g2");
  EXPECT_EQ(groupFilesIn(folder.path()), 2);
}

// Deleting data2 and shifting data3 and data4 down by one must show inside the transaction at
// every step. It reaches disk only as the final three files.
TEST_F(FileTransaction, GroupRenumberingCommitsAsOne) {
  makeGroups(4);
  const FolderSnapshot before = snapshotOf(folder.path());
  // The trailing slash names the same folder, and the transaction must treat both spellings alike.
  profile::FileTransaction transaction(folder.path() + "/");
  ASSERT_TRUE(profile::deleteFile(group(2)));
  EXPECT_FALSE(profile::exists(group(2)));
  // A deleted file reads as an empty value, the same as a file that never existed.
  EXPECT_EQ(profile::readValue(group(2), "info", "name"), "");
  EXPECT_EQ(groupFilesIn(folder.path()), 3);
  ASSERT_TRUE(profile::renameNoReplace(group(3), group(2)));
  ASSERT_TRUE(profile::renameNoReplace(group(4), group(3)));
  EXPECT_EQ(groupFilesIn(folder.path()), 3);
  EXPECT_EQ(profile::readValue(group(3), "info", "name"), "g4");
  ASSERT_TRUE(transaction.commit());

  const FolderSnapshot after = {
      {"data1.db", before.at("data1.db")}, {"data2.db", before.at("data3.db")}, {"data3.db", before.at("data4.db")}};
  EXPECT_EQ(snapshotOf(folder.path()), after);
}

// A file that exists only in the view still blocks a rename onto it and keeps its content.
TEST_F(FileTransaction, RenameInsideRefusesATargetCreatedInside) {
  makeGroups(1);
  profile::FileTransaction transaction(folder.path());
  ASSERT_TRUE(profile::writeValue(group(2), "info", "name", "new"));
  const Outcome renamed = profile::renameNoReplace(group(1), group(2));
  EXPECT_FALSE(renamed);
  EXPECT_EQ(renamed.error, EEXIST);
  EXPECT_EQ(profile::readValue(group(2), "info", "name"), "new");
}

// Deleting and then writing again discards the old sections. The file holds only section "1", so
// the old info value reads empty, and it is committed in CRLF form without the old comment.
TEST_F(FileTransaction, FileDeletedAndWrittenAgainStartsEmpty) {
  makeGroups(1);
  {
    profile::FileTransaction transaction(folder.path());
    ASSERT_TRUE(profile::deleteFile(group(1)));
    ASSERT_TRUE(profile::writeValue(group(1), "1", "name", "fresh"));
    EXPECT_EQ(profile::readValue(group(1), "info", "name"), "");
    ASSERT_TRUE(transaction.commit());
  }
  EXPECT_EQ(TempFolder::read(group(1)), "[1]\r\nname=fresh\r\n");
}

// An inner transaction on the same folder joins the outer one. Its commit succeeds but writes
// nothing, and the inner write reaches disk only with the outer commit.
TEST_F(FileTransaction, InnerTransactionsJoinTheOuterOne) {
  makeGroups(2);
  const FolderSnapshot before = snapshotOf(folder.path());
  profile::FileTransaction outer(folder.path());
  {
    profile::FileTransaction inner(folder.path());
    ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "inner"));
    EXPECT_TRUE(inner.commit());
  }
  EXPECT_TRUE(profile::inFileTransaction());
  EXPECT_EQ(snapshotOf(folder.path()), before);
  ASSERT_TRUE(profile::writeValue(group(2), "info", "name", "outer"));
  ASSERT_TRUE(outer.commit());
  EXPECT_EQ(TempFolder::read(group(1)), "[info]\r\nname=inner\r\n");
  EXPECT_EQ(TempFolder::read(group(2)), "; hand-made\n[info]\nname=outer");
}

// Writing a value the file already holds, and deleting a section it lacks, leave the content
// unchanged. An unchanged inode after commit shows the file was not replaced.
TEST_F(FileTransaction, CommitOfUnchangedFilesWritesNothing) {
  makeGroups(2);
  struct stat before {};
  ASSERT_EQ(stat(group(1).c_str(), &before), 0);
  profile::FileTransaction transaction(folder.path());
  ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "g1"));
  ASSERT_TRUE(profile::deleteSection(group(2), "missing"));
  ASSERT_TRUE(transaction.commit());
  struct stat after {};
  ASSERT_EQ(stat(group(1).c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

// A failing operation inside a transaction is kept as its first failure. Commit then returns that
// same failure and leaves the folder untouched, even though earlier writes succeeded.
TEST_F(FileTransaction, RenamesAndDeletionsInsideSeeTheViewAndAnyFailureSpoilsTheCommit) {
  struct Case {
    const char* what;
    int error;
    Outcome (*operation)(const std::string& folder);
  };
  // The view already has data1.db changed and data3.db deleted, so each case must judge existence
  // by the view: data2.db is held and data3.db is gone. A value with a line break is refused with
  // EINVAL.
  const Case cases[] = {
      {"rename onto a file the view holds", EEXIST,
       [](const std::string& f) { return profile::renameNoReplace(f + "/data1.db", f + "/data2.db"); }},
      {"rename of a file the view removed", ENOENT,
       [](const std::string& f) { return profile::renameNoReplace(f + "/data3.db", f + "/data9.db"); }},
      {"deletion of a file the view removed", ENOENT,
       [](const std::string& f) { return profile::deleteFile(f + "/data3.db"); }},
      {"write into a missing folder", ENOENT,
       [](const std::string& f) { return profile::writeValue(f + "/missing/data1.db", "info", "name", "x"); }},
      {"write of a refused name", EINVAL,
       [](const std::string& f) { return profile::writeValue(f + "/data1.db", "info", "name", "two\nlines"); }},
  };
  makeGroups(3);
  const FolderSnapshot before = snapshotOf(folder.path());
  for (const Case& c : cases) {
    profile::FileTransaction transaction(folder.path());
    ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "changed")) << c.what;
    ASSERT_TRUE(profile::deleteFile(group(3))) << c.what;
    const Outcome failed = c.operation(folder.path());
    EXPECT_FALSE(failed) << c.what;
    EXPECT_EQ(failed.error, c.error) << c.what;
    EXPECT_EQ(transaction.firstFailure().what, failed.what) << c.what;
    const Outcome committed = transaction.commit();
    EXPECT_FALSE(committed) << c.what;
    EXPECT_EQ(committed.error, c.error) << c.what;
    EXPECT_EQ(committed.what, failed.what) << c.what;
    EXPECT_EQ(snapshotOf(folder.path()), before) << c.what;
  }
}

TEST_F(FileTransaction, FailedCommitKeepsTheOldStateAndSaysWhy) {
  // A commit of two writes and a deletion makes, in order: the temporary files of data1.db and
  // data2.db, each written then synced, the commit record written then synced, the folder synced;
  // only then does it rename anything. A failure at any of those leaves the old state.
  const struct {
    const char* what;
    const char* operation;
    int occurrence;
    int error;
  } cases[] = {
      {"first temporary file written", "write", 1, ENOSPC}, {"second temporary file written", "write", 2, EIO},
      {"commit record written", "write", 3, ENOSPC},        {"first temporary file synced", "sync", 1, EIO},
      {"commit record synced", "sync", 3, EACCES},
  };
  makeGroups(3);
  const FolderSnapshot before = snapshotOf(folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome committed;
    {
      profile::FileTransaction transaction(folder.path());
      ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "small"));
      ASSERT_TRUE(profile::writeValue(group(2), "info", "name", std::string(5000, 'x')));
      ASSERT_TRUE(profile::deleteFile(group(3)));
      // Created only after the staging calls above, so its failure applies to what the commit does
      // within this scope.
      FailingOperations failing(c.error, c.operation, c.occurrence);
      committed = transaction.commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(committed.error, c.error);
    // The message must carry the folder's path, so a failed commit says where it happened.
    EXPECT_NE(committed.what.find(folder.path()), std::string::npos) << committed.what;
    // After a failed commit the transaction is over, the folder matches the snapshot, and reads
    // see the old values, including the deleted data3.db's.
    EXPECT_FALSE(profile::inFileTransaction());
    EXPECT_EQ(snapshotOf(folder.path()), before);
    EXPECT_EQ(profile::readValue(group(1), "info", "name"), "g1");
    EXPECT_EQ(profile::readValue(group(3), "info", "name"), "g3");
  }
}

// How many syncs `syncsToCount` held when the first rename was announced; -1 before. Kept by the hook
// below.
const SyncLog* syncsToCount = nullptr;
int syncsBeforeFirstRename = -1;
// File-operation hook. At the first "rename" it records how many syncs the log held; later renames
// leave that count alone.
int markFirstRename(const char* operation) {
  if (std::strcmp(operation, "rename") == 0 && syncsBeforeFirstRename < 0) {
    syncsBeforeFirstRename = static_cast<int>(syncsToCount->entries().size());
  }
  return 0;
}

// For each file count, the checks are these. Each new file's first sync comes before the first
// rename and is of a temporary file. The record is synced before the renames. The folder is synced
// after the record and before the renames.
TEST_F(FileTransaction, CommitSyncsEveryNewFileAndItsRecordBeforeItRenamesAnything) {
  // A few files are synced one by one; many (an import's groups) by one sync of the file system.
  for (const int written : {2, 12}) {
    SCOPED_TRACE(std::to_string(written) + " files written");
    makeGroups(written + 1);
    SyncLog syncs;
    // Points the hook at this round's log and resets the mark, since both globals carry over
    // between rounds.
    syncsToCount = &syncs;
    syncsBeforeFirstRename = -1;
    {
      profile::FileTransaction transaction(folder.path());
      for (int n = 1; n <= written; ++n) {
        ASSERT_TRUE(profile::writeValue(group(n), "info", "name", "new " + std::to_string(n)));
      }
      ASSERT_TRUE(profile::deleteFile(group(written + 1)));
      // The hook is set only around commit, so only the commit's operations reach it. It is
      // cleared before the log goes out of scope.
      platform::setFileOperationHook(markFirstRename);
      const Outcome committed = transaction.commit();
      platform::setFileOperationHook(nullptr);
      ASSERT_TRUE(committed);
    }
    ASSERT_GT(syncsBeforeFirstRename, 0) << "the commit renamed nothing";
    const std::vector<SyncedFile> entries = syncs.entries();
    for (int n = 1; n <= written; ++n) {
      SCOPED_TRACE(group(n));
      const int synced = syncs.firstSyncOf(group(n));
      ASSERT_GE(synced, 0) << "the new file was never synced";
      EXPECT_LT(synced, syncsBeforeFirstRename);
      // The synced entry must be a temporary name, since the final name only appears through a
      // rename.
      EXPECT_TRUE(entries[synced].path.ends_with(".tmp")) << entries[synced].path;
    }
    // The record is looked for only among syncs logged before the first rename.
    const auto record = std::find_if(entries.begin(), entries.begin() + syncsBeforeFirstRename,
                                     [](const SyncedFile& e) { return e.path.ends_with("/.quorvel-journal"); });
    EXPECT_NE(record, entries.begin() + syncsBeforeFirstRename) << "the commit record was not synced before the renames";
    const int folderSynced = syncs.firstSyncOf(folder.path());
    // The folder sync must come after the record's sync, which makes the record's directory entry
    // durable, and still before any rename.
    EXPECT_GT(folderSynced, record - entries.begin()) << "the record's name was not made durable";
    EXPECT_LT(folderSynced, syncsBeforeFirstRename);
  }
}

// A record already in the folder means an unrecovered commit. A new commit is refused with EEXIST,
// names the record, and changes nothing.
TEST_F(FileTransaction, CommitWaitsForAnUnrecoveredRecord) {
  makeGroups(2);
  TempFolder::write(folder.file(".quorvel-journal"), "left by a crash");
  const FolderSnapshot before = snapshotOf(folder.path());
  profile::FileTransaction transaction(folder.path());
  ASSERT_TRUE(profile::writeValue(group(1), "info", "name", "a"));
  ASSERT_TRUE(profile::writeValue(group(2), "info", "name", "b"));
  const Outcome committed = transaction.commit();
  EXPECT_FALSE(committed);
  EXPECT_EQ(committed.error, EEXIST);
  EXPECT_NE(committed.what.find(".quorvel-journal"), std::string::npos) << committed.what;
  EXPECT_EQ(snapshotOf(folder.path()), before);
}

// Runs a two-file commit in a child process that dies just before its first rename.
void commitDyingBeforeRename(const std::string& folder, const std::string& first, const std::string& second) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // At the first rename, the hook ends the child with status 0, leaving the record and the
    // temporary files as a crash would. Status 1 means the commit finished without renaming.
    platform::setFileOperationHook([](const char* operation) {
      if (std::strcmp(operation, "rename") == 0) {
        _exit(0);
      }
      return 0;
    });
    profile::FileTransaction transaction(folder);
    EXPECT_TRUE(profile::writeValue(first, "info", "name", "new"));
    EXPECT_TRUE(profile::writeValue(second, "info", "name", "new"));
    EXPECT_TRUE(transaction.commit());
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Status 0 shows the child reached a rename, so the folder holds an interrupted commit.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// With a whole record, recovery carries out the commit, and the folder then holds only the two
// groups with their new values. A second run succeeds and leaves two files.
TEST_F(FileTransaction, RecoveryFinishesACommitWhoseRecordIsWhole) {
  makeGroups(2);
  commitDyingBeforeRename(folder.path(), group(1), group(2));
  EXPECT_TRUE(profile::exists(folder.file(".quorvel-journal")));
  EXPECT_EQ(groupFilesIn(folder.path()), 2);
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(snapshotOf(folder.path()),
            (FolderSnapshot{{"data1.db", "[info]\r\nname=new\r\n"}, {"data2.db", "; hand-made\n[info]\nname=new"}}));
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(snapshotOf(folder.path()).size(), 2u);
}

TEST_F(FileTransaction, RecoveryThrowsAwayACommitWhoseRecordIsTorn) {
  makeGroups(2);
  const FolderSnapshot before = snapshotOf(folder.path());
  commitDyingBeforeRename(folder.path(), group(1), group(2));
  const std::string journal = folder.file(".quorvel-journal");
  const std::string record = TempFolder::read(journal);
  ASSERT_GT(record.size(), 8u);
  // Dropping the last byte cuts the trailing checksum. Recovery must then treat the record as
  // unfinished and return the folder to its old state.
  TempFolder::write(journal, record.substr(0, record.size() - 1));
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(snapshotOf(folder.path()), before);
}

// Recovery removes only temporary names. Other files, such as the verifier, stay, so two files
// remain. A missing folder counts as nothing to recover.
TEST_F(FileTransaction, RecoveryRemovesLeftoversOnly) {
  makeGroups(1);
  TempFolder::write(folder.file(".quorvel-123-4.tmp"), "half a file");
  TempFolder::write(folder.file("bsFsSs.EDU"), "kept");
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(snapshotOf(folder.path()).size(), 2u);
  EXPECT_TRUE(profile::recoverFileTransactions(folder.file("missing")));
}

// A commit record as a planted one would be written: its form ("1" held paths, "2" holds names),
// renames (temporary, final) and removals, with the checksum the reader checks (FNV-1a, no secret).
std::string plantedRecord(char form, const std::vector<std::pair<std::string, std::string>>& renames,
                          const std::vector<std::string>& removals) {
  // A header line with the form, then each entry as a tag byte and length-prefixed texts, then 'E'
  // and the checksum.
  std::string out = std::string("QUORVEL-JOURNAL-") + form + "\n";
  // Appends the low `bytes` bytes of value, least significant first.
  const auto number = [&](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  };
  // A text is its 4-byte length followed by its bytes, with no terminator.
  const auto text = [&](const std::string& value) {
    number(value.size(), 4);
    out += value;
  };
  for (const auto& [from, to] : renames) {
    out += 'R';
    text(from);
    text(to);
  }
  for (const std::string& path : removals) {
    out += 'D';
    text(path);
  }
  out += 'E';
  // 64-bit FNV-1a over every byte so far, including the 'E', starting from the standard offset
  // basis and multiplying by the standard prime. The hash is appended last.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : out) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  number(hash, 8);
  return out;
}

// Each record passes its checksum but names something recovery must not touch. Recovery refuses
// with EPERM, names the record, and changes nothing inside or outside the folder.
TEST_F(FileTransaction, ARecordNamingAnythingButTheFoldersOwnFilesIsRefusedAndNothingIsDone) {
  TempFolder outside;
  const std::string thesis = outside.file("thesis.odt");
  const std::string other = outside.file("data1.db");
  makeGroups(2);
  // A real temporary file, so a rename from it would have a source to move.
  TempFolder::write(folder.file(".quorvel-9-9.tmp"), "planted content");
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"an absolute path to delete", plantedRecord('2', {}, {thesis})},
      {"a path out of the folder", plantedRecord('2', {}, {"../" + std::string(lastComponent(outside.path())) + "/thesis.odt"})},
      {"a file of the user's that is not the program's", plantedRecord('2', {}, {"notes.txt"})},
      {"a rename over a file elsewhere", plantedRecord('2', {{".quorvel-9-9.tmp", other}}, {})},
      {"a rename from a file that is no temporary", plantedRecord('2', {{"data2.db", "data1.db"}}, {})},
      {"the first form, naming a file elsewhere", plantedRecord('1', {}, {thesis})},
      {"a genuine first-form record copied from another folder",
       plantedRecord('1', {{outside.file(".quorvel-1-1.tmp"), other}}, {outside.file("data2.db")})},
  };
  for (const Case& c : cases) {
    // The outside files are rewritten each round, so any case that touched them is caught.
    TempFolder::write(thesis, "years of work");
    TempFolder::write(other, "another folder's group");
    TempFolder::write(folder.file(".quorvel-journal"), c.record);
    const FolderSnapshot before = snapshotOf(folder.path());
    const Outcome refused = profile::recoverFileTransactions(folder.path());
    EXPECT_EQ(refused.error, EPERM) << c.what;
    EXPECT_NE(refused.what.find(".quorvel-journal"), std::string::npos) << c.what << ": " << refused.what;
    EXPECT_EQ(TempFolder::read(thesis), "years of work") << c.what;
    EXPECT_EQ(TempFolder::read(other), "another folder's group") << c.what;
    EXPECT_EQ(snapshotOf(folder.path()), before) << c.what << ": the record and the leftovers stay for someone to look";
  }
}

// A first-form record whose full paths lie inside this folder is carried out. The temporary file
// replaces data1.db, data2.db is removed, and only data1.db remains.
TEST_F(FileTransaction, AFirstFormRecordOfThisFolderIsStillFinished) {
  makeGroups(2);
  TempFolder::write(folder.file(".quorvel-7-1.tmp"), "[info]\r\nname=renamed\r\n");
  TempFolder::write(folder.file(".quorvel-journal"),
                    plantedRecord('1', {{folder.file(".quorvel-7-1.tmp"), group(1)}}, {group(2)}));
  ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
  EXPECT_EQ(snapshotOf(folder.path()), (FolderSnapshot{{"data1.db", "[info]\r\nname=renamed\r\n"}}));
}

}  // namespace
