// The start-up and its data folder: a folder that cannot be created or written, or where the first
// run's verifier cannot be written, ends the program after one warning naming the folder and the
// reason, writing nothing; a command a crash interrupted is finished or thrown away before anything
// is read; a second program on the same folder is turned away and leaves the running one's files and
// lock alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/message_loop.h"
#include "app/startup.h"
#include "failing_operations.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/instance_lock.h"
#include "profile/data_folder_names.h"
#include "profile/file_transaction.h"
#include "qt/code_page_text.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "store/rekey.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

namespace {

namespace fs = std::filesystem;

const char kJournal[] = ".quorvel-journal";

// Every entry under `root` (folders, links and files) with what it holds, to show that nothing was
// written.
std::map<std::string, std::string> treeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(root, error))) {
    return tree;
  }
  tree[root] = fs::is_directory(fs::symlink_status(root)) ? "<folder>" : TempFolder::read(root);
  if (!fs::is_directory(fs::symlink_status(root))) {
    return tree;
  }
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::file_status status = entry.symlink_status();
    std::string& what = tree[entry.path().string()];
    if (fs::is_symlink(status)) {
      what = "<link to " + fs::read_symlink(entry.path()).string() + ">";
    } else if (fs::is_directory(status)) {
      what = "<folder>";
    } else {
      what = TempFolder::read(entry.path().string());
    }
  }
  return tree;
}

// The folder is named as the file system spells it (UTF-8), the system's reason in the code page.
QString unusableMessage(const std::string& runDirectory, int error) {
  return QStringLiteral("无法使用数据文件夹：%1\r\n%2\r\n\r\n程序将会结束。")
      .arg(QString::fromStdString(runDirectory + "/data"), utf(platform::errorText(error)));
}

// A start-up of its own on `runDirectory`.
struct StartupOn {
  explicit StartupOn(const std::string& runDirectory) : runDirectory(runDirectory) {}
  std::string runDirectory;
  store::DataFolder session{profile::dataDirectoryOf(runDirectory)};
  ScriptedPrompter prompter;
  Startup startup{runDirectory, session, prompter};
};

class StartupDataFolderTest : public ::testing::Test {
 protected:
  StartupDataFolderTest() { widget_driver::application(); }

  // A data folder with a verifier under `password` and two groups of two accounts each.
  void prepareData(const Text& password) {
    fs::create_directory(data());
    PasswordVault writer(profile::verifierPathOf(folder.path()));
    writer.setPassword(password);
    ASSERT_TRUE(writer.writeVerifier());
    AccountStore store(profile::dataDirectoryOf(folder.path()), writer);
    for (const char* group : {"工作", "家"}) {
      ASSERT_TRUE(store::addGroup(store, gbk(QString::fromUtf8(group))));
      ASSERT_TRUE(store::addAccount(store, store.groupCount(), {"a", "id-a", "pw-a", "a@example.com", "info a"}));
      ASSERT_TRUE(store::addAccount(store, store.groupCount(), {"b", "id-b", "pw-b", "b@example.com", "info b"}));
    }
  }

  // The records of every group as "group/name id password email info" under `password`.
  std::vector<std::string> recordsUnder(const Text& password) {
    PasswordVault reader(profile::verifierPathOf(folder.path()));
    reader.setPassword(password);
    AccountStore store(profile::dataDirectoryOf(folder.path()), reader);
    std::vector<std::string> records;
    for (int group = 1; group <= store.groupCount(); ++group) {
      const Text name = store.groupName(group);
      for (int account = 1; account <= store.accountCount(); ++account) {
        store.setCurrentAccount(account);
        records.push_back(name + "/" + store.accountName() + " " + store.accountId() + " " + store.accountPassword() +
                          " " + store.accountEmail() + " " + store.accountInfo());
      }
    }
    return records;
  }

  std::string data() const { return folder.file("data"); }

  TempFolder folder;
};

TEST_F(StartupDataFolderTest, AnUnusableDataFolderEndsTheProgramAfterOneWarningWritingNothing) {
  // Each case fails for every user, root included, which permission bits do not stop.
  const struct {
    const char* what;
    std::string runBelow;  // the run folder, relative to the test's folder
    int error;
    std::function<void(const std::string& run)> prepare;
  } cases[] = {
      {"a file where the data folder should be", "run", ENOTDIR,
       [](const std::string& run) {
         fs::create_directory(run);
         TempFolder::write(run + "/data", "not a folder");
       }},
      {"a file where the data folder should be, in a folder with a Chinese name", "文档/run", ENOTDIR,
       [](const std::string& run) {
         fs::create_directories(run);
         TempFolder::write(run + "/data", "not a folder");
       }},
      {"a run folder below a file", "file/run", ENOTDIR,
       [this](const std::string&) { TempFolder::write(folder.file("file"), "a file, not a folder"); }},
      {"a link to nowhere as the data folder", "run", ENOENT,
       [](const std::string& run) {
         fs::create_directory(run);
         fs::create_symlink(run + "/gone", run + "/data");
       }},
      {"a link to a file as the data folder", "run", ENOTDIR,
       [](const std::string& run) {
         fs::create_directory(run);
         TempFolder::write(run + "/target", "a file");
         fs::create_symlink(run + "/target", run + "/data");
       }},
      {"a path longer than the system takes", "run/" + std::string(5000, 'x'), ENAMETOOLONG,
       [this](const std::string&) { fs::create_directory(folder.file("run")); }},
      {"a folder in the lock file's place", "run", EISDIR,
       [](const std::string& run) { fs::create_directories(run + "/data/quorvel.lock"); }},
      {"an interrupted command whose record cannot be read", "run", EISDIR,
       [](const std::string& run) {
         fs::create_directories(run + "/data/" + kJournal);
         TempFolder::write(run + "/data/data1.db", "[info]\r\nname=g\r\n");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string run = folder.file(c.runBelow);
    c.prepare(run);
    auto before = treeOf(folder.path());

    StartupOn start(run);
    start.startup.run();

    ASSERT_EQ(start.prompter.prompts().size(), 1u) << "one warning, no first-run question, no password box";
    EXPECT_TRUE(isMessageBox(start.prompter.prompts().front(), unusableMessage(run, c.error), QStringLiteral("Quorvel"),
                             PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(start.startup.mainWindow(), nullptr);
    EXPECT_EQ(runMessageLoop(widget_driver::application()), 0) << "the program ends at once";

    auto after = treeOf(folder.path());
    // Holding the folder comes before recovering it, so the lock file may have been made.
    after.erase(run + "/data/quorvel.lock");
    before.erase(run + "/data/quorvel.lock");
    EXPECT_EQ(after, before) << "nothing was written";
    fs::remove_all(folder.file(c.runBelow.substr(0, c.runBelow.find('/'))));
    fs::remove_all(folder.file("file"));
  }
}

TEST_F(StartupDataFolderTest, AFolderWithoutWritePermissionIsUnusable) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permission bits do not stop root";
  }
  prepareData("");
  const std::string lock = data() + "/quorvel.lock";
  TempFolder::write(lock, "");  // the lock file itself would still open: the probe must create a file
  ASSERT_EQ(chmod(data().c_str(), 0500), 0);
  const auto before = treeOf(folder.path());

  StartupOn start(folder.path());
  start.startup.run();

  ASSERT_EQ(start.prompter.prompts().size(), 1u);
  EXPECT_EQ(start.prompter.prompts().front().text, unusableMessage(folder.path(), EACCES));
  EXPECT_EQ(start.startup.mainWindow(), nullptr);
  EXPECT_EQ(treeOf(folder.path()), before);
  chmod(data().c_str(), 0700);
}

TEST_F(StartupDataFolderTest, AFirstRunVerifierThatCannotBeWrittenEndsTheProgramBeforeTheGate) {
  const struct {
    const char* operation;
    int error;
  } cases[] = {{"write", ENOSPC}, {"sync", EIO}, {"rename", EACCES}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    const std::string run = folder.file(c.operation);
    fs::create_directory(run);
    StartupOn start(run);
    // Only what the answer No writes is refused: the verifier under the empty password.
    std::optional<FailingOperations> failing;
    start.prompter.onPrompt = [&](const RecordedPrompt& prompt) {
      if (prompt.caption == QStringLiteral("首次运行")) {
        failing.emplace(c.error, c.operation);
      }
    };
    start.prompter.answerMessages({PromptAnswer::No, PromptAnswer::Ok});
    start.startup.run();
    EXPECT_GE(failing ? failing->failed() : 0, 1);
    failing.reset();

    ASSERT_EQ(start.prompter.prompts().size(), 2u) << "the question, then one warning and no password box";
    const RecordedPrompt& warning = start.prompter.prompts().back();
    EXPECT_EQ(warning.kind, RecordedPrompt::Kind::Message);
    EXPECT_EQ(warning.text, unusableMessage(run, c.error));
    EXPECT_EQ(warning.caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(warning.icon, PromptIcon::Warning);
    EXPECT_EQ(warning.buttons, PromptButtons::Ok);
    EXPECT_EQ(start.prompter.unexpected(), 0);
    EXPECT_EQ(start.startup.mainWindow(), nullptr);
    EXPECT_EQ(runMessageLoop(widget_driver::application()), 0) << "the program ends at once";
    for (const auto& entry : fs::directory_iterator(run + "/data")) {
      EXPECT_EQ(entry.path().filename().string(), "quorvel.lock") << "no verifier, no temporary file";
    }
  }
}

TEST_F(StartupDataFolderTest, AMissingDataFolderIsCreatedForItsOwnerOnly) {
  StartupOn start(folder.path());
  start.prompter.answerMessages({PromptAnswer::No});
  start.startup.run();
  struct stat status {};
  ASSERT_EQ(stat(data().c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(start.prompter.prompts().size(), 1u);
  EXPECT_EQ(start.prompter.prompts().front().caption, QStringLiteral("首次运行"));
  EXPECT_NE(start.startup.mainWindow(), nullptr);
  for (const auto& entry : fs::directory_iterator(data())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "bsFsSs.EDU" || name == "quorvel.lock") << "no probe file is left behind: " << name;
  }
}

TEST_F(StartupDataFolderTest, LeftoversOfACrashAreThrownAwayBeforeTheFirstRunQuestion) {
  fs::create_directory(data());
  const std::string leftover = data() + "/.quorvel-4242-1.tmp";
  TempFolder::write(leftover, "[info]\r\nname=half written\r\n");
  StartupOn start(folder.path());
  start.prompter.answerMessages({PromptAnswer::No});
  start.prompter.onPrompt = [&](const RecordedPrompt&) {
    EXPECT_FALSE(fs::exists(leftover)) << "recovered before the question";
  };
  start.startup.run();
  EXPECT_EQ(start.prompter.prompts().size(), 1u);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_NE(start.startup.mainWindow(), nullptr);
}

// Stops the process at the first rename of a commit: the commit record is durable, no file is
// renamed yet.
int stopAtFirstRename(const char* operation) {
  if (std::string(operation) == "rename") {
    _exit(0);
  }
  return 0;
}

TEST_F(StartupDataFolderTest, AReKeyingStoppedAfterItsCommitRecordIsFinishedBeforeTheGate) {
  prepareData("old");
  const std::vector<std::string> records = recordsUnder("old");
  ASSERT_EQ(records.size(), 4u);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PasswordVault vault(profile::verifierPathOf(folder.path()));
    vault.setPassword("old");
    AccountStore store(profile::dataDirectoryOf(folder.path()), vault);
    platform::setFileOperationHook(stopAtFirstRename);
    static_cast<void>(store::changePassword(vault, store, "new"));  // the hook stops the process first
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stopped inside the commit";
  ASSERT_TRUE(fs::exists(data() + "/" + kJournal));

  StartupOn start(folder.path());
  start.prompter.answerPasswords({QStringLiteral("new")});
  start.startup.run();

  ASSERT_EQ(start.prompter.prompts().size(), 1u) << "the new password passes at the first try";
  EXPECT_EQ(start.prompter.prompts().front().kind, RecordedPrompt::Kind::Password);
  EXPECT_NE(start.startup.mainWindow(), nullptr);
  EXPECT_EQ(recordsUnder("new"), records);
  for (const auto& entry : fs::directory_iterator(data())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// A second program on a data folder that a running one holds, the running one played by a child
// process that holds the lock until it is told to go.
class SecondProgramTest : public StartupDataFolderTest {
 protected:
  void startRunningCopy() {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release_), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // Only the parent may keep the release pipe's writing end open: its closing is the signal.
      close(release_[1]);
      close(ready[0]);
      platform::InstanceLock lock;
      const char held = lock.acquire(profile::lockPathIn(profile::dataDirectoryOf(folder.path()))).ok() ? 'y' : 'n';
      (void)!write(ready[1], &held, 1);
      char ignored = 0;
      (void)!read(release_[0], &ignored, 1);
      _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    close(ready[0]);
    close(ready[1]);
    close(release_[0]);
  }
  ~SecondProgramTest() override {
    if (child_ > 0) {
      letRunningCopyEnd();
    }
  }

  void letRunningCopyEnd() {
    close(release_[1]);
    waitpid(child_, nullptr, 0);
    child_ = -1;
  }

  pid_t child_ = -1;
  int release_[2] = {-1, -1};
};

TEST_F(SecondProgramTest, IsTurnedAwayAndLeavesTheRunningCopyUntouched) {
  const struct {
    const char* what;
    bool verifier;
  } cases[] = {{"a chosen password", true}, {"no password chosen yet", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder::write(folder.file("config.ini"), "[winfo]\r\ngroup.x=8\r\n");
    if (c.verifier) {
      prepareData("running");
    } else {
      fs::create_directory(data());
    }
    startRunningCopy();
    // The running copy is in the middle of a commit: its new files and record lie beside the old ones.
    TempFolder::write(data() + "/.quorvel-77-1.tmp", "[info]\r\nname=being written\r\n");
    TempFolder::write(data() + "/" + kJournal, "a commit record being written");
    const auto before = treeOf(folder.path());

    StartupOn second(folder.path());
    second.startup.run();

    ASSERT_EQ(second.prompter.prompts().size(), 1u) << "no first-run question, no password box";
    EXPECT_TRUE(isMessageBox(second.prompter.prompts().front(),
                             QStringLiteral("Quorvel已经在运行，同一份数据不能同时由两个Quorvel打开。"),
                             QStringLiteral("Quorvel"), PromptIcon::Warning, PromptButtons::Ok));
    EXPECT_EQ(second.startup.mainWindow(), nullptr);
    EXPECT_EQ(treeOf(folder.path()), before) << "not one byte of the running copy's files changed";
    platform::InstanceLock probe;
    EXPECT_EQ(probe.acquire(profile::lockPathIn(profile::dataDirectoryOf(folder.path()))).error, EWOULDBLOCK)
        << "the running copy still holds its folder";

    letRunningCopyEnd();
    fs::remove_all(data());
  }
}

}  // namespace
