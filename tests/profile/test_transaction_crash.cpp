// A commit killed at any file operation, and the recovery after it killed at any of its own, still
// ends, after a final recovery, in exactly the old or exactly the new state of every file together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "folder_snapshot.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "temp_folder.h"

namespace {

int operationsLeft = 0;
int dieAtTheCountedOperation(const char*) {
  if (--operationsLeft == 0) {
    kill(getpid(), SIGKILL);
  }
  return 0;
}

int operationsSeen = 0;
int countOperation(const char*) {
  ++operationsSeen;
  return 0;
}

class TransactionCrash : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string group(int n) const { return folder.file("data" + std::to_string(n) + ".db"); }

  void makeOldState() {
    TempFolder::write(folder.file("bsFsSs.EDU"), "[Verify]\r\nkey=OLD\r\n");
    for (int n = 1; n <= 4; ++n) {
      std::string content = "[info]\r\nname=g" + std::to_string(n) + "\r\nn=3\r\n";
      for (int k = 1; k <= 3; ++k) {
        content +=
            "[" + std::to_string(k) + "]\r\nname=a" + std::to_string(k) + "\r\nid=OLD" + std::to_string(k) + "\r\n";
      }
      TempFolder::write(group(n), content);
    }
  }

  // Re-keys group 1 and the verifier, deletes group 2 and renumbers the rest, edits the group that
  // became number 2 and adds a new last group: every kind of change a command makes.
  void runCommand() {
    profile::FileTransaction transaction(folder.path());
    EXPECT_TRUE(profile::writeValue(folder.file("bsFsSs.EDU"), "Verify", "key", "NEW"));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(profile::writeValue(group(1), std::to_string(k), "id", "NEW" + std::to_string(k)));
    }
    EXPECT_TRUE(profile::deleteFile(group(2)));
    EXPECT_TRUE(profile::renameNoReplace(group(3), group(2)));
    EXPECT_TRUE(profile::renameNoReplace(group(4), group(3)));
    EXPECT_TRUE(profile::deleteSection(group(2), "2"));
    EXPECT_TRUE(profile::writeValue(group(2), "info", "n", "2"));
    EXPECT_TRUE(profile::writeValue(group(4), "info", "name", "added"));
    if (!transaction.commit()) {
      _exit(2);
    }
  }

  // Runs `work` in a child process that is killed at its `k`-th file operation; true when it was.
  template <typename Work>
  bool killedAt(int k, Work work) {
    const pid_t child = fork();
    if (child == 0) {
      profile::forgetParsedProfiles();
      operationsLeft = k;
      platform::setFileOperationHook(dieAtTheCountedOperation);
      work();
      _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return false;
  }

  void recoverInThisProcess() {
    ASSERT_TRUE(profile::recoverFileTransactions(folder.path()));
    profile::forgetParsedProfiles();
  }
};

TEST_F(TransactionCrash, EveryCrashPointEndsInTheOldOrTheNewState) {
  makeOldState();
  const FolderSnapshot oldState = snapshotOf(folder.path());
  platform::setFileOperationHook(countOperation);
  runCommand();
  platform::setFileOperationHook(nullptr);
  const int commitOperations = operationsSeen;
  const FolderSnapshot newState = snapshotOf(folder.path());
  ASSERT_NE(oldState, newState);
  ASSERT_EQ(newState.size(), 5u);
  ASSERT_GT(commitOperations, 20);

  int endedOld = 0;
  int endedNew = 0;
  for (int k = 1; k <= commitOperations + 1; ++k) {
    restoreSnapshot(folder.path(), oldState);
    profile::forgetParsedProfiles();
    const bool crashed = killedAt(k, [this] { runCommand(); });
    ASSERT_EQ(crashed, k <= commitOperations) << "k=" << k;
    const FolderSnapshot crashState = snapshotOf(folder.path());

    // The recovery after the crash may crash in turn, at any of its own operations.
    for (int j = 1;; ++j) {
      restoreSnapshot(folder.path(), crashState);
      const bool recoveryCrashed =
          killedAt(j, [this] { static_cast<void>(profile::recoverFileTransactions(folder.path())); });
      recoverInThisProcess();
      const FolderSnapshot state = snapshotOf(folder.path());
      const bool isOld = state == oldState;
      const bool isNew = state == newState;
      ASSERT_TRUE(isOld || isNew) << "crash at operation " << k << ", recovery crash at " << j;
      if (!recoveryCrashed) {
        (isOld ? endedOld : endedNew) += 1;
        break;
      }
    }
  }
  EXPECT_GT(endedOld, 0);
  EXPECT_GT(endedNew, 0);
}

TEST_F(TransactionCrash, ReadsAfterRecoveryGiveTheRecoveredValues) {
  makeOldState();
  int k = 1;
  while (killedAt(k, [this] { runCommand(); })) {
    recoverInThisProcess();
    const Text verifier = profile::readValue(folder.file("bsFsSs.EDU"), "Verify", "key");
    const Text identifier = profile::readValue(group(1), "1", "id");
    const Text groupTwo = profile::readValue(group(2), "info", "name");
    if (verifier == "OLD") {
      EXPECT_EQ(identifier, "OLD1") << k;
      EXPECT_EQ(groupTwo, "g2") << k;
      EXPECT_EQ(groupFilesIn(folder.path()), 4);
    } else {
      EXPECT_EQ(identifier, "NEW1") << k;
      EXPECT_EQ(groupTwo, "g3") << k;
      EXPECT_EQ(profile::readValue(group(4), "info", "name"), "added") << k;
    }
    restoreSnapshot(folder.path(), {});
    makeOldState();
    ++k;
  }
}

}  // namespace
