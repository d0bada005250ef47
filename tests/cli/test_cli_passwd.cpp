// quorvel-cli passwd: the master password changed, set or removed through the store's re-keying,
// asked for as every secret is; a removal asked about first; nothing written when it is refused or
// fails, and a kill at any file operation leaves the old password or the new one, never a mixture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/cli_folder.h"
#include "cli/cli_passwd_command.h"
#include "cli_fixture.h"
#include "folder_snapshot.h"
#include "platform/file_io.h"
#include "profile/profile.h"
#include "store/data_folder.h"

namespace {

using awkward::gb;

const std::string kMasterPrompt = "Master password: ";

class CliPasswd : public SampleFolder {
 protected:
  // Whether `password` (UTF-8) opens the folder's verifier.
  bool opens(const std::string& password) {
    profile::forgetParsedProfiles();
    PasswordVault verifier(data + "/bsFsSs.EDU");
    verifier.setPassword(gb(password));
    return verifier.checkPassword();
  }

  // The folder as the last command left it, lock file aside.
  FolderSnapshot filesNow() {
    FolderSnapshot files = snapshotOf(data);
    files.erase("quorvel.lock");
    return files;
  }
};

TEST_F(CliPasswd, ChangesRemovesOrKeepsTheMasterPassword) {
  const std::vector<std::string> asked = {kMasterPrompt, cli::kNewMasterPrompt, cli::kRepeatMasterPrompt};
  std::vector<std::string> askedAboutRemoval = asked;
  askedAboutRemoval.push_back(cli::kRemovePasswordQuestion);
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string input;
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> prompts;
    std::string passwordAfter;  // the one that opens the folder afterwards
  } cases[] = {
      {"changed", {}, withMaster("新 pw\n新 pw\n"), 0, "The master password was changed.\n", "", asked, "新 pw"},
      {"removed when the question is answered yes",
       {},
       withMaster("\n\ny\n"),
       0,
       "The master password was removed: every record is readable without a password.\n",
       "",
       askedAboutRemoval,
       ""},
      {"removed with --yes",
       {"--yes"},
       withMaster("\n\n"),
       0,
       "The master password was removed: every record is readable without a password.\n",
       "",
       asked,
       ""},
      {"kept when the question is answered no",
       {},
       withMaster("\n\nn\n"),
       1,
       "",
       "the master password was kept; nothing was changed",
       askedAboutRemoval,
       master},
      {"kept when the question gets no answer",
       {},
       withMaster("\n\n"),
       1,
       "",
       "the master password was kept; nothing was changed",
       askedAboutRemoval,
       master},
      {"two entries that differ",
       {},
       withMaster("one\ntwo\n"),
       1,
       "",
       "the two master passwords differ; nothing was changed",
       asked,
       master},
      {"the input ending before the second entry",
       {},
       withMaster("one\n"),
       1,
       "",
       "no new master password given; nothing was changed",
       asked,
       master},
      {"a new password that is not UTF-8",
       {},
       withMaster("\xff\n\xff\n"),
       1,
       "",
       "the master password is not valid UTF-8; nothing was changed",
       {kMasterPrompt, cli::kNewMasterPrompt},
       master},
      {"a wrong current password", {}, "wrong\nnew\nnew\n", 1, "", "wrong master password", {kMasterPrompt}, master},
  };
  const FolderSnapshot before = filesNow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restoreSnapshot(data, before);
    std::vector<std::string> args = {"passwd"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Run r = run(args, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err.empty() ? "" : "quorvel-cli: " + c.err + "\n");
    EXPECT_EQ(r.prompts, c.prompts);
    EXPECT_TRUE(opens(c.passwordAfter));
    EXPECT_EQ(contents(c.passwordAfter), sample) << "every record read under the password afterwards";
    if (c.status != 0) {
      EXPECT_TRUE(filesNow() == before) << "nothing written";
    }
  }
}

TEST_F(CliPasswd, AFolderWithoutAMasterPasswordGetsOneAskedOnlyOnce) {
  const struct {
    const char* what;
    bool verifier;  // a verifier of the empty password, or none at all
    std::string input;
    std::string out;
    std::string passwordAfter;
  } cases[] = {
      {"no verifier, a password", false, "新\n新\n", "The master password was set.\n", "新"},
      {"no verifier, none", false, "\n\n", "The data folder has no master password.\n", ""},
      {"the empty password, a password", true, "新\n新\n", "The master password was set.\n", "新"},
      {"the empty password, none", true, "\n\n", "The data folder has no master password; nothing was changed.\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(data);
    // Records without a verifier are refused for writing: the folder without one holds no group.
    if (c.verifier) {
      lay(sample, "", true);
    } else {
      std::filesystem::create_directories(data);
    }
    const Run r = run({"passwd"}, c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.prompts, (std::vector<std::string>{cli::kNewMasterPrompt, cli::kRepeatMasterPrompt}));
    EXPECT_TRUE(opens(c.passwordAfter));
    EXPECT_EQ(contents(c.passwordAfter), c.verifier ? sample : exchange::ExchangeGroups{});
  }
}

// ---- A file operation that fails ----

// The file-operation hook of the next test: fails the operations named `failing` from the `first`-th
// on, or only that one when `once`.
struct Refusal {
  const char* failing = "";
  int first = 1;
  bool once = false;
  int seen = 0;
} refusal;

int refuse(const char* operation) {
  if (std::string(operation) != refusal.failing) {
    return 0;
  }
  ++refusal.seen;
  return refusal.seen == refusal.first || (!refusal.once && refusal.seen > refusal.first) ? ENOSPC : 0;
}

TEST_F(CliPasswd, AFailedChangeTellsWhichPasswordIsInForce) {
  const std::string cannot = "quorvel-cli: cannot change the master password: No space left on device; ";
  const struct {
    const char* what;
    Refusal refused;
    int status;
    std::string out;
    std::string err;
    std::string passwordAfter;  // the one that opens the folder at the next start
  } cases[] = {
      {"a write", {"write"}, 1, "", cannot + "nothing was changed\n", master},
      {"a sync", {"sync"}, 1, "", cannot + "nothing was changed\n", master},
      // A commit whose record is durable is finished, not undone: at once when the recovery can.
      {"one rename", {"rename", 1, true}, 0, "The master password was changed.\n", "", "new"},
      {"every rename",
       {"rename"},
       1,
       "",
       cannot + "the change is finished the next time the data folder is opened, and the new master password is "
                "then the one in force\n",
       "new"},
  };
  const FolderSnapshot before = filesNow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restoreSnapshot(data, before);
    refusal = c.refused;
    platform::setFileOperationHook(refuse);
    const Run r = run({"passwd"}, withMaster("new\nnew\n"));
    platform::setFileOperationHook(nullptr);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    if (c.passwordAfter == master) {
      EXPECT_TRUE(filesNow() == before) << "nothing written";
    }
    profile::forgetParsedProfiles();
    {
      store::DataFolder next(data);
      ASSERT_TRUE(next.open(store::FolderAccess::Write));
    }
    EXPECT_TRUE(opens(c.passwordAfter));
    EXPECT_EQ(contents(c.passwordAfter), sample);
  }
}

TEST_F(CliPasswd, RecordsWithoutAVerifierGetNoFirstPasswordAndNothingIsWritten) {
  // add on a folder that holds records but no verifier: not a first run, so no first password is
  // chosen for it (the records could be under any password); the command is refused whole.
  std::filesystem::remove_all(data);
  lay(sample);
  const FolderSnapshot before = snapshotOf(data);
  const Run r = run({"add", "Bank", "n", "--id", "i", "--email", "", "--notes", ""}, "new\nnew\nrec\n");
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_NE(r.err.find("no verifier"), std::string::npos) << r.err;
  FolderSnapshot after = snapshotOf(data);
  after.erase("quorvel.lock");
  EXPECT_TRUE(after == before);
}

// ---- Killed at each of its file operations ----

int killAt = 0;
int operationsSeen = 0;

int countOrDie(const char*) {
  if (++operationsSeen == killAt) {
    raise(SIGKILL);
  }
  return 0;
}

TEST_F(CliPasswd, AKillAtAnyFileOperationLeavesTheOldPasswordOrTheNewOne) {
  const FolderSnapshot before = snapshotOf(data);
  // Runs passwd in a child process killed at its `dieAt`-th file operation (never when 0); the
  // number of operations it made when it ran to its end.
  const auto passwdInChild = [&](int dieAt, bool& killed) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      profile::forgetParsedProfiles();
      killAt = dieAt;
      operationsSeen = 0;
      platform::setFileOperationHook(countOrDie);
      const Run r = run({"passwd"}, withMaster("new\nnew\n"));
      platform::setFileOperationHook(nullptr);
      const bool sent = write(channel[1], &operationsSeen, sizeof operationsSeen) == sizeof operationsSeen;
      _exit(r.status == 0 && sent ? 0 : 3);
    }
    close(channel[1]);
    int operations = 0;
    const bool reported = read(channel[0], &operations, sizeof operations) == sizeof operations;
    close(channel[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported) << "child status " << status;
    }
    return operations;
  };

  bool killed = false;
  const int operations = passwdInChild(0, killed);
  ASSERT_FALSE(killed);
  ASSERT_TRUE(opens("new"));
  ASSERT_GE(operations, 4);
  int endedOld = 0;
  int endedNew = 0;
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE("killed at file operation " + std::to_string(k) + " of " + std::to_string(operations));
    restoreSnapshot(data, before);
    passwdInChild(k, killed);
    ASSERT_TRUE(killed);
    // The next start recovers the folder, as every session does when it opens it.
    profile::forgetParsedProfiles();
    {
      store::DataFolder next(data);
      ASSERT_TRUE(next.open(store::FolderAccess::Write));
    }
    const bool oldOpens = opens(master);
    ASSERT_NE(oldOpens, opens("new")) << "exactly one of the two passwords opens the folder";
    EXPECT_EQ(contents(oldOpens ? master : "new"), sample);
    (oldOpens ? endedOld : endedNew) += 1;
  }
  EXPECT_GT(endedOld, 0);
  EXPECT_GT(endedNew, 0);
}

}  // namespace
