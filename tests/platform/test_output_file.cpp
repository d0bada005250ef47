// Writing an export file a person names: a new or replaced regular file readable by its owner only,
// the file behind a link replaced with the link kept, a FIFO written as a stream and left a FIFO,
// other special files refused untouched, and no named file with the content left behind by a
// process that dies at any step of the write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/file_io.h"
#include "platform/output_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Temporary names get this prefix and suffix. The tests then check that no such name is left in
// the folder.
const platform::TemporaryNames kNames{".export-", ".tmp"};

// Lists every entry of the folder, hidden names included, so a leftover temporary file shows up in
// the set.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// stat follows links, so a link reports its target's mode. A failed stat is recorded as a test
// failure and yields 0 from the zeroed struct.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

TEST(OutputFile, ANewOrReplacedFileIsWholeAndTheOwnersOnly) {
  TempFolder folder;
  const std::string path = folder.file("export.csv");
  ASSERT_TRUE(platform::writeOutputFile(path, "first", kNames));
  EXPECT_EQ(TempFolder::read(path), "first");
  EXPECT_EQ(modeOf(path) & 0777, 0600U);
  // Widening the mode first shows that the replacement does not take over the old file's
  // permissions.
  fs::permissions(path, fs::perms(0644));
  ASSERT_TRUE(platform::writeOutputFile(path, "second", kNames));
  EXPECT_EQ(TempFolder::read(path), "second");
  EXPECT_EQ(modeOf(path) & 0777, 0600U);
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"export.csv"}) << "no temporary file is left";
}

TEST(OutputFile, ALinkToARegularFileReplacesThatFileAndStays) {
  TempFolder folder;
  const std::string target = folder.file("real.xml");
  const std::string link = folder.file("link.xml");
  TempFolder::write(target, "old");
  fs::create_symlink(target, link);
  ASSERT_TRUE(platform::writeOutputFile(link, "new", kNames));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(TempFolder::read(target), "new");
}

TEST(OutputFile, AFifoIsWrittenAsAStreamAndStaysAFifo) {
  TempFolder folder;
  const std::string fifo = folder.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader starts on its own
  // thread before the write.
  std::thread reader([&] { received = TempFolder::read(fifo); });
  const Outcome written = platform::writeOutputFile(fifo, "through the pipe", kNames);
  reader.join();
  ASSERT_TRUE(written) << written.what;
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"pipe"});
}

TEST(OutputFile, OtherSpecialFilesAndDanglingLinksAreRefusedUntouched) {
  TempFolder folder;
  const std::string dangling = folder.file("dangling");
  fs::create_symlink(folder.file("nowhere"), dangling);
  const std::string linkToNull = folder.file("null");
  fs::create_symlink("/dev/null", linkToNull);
  struct Case {
    std::string path;
    int error;
  };
  // /dev/null, directly or through a link, is a character device and is refused with EINVAL. A
  // dangling link gives ENOENT and must not create its target. A folder gives EISDIR. Each message
  // must contain the path.
  for (const Case& c : {Case{"/dev/null", EINVAL}, Case{linkToNull, EINVAL}, Case{dangling, ENOENT},
                        Case{folder.path(), EISDIR}}) {
    const Outcome refused = platform::writeOutputFile(c.path, "secret", kNames);
    EXPECT_EQ(refused.error, c.error) << c.path;
    EXPECT_NE(refused.what.find(c.path), std::string::npos) << refused.what;
  }
  EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
  EXPECT_FALSE(fs::exists(folder.file("nowhere")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
}

// The step at which the child dies, counted by the file-operation hook.
int g_dieAt = 0;
int g_seen = 0;
// Runs before each file operation. The g_dieAt-th call raises SIGKILL, which cannot be caught, so
// no cleanup code runs in the child.
int dieAtStep(const char*) {
  if (++g_seen == g_dieAt) {
    ::raise(SIGKILL);
  }
  return 0;
}

TEST(OutputFile, AProcessKilledAtAnyStepLeavesNoNamedFileWithTheContent) {
  // Each round kills the child at a different file operation of the same write. If the write uses
  // fewer operations than the step, the child finishes and the else branch checks the completed
  // result.
  for (int step = 1; step <= 4; ++step) {
    TempFolder folder;
    const std::string path = folder.file("export.csv");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_dieAt = step;
      platform::setFileOperationHook(&dieAtStep);
      const Outcome written = platform::writeOutputFile(path, "every password in clear", kNames);
      ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::set<std::string> left = namesIn(folder.path());
    // After a kill, anything left must be the final name holding the whole content: no temporary
    // name and no partial file under the final name.
    if (WIFSIGNALED(status)) {
      for (const std::string& name : left) {
        EXPECT_EQ(name, "export.csv") << "step " << step << " left " << name;
        EXPECT_EQ(TempFolder::read(folder.file(name)), "every password in clear") << "step " << step;
      }
    } else {
      // The child was not killed, so the write ran past the chosen step and the finished file must
      // be there alone.
      EXPECT_EQ(left, std::set<std::string>{"export.csv"}) << "step " << step;
    }
  }
}

}  // namespace
