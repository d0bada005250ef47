// quorvel-cli opening its data folder through the session the program opens: the master password
// read from standard input only when the verifier needs one, the first master password of a folder
// without verifier chosen before a command writes, the process hardened, and the lock that keeps
// writers off a folder the program holds while readers go on beside it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_add_command.h"
#include "cli_fixture.h"
#include "exchange/csv_writer.h"
#include "folder_snapshot.h"
#include "platform/instance_lock.h"
#include "profile/data_folder_names.h"
#include "store/data_folder.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

using CliFolder = SampleFolder;

const std::string& kRecordPrompt = cli::kRecordPasswordPrompt;
const std::string kNewPrompt = "New master password (empty for none): ";
const std::string kRepeatPrompt = "Repeat the new master password: ";

TEST_F(CliFolder, TheMasterPasswordIsTheFirstLineOfInput) {
  const struct {
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {withMaster(), 0, ""},
      {master + "\r\n", 0, ""},
      {"wrong\n" + master + "\n", 1, "quorvel-cli: wrong master password\n"},
      {"", 1, "quorvel-cli: the data folder has a master password and none was given\n"},
      // Not read as the password without its stray byte.
      {"主\xff 密码\n", 1, "quorvel-cli: the master password is not valid UTF-8\n"},
  };
  for (const auto& c : cases) {
    const Run r = run({"ls", "Bank"}, c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    EXPECT_EQ(r.out, c.status == 0 ? "ICBC\t6222\n" : "") << c.input;
  }
}

TEST_F(CliFolder, AFolderWithoutPasswordAsksForNone) {
  std::filesystem::remove_all(data);
  lay(sample);
  EXPECT_EQ(run({"ls", "Bank"}).out, "ICBC\t6222\n");
}

// Run as root (sudo without -H) with the HOME of another user, a command says so and goes on.
TEST_F(CliFolder, RootWithTheHomeOfAnotherUserIsWarnedAndGoesOn) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root: the HOME is given to another user";
  }
  const std::string home = folder.file("home-of-nobody");
  std::filesystem::create_directory(home);
  ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  const char* previous = std::getenv("HOME");
  const std::string restore = previous != nullptr ? previous : "";
  setenv("HOME", home.c_str(), 1);
  const Run r = run({"ls"}, withMaster());
  setenv("HOME", restore.c_str(), 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("quorvel-cli: warning: running as root with a HOME that belongs to ")) << r.err;
  EXPECT_TRUE(r.err.ends_with(": what is written there will belong to root\n")) << r.err;
  EXPECT_FALSE(r.out.empty());
}

TEST_F(CliFolder, AnImportIntoAFolderNotYetMadeMakesIt) {
  std::filesystem::remove_all(data);
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  // No master password yet: none is chosen, twice.
  const Run r = run({"import", "--format", "csv", file}, "\n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(contents(), sample);
  EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(CliFolder, ReadsBesideTheProgramButWritesOnlyWhenItHoldsTheLock) {
  platform::InstanceLock program;
  ASSERT_TRUE(program.acquire(profile::lockPathIn(data + "/")));
  EXPECT_EQ(run({"ls", "Bank"}, withMaster()).out, "ICBC\t6222\n");
  EXPECT_EQ(run({"export", "--format", "csv"}, withMaster()).status, 0);

  const FolderSnapshot before = snapshotOf(data);
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const std::string refusal =
      "quorvel-cli: Quorvel is running on the data folder " + data + " (it holds its lock); nothing was changed\n";
  const Run import = run({"import", "--format", "csv", file}, withMaster());
  EXPECT_EQ(import.status, cli::exitFailure);
  EXPECT_EQ(import.err, refusal);
  const Run add = run({"add", "Bank", "n", "--id", "i", "--generate"}, withMaster());
  EXPECT_EQ(add.status, cli::exitFailure);
  EXPECT_EQ(add.err, refusal);
  EXPECT_TRUE(snapshotOf(data) == before);

  program.release();
  EXPECT_EQ(run({"add", "Bank", "n", "--id", "i", "--generate"}, withMaster()).status, 0);
}

TEST_F(CliFolder, TheBuiltToolExitsWithOneWhenItMustWriteAFolderTheProgramHolds) {
  platform::InstanceLock program;
  ASSERT_TRUE(program.acquire(profile::lockPathIn(data + "/")));
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const struct {
    std::string command;
    int status;
  } cases[] = {
      {"add Bank n --id i --generate", 1},
      {"import --format csv '" + file + "'", 1},
      {"passwd", 1},
      {"ls Bank", 0},
  };
  for (const auto& c : cases) {
    const std::string shell = "printf '%s\\n' '" + master + "' | '" QUORVEL_CLI_PATH "' --data '" + folder.path() +
                              "' " + c.command + " >/dev/null 2>&1";
    const int status = std::system(shell.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.command;
  }
}

TEST_F(CliFolder, AWritingCommandCreatesTheMissingFoldersAboveItsDataFolder) {
  // DIR and the folders above it are missing: each is made readable by its owner only, as the
  // window program makes them, and what was there is left as it was.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                  std::filesystem::perms::group_exec);
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const std::string dir = folder.file("a/b");
  const Run r = runAsGiven({"--data", dir, "import", "--format", "csv", file}, "\n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& made : {folder.file("a"), dir, dir + "/data"}) {
    EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << made;
  }
  EXPECT_EQ(
      std::filesystem::status(folder.path()).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec);
  EXPECT_EQ(runAsGiven({"--data", dir, "ls"}).out, "邮箱\nBank\n");
}

TEST_F(CliFolder, AMissingFolderIsNoFolderToRead) {
  std::filesystem::remove_all(data);
  const Run r = run({"ls"});
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_EQ(r.err, "quorvel-cli: no data folder at " + data + ": nothing to read yet (add or import creates it)\n");
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(CliFolder, AVerifierOfTheEmptyPasswordIsNeverAskedFor) {
  std::filesystem::remove_all(data);
  lay(sample, "", true);
  // The first line is the record's password: no master password comes before it.
  const Run added = run({"add", "Bank", "new", "--id", "i", "--email", "", "--notes", ""}, "first line\n");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.prompts, std::vector<std::string>{kRecordPrompt});
  EXPECT_EQ(contents()[1].records.back(), (AccountRecord{"new", "i", "first line", "", ""}));
  const Run listed = run({"ls", "Bank"});
  EXPECT_EQ(listed.out, "ICBC\t6222\nnew\ti\n");
  EXPECT_TRUE(listed.prompts.empty());
}

TEST_F(CliFolder, AWritingCommandChoosesTheFirstMasterPasswordOfAFolderWithoutOne) {
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const struct {
    const char* what;
    std::string input;
    int status;
    std::string err;
    std::vector<std::string> prompts;
    std::string password;  // the master password afterwards (when it worked)
  } cases[] = {
      {"the same twice", "新 pw\n新 pw\n", 0, "", {kNewPrompt, kRepeatPrompt}, "新 pw"},
      {"empty twice", "\n\n", 0, "", {kNewPrompt, kRepeatPrompt}, ""},
      {"two that differ",
       "one\ntwo\n",
       1,
       "quorvel-cli: the two master passwords differ; nothing was changed\n",
       {kNewPrompt, kRepeatPrompt},
       ""},
      {"one that is not UTF-8",
       "新\xA0\n新\xA0\nrec\n",
       1,
       "quorvel-cli: the master password is not valid UTF-8; nothing was changed\n",
       {kNewPrompt},
       ""},
      {"none at all",
       "",
       1,
       "quorvel-cli: the data folder has no master password yet and none was given; nothing was changed\n",
       {kNewPrompt},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(data);
    std::filesystem::create_directory(data);
    const Run r = run({"import", "--format", "csv", file}, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.prompts, c.prompts);
    if (c.status != 0) {
      FolderSnapshot after = snapshotOf(data);
      after.erase("quorvel.lock");
      EXPECT_TRUE(after.empty());
      continue;
    }
    EXPECT_EQ(contents(c.password), sample);
    store::DataFolder reopened(data);
    ASSERT_TRUE(reopened.open(store::FolderAccess::Read));
    EXPECT_FALSE(reopened.firstPasswordNeeded()) << "the window will not take the folder for a first run";
    EXPECT_EQ(reopened.passwordNeeded(), !c.password.empty());
  }
}

TEST_F(CliFolder, RecordsWithoutAVerifierAreReadButNeverWrittenTo) {
  // Records some other way put there, under the empty password or another: not a first run.
  std::filesystem::remove_all(data);
  lay(sample);
  const FolderSnapshot before = snapshotOf(data);
  const Run added = run({"add", "Bank", "new", "--id", "i"}, "\n\nrec\n");
  EXPECT_EQ(added.status, cli::exitFailure);
  EXPECT_NE(added.err.find("bsFsSs.EDU"), std::string::npos) << added.err;
  EXPECT_TRUE(added.prompts.empty()) << "nothing is asked of a folder that is refused";
  FolderSnapshot after = snapshotOf(data);
  after.erase("quorvel.lock");
  EXPECT_TRUE(after == before);
  // A reading command asks nothing and reads under the empty password.
  const Run listed = run({"ls", "Bank"});
  EXPECT_EQ(listed.out, "ICBC\t6222\n");
  EXPECT_TRUE(listed.prompts.empty());
}

// Named as death tests are, so that GoogleTest runs it before the other tests of the program.
using CliFolderDeathTest = CliFolder;

TEST_F(CliFolderDeathTest, ACommandOnTheDataFolderLeavesTheProcessNotDumpable) {
  // In a fresh process of its own (threadsafe style executes the test program again), which nothing
  // has hardened before the command: 0 when the command left it not dumpable, 1 when it did not, 2
  // when it was hardened already or the command failed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"ls"}, {"add", "Bank", "x", "--id", "y"}}) {
    EXPECT_EXIT(
        {
          const bool dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
          const Run r = run(args, withMaster("pw\n"));
          std::_Exit(!dumpable || r.status != 0 ? 2 : prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
        },
        testing::ExitedWithCode(0), "")
        << args[0];
  }
}

}  // namespace
