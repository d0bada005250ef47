// Shared pieces of the UI tests of failed commands: ways to make a command's commit fail that work
// for root too (root ignores file permissions), a snapshot of the data folder to show that nothing
// changed, and the warning text a failed command shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include <QString>

#include "temp_folder.h"
#include "ui/dialogs/command_failure.h"

namespace ui_test {

// While it lives, the process may not write a single byte into a regular file, as on a full disk:
// every write fails with EFBIG.
class FullDisk {
 public:
  FullDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous_), 0);
    struct rlimit none = previous_;
    none.rlim_cur = 0;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, SIG_DFL);
  }

 private:
  struct rlimit previous_ {};
};

// Leaves the commit record of a transaction that a crash interrupted and no start has recovered yet:
// a commit of several files then fails with EEXIST (one file's commit needs no record and succeeds).
inline void leaveUnrecoveredJournal(const std::string& dataFolder) {
  TempFolder::write(dataFolder + "/.quorvel-journal", "left by a crash");
}

// The two ways the tests make a commit of several files fail, each with the errno the user is told.
struct CommitFailure {
  const char* name;
  bool fullDisk;  // a FullDisk while the command runs; otherwise leaveUnrecoveredJournal first
  int error;
};
inline constexpr CommitFailure commitFailures[] = {
    {"full disk", true, EFBIG},
    {"unrecovered commit record", false, EEXIST},
};

// Every entry of `folder` with its bytes.
inline std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = TempFolder::read(entry.path().string());
  }
  return contents;
}

// The warning of a command that did not reach the disk: what was not done, then why.
inline QString failureText(const char* notDone, int error) {
  return QString::fromUtf8(notDone) + QStringLiteral("：") + systemErrorText(error);
}

}  // namespace ui_test
