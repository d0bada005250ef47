// The commands that write several files, killed at every file operation: re-keying, deleting accounts
// with the compaction that follows, moving accounts into another group, deleting a group with the
// renumbering of the groups after it, and sealing, unsealing and re-keying a sealed folder. After each kill a fresh start (recovery, nothing parsed
// remembered) must find the data folder exactly as it was before the command or exactly as the
// command leaves it: one of the two passwords opens the verifier, every record reads back whole under
// it, and no record is lost, doubled or half-moved. The recovery itself is killed at each of its own
// operations too, and a command interrupted and rolled back must run through when it is given again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "folder_snapshot.h"
#include "platform/file_io.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "profile/folder_codec.h"
#include "seal_fixture.h"
#include "store/data_folder.h"
#include "store/rekey.h"
#include "store/seal_commands.h"
#include "store/sealed_folder_codec.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

namespace {

// ---- The child's file-operation hook: dies at the operation numbered killAt (never when 0). ----

int killAt = 0;
int operationsSeen = 0;

int countOrDie(const char*) {
  if (++operationsSeen == killAt) {
    raise(SIGKILL);
  }
  return 0;
}

// ---- Records as a fresh start reads them ----

using Record = std::array<Text, 5>;  // name, identifier, password, e-mail, additional information
using Group = std::pair<Text, std::vector<Record>>;
using Records = std::vector<Group>;

// The fields every test account carries, derived from its name; some are empty, one is long, one
// name is Chinese, so that a value cut or mangled on the way shows.
Record recordOf(const Text& name) {
  const Text email = name == "a3" ? Text() : name + "@example.com";
  const Text info = name == "c1" ? Text(3000, 'x') : "info of " + name;
  return {name, "id-" + name, "pw-" + name, email, info};
}

const Text chineseName = "\xd2\xf8\xd0\xd0";
// The groups in order, each with its name and the names of its accounts in order.
using Layout = std::vector<std::pair<Text, std::vector<Text>>>;
const Layout layoutBefore = {
    {"home", {"a1", "a2", "a3", "a4", "a5"}}, {"work", {"b1", chineseName, "b3"}}, {"misc", {"c1", "c2"}}};

Records recordsOf(const Layout& layout) {
  Records records;
  for (const auto& [group, names] : layout) {
    records.emplace_back(group, std::vector<Record>());
    for (const Text& name : names) {
      records.back().second.push_back(recordOf(name));
    }
  }
  return records;
}

// Every group with its name and every account 1 to its count with its five fields, read under
// `password` by a store as the program builds it at start-up.
Records readRecords(const Text& data, const Text& password) {
  PasswordVault vault(data + "bsFsSs.EDU");
  vault.setPassword(password);
  AccountStore store(data, vault);
  Records records;
  const int groups = store.groupCount();
  for (int g = 1; g <= groups; ++g) {
    records.emplace_back(store.groupName(g), std::vector<Record>());
    const int count = store.accountCount();
    for (int k = 1; k <= count; ++k) {
      store.setCurrentAccount(k);
      records.back().second.push_back(
          {store.accountName(), store.accountId(), store.accountPassword(), store.accountEmail(), store.accountInfo()});
    }
  }
  return records;
}

// ---- The commands, as the windows give them ----

void succeedOrFail(const Outcome& outcome) {
  if (!outcome) {
    _exit(3);
  }
}

// The change-password wizard.
void rekey(PasswordVault& vault, AccountStore& store) {
  succeedOrFail(store::changePassword(vault, store, "new"));
}

// The account panel's delete with rows 1 and 3 of group 1 selected.
void deleteSecondAndFourth(PasswordVault&, AccountStore& store) {
  succeedOrFail(store::deleteAccounts(store, 1, {2, 4}));
}

// The move dialog with rows 1 and 3 of group 1 selected and group 2 chosen as the target.
void moveSecondAndFourth(PasswordVault&, AccountStore& store) {
  succeedOrFail(store::moveAccounts(store, 1, {2, 4}, 2));
}

// The group panel deleting group 2 of three: its file goes and the last group's file takes its number.
void deleteSecondGroup(PasswordVault&, AccountStore& store) {
  succeedOrFail(store::deleteGroup(store, 2));
}

// The session of the window or quorvel-cli on the folder, unlocked with the old password, the cost
// of its key files the tests' cheap one.
void inSession(const Text& data, void (*work)(store::DataFolder&)) {
  store::DataFolder folder(data);
  folder.setSealCosts(cheapCost, cheapCost);
  Text password = "old";
  succeedOrFail(folder.open(store::FolderAccess::Write));
  succeedOrFail(folder.unlockFolder(password));
  work(folder);
}

void sealUnderOld(PasswordVault&, AccountStore& store) {
  inSession(store.dataDirectory(), [](store::DataFolder& folder) { succeedOrFail(store::sealFolder(folder, "old")); });
}

void unsealUnderOld(PasswordVault&, AccountStore& store) {
  inSession(store.dataDirectory(),
            [](store::DataFolder& folder) { succeedOrFail(store::unsealFolder(folder, "old")); });
}

void rekeySealed(PasswordVault&, AccountStore& store) {
  inSession(store.dataDirectory(), [](store::DataFolder& folder) {
    succeedOrFail(store::changePassword(folder.vault(), folder.store(), "new"));
  });
}

using Command = void (*)(PasswordVault&, AccountStore&);

struct Scenario {
  const char* name;
  Command command;
  // The password that opens the data once the command has run.
  const char* passwordAfter;
  Layout layoutAfter;
  // The folder is sealed under the old password before the command.
  bool sealedBefore = false;
  // The command writes fresh random bytes (keys, nonces): states are told by their files' names
  // (the lock file aside) and the records they hold, not by their bytes.
  bool random = false;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

const Scenario scenarios[] = {
    {"Rekeying", rekey, "new", layoutBefore},
    {"DeletingTwoAccounts",
     deleteSecondAndFourth,
     "old",
     {{"home", {"a1", "a3", "a5"}}, {"work", {"b1", chineseName, "b3"}}, {"misc", {"c1", "c2"}}}},
    {"MovingTwoAccounts",
     moveSecondAndFourth,
     "old",
     {{"home", {"a1", "a3", "a5"}}, {"work", {"b1", chineseName, "b3", "a2", "a4"}}, {"misc", {"c1", "c2"}}}},
    {"DeletingAGroup", deleteSecondGroup, "old", {layoutBefore[0], layoutBefore[2]}},
    {"Sealing", sealUnderOld, "old", layoutBefore, false, true},
    {"Unsealing", unsealUnderOld, "old", layoutBefore, true, true},
    {"RekeyingASealedFolder", rekeySealed, "new", layoutBefore, true, true},
    {"DeletingAGroupOfASealedFolder", deleteSecondGroup, "old", {layoutBefore[0], layoutBefore[2]}, true, true},
};

// A sealed folder's files are read through its data key, which `password` opens from its key file;
// a folder without a key file is read as it is. False when the key file does not open.
bool readFolderUnder(const Text& data, const Text& password) {
  profile::setFolderCodec(data, nullptr);
  const Text keyPath = data + "quorvel.key";
  if (!std::filesystem::exists(keyPath)) {
    return true;
  }
  store::SecretKey dataKey;
  store::FolderIdentity identity;
  if (!store::openKeyFile(TempFolder::read(keyPath), password, dataKey, identity, cheapCost)) {
    return false;
  }
  profile::setFolderCodec(data, std::make_shared<store::SealedFolderCodec>(std::move(dataKey), identity, cheapCost,
                                                                           cheapCost));
  return true;
}

// The names of a state's files, the lock file aside.
std::vector<std::string> namesOf(const FolderSnapshot& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    if (name != "quorvel.lock") {
      names.push_back(name);
    }
  }
  return names;
}

bool sameState(const FolderSnapshot& one, const FolderSnapshot& other, bool random) {
  return random ? namesOf(one) == namesOf(other) : one == other;
}

// ---- The fixture: the data folder, the child processes, the fresh start ----

enum class Outcome { oldState, newState, neither };

void PrintTo(Outcome outcome, std::ostream* out) {
  *out << (outcome == Outcome::oldState ? "the old state" : outcome == Outcome::newState ? "the new state" : "neither");
}

class CommandCrash : public ::testing::TestWithParam<Scenario> {
 protected:
  CommandCrash() {
    std::filesystem::create_directory(data);
    PasswordVault vault(data + "bsFsSs.EDU");
    AccountStore store(data, vault);
    vault.setPassword("old");
    profile::FileTransaction transaction(data);
    EXPECT_TRUE(vault.writeVerifier());
    for (const auto& [group, names] : layoutBefore) {
      store.addGroup(group);
      for (const Text& name : names) {
        const Record r = recordOf(name);
        store.addAccount(r[0], r[1], r[2], r[3], r[4]);
      }
    }
    EXPECT_TRUE(transaction.commit());
    if (GetParam().sealedBefore) {
      inSession(data, [](store::DataFolder& folder) { EXPECT_TRUE(store::sealFolder(folder, "old")); });
      std::filesystem::remove(data + "quorvel.lock");
    }
    oldState = snapshotOf(data);
  }

  struct ChildEnd {
    bool killed = false;
    int operations = 0;  // the file operations the child saw, when it ran to its end
  };

  // Runs `work` in a child process started afresh on the data folder (nothing parsed remembered, the
  // old password in its vault), killed at its `dieAt`-th file operation (never when 0).
  template <typename Work>
  ChildEnd inChild(int dieAt, Work work) {
    int channel[2];
    if (pipe(channel) != 0) {
      ADD_FAILURE() << "no pipe";
      return {};
    }
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      profile::forgetParsedProfiles();
      PasswordVault vault(data + "bsFsSs.EDU");
      vault.setPassword("old");
      AccountStore store(data, vault);
      // A folder the command has re-keyed already is not opened: the recovery then needs no key.
      if (GetParam().sealedBefore) {
        static_cast<void>(readFolderUnder(data, "old"));
      }
      killAt = dieAt;
      operationsSeen = 0;
      platform::setFileOperationHook(countOrDie);
      work(vault, store);
      platform::setFileOperationHook(nullptr);
      const bool sent = write(channel[1], &operationsSeen, sizeof operationsSeen) == sizeof operationsSeen;
      _exit(sent ? 0 : 4);
    }
    close(channel[1]);
    ChildEnd end;
    const bool reported = read(channel[0], &end.operations, sizeof end.operations) == sizeof end.operations;
    close(channel[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!end.killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported) << "child status " << status;
    }
    return end;
  }

  ChildEnd commandInChild(int dieAt) {
    return inChild(dieAt, [](PasswordVault& vault, AccountStore& store) { GetParam().command(vault, store); });
  }

  ChildEnd recoveryInChild(int dieAt) {
    return inChild(dieAt, [this](PasswordVault&, AccountStore&) {
      if (!profile::recoverFileTransactions(data)) {
        _exit(5);
      }
    });
  }

  // A fresh start of the program on the folder as the last process left it: recovery, then the
  // password gate with each password, then every record read under the one that opens.
  Outcome freshStart() {
    EXPECT_TRUE(profile::recoverFileTransactions(data));
    profile::forgetParsedProfiles();
    PasswordVault vault(data + "bsFsSs.EDU");
    vault.setPassword("old");
    const bool oldOpens = readFolderUnder(data, "old") && vault.checkPassword();
    vault.setPassword("new");
    const bool newOpens = readFolderUnder(data, "new") && vault.checkPassword();
    if (oldOpens == newOpens) {
      ADD_FAILURE() << "the old password " << (oldOpens ? "and" : "nor") << " the new one opens the data";
      return Outcome::neither;
    }
    const Text password = oldOpens ? "old" : "new";
    EXPECT_TRUE(readFolderUnder(data, password));
    const Records records = readRecords(data, password);
    profile::setFolderCodec(data, nullptr);
    const FolderSnapshot files = snapshotOf(data);
    const bool random = GetParam().random;
    if (password == "old" && records == recordsOf(layoutBefore) && sameState(files, oldState, random)) {
      return Outcome::oldState;
    }
    if (password == GetParam().passwordAfter && records == recordsOf(GetParam().layoutAfter) &&
        sameState(files, newState, random)) {
      return Outcome::newState;
    }
    ADD_FAILURE() << "neither the old nor the new state; under the password \"" << password << "\" the records read "
                  << ::testing::PrintToString(records);
    return Outcome::neither;
  }

  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  FolderSnapshot oldState;
  FolderSnapshot newState;
};

TEST_P(CommandCrash, EveryKillEndsInTheOldOrTheNewState) {
  const ChildEnd whole = commandInChild(0);
  ASSERT_FALSE(whole.killed);
  newState = snapshotOf(data);
  ASSERT_TRUE(readFolderUnder(data, GetParam().passwordAfter));
  ASSERT_EQ(readRecords(data, GetParam().passwordAfter), recordsOf(GetParam().layoutAfter));
  profile::setFolderCodec(data, nullptr);
  ASSERT_NE(newState, oldState);
  const int operations = whole.operations;
  ASSERT_GE(operations, 4);

  int endedOld = 0;
  int endedNew = 0;
  for (int k = 1; k <= operations + 1; ++k) {
    SCOPED_TRACE("command killed at file operation " + std::to_string(k) + " of " + std::to_string(operations));
    restoreSnapshot(data, oldState);
    ASSERT_EQ(commandInChild(k).killed, k <= operations);
    const FolderSnapshot afterKill = snapshotOf(data);

    // The start after the kill may itself be killed at any operation of its recovery, and so may the
    // next one; every start that gets through finds the same state.
    Outcome firstEnd = Outcome::neither;
    for (int j = 1;; ++j) {
      SCOPED_TRACE("recovery killed at file operation " + std::to_string(j));
      restoreSnapshot(data, afterKill);
      const bool recoveryKilled = recoveryInChild(j).killed;
      const Outcome end = freshStart();
      ASSERT_NE(end, Outcome::neither);
      if (j == 1) {
        firstEnd = end;
      }
      ASSERT_EQ(end, firstEnd) << "a recovery killed half-way changed the outcome";
      if (!recoveryKilled) {
        break;
      }
    }
    (firstEnd == Outcome::oldState ? endedOld : endedNew) += 1;

    // A command rolled back leaves nothing in the way of giving it again.
    if (firstEnd == Outcome::oldState) {
      ASSERT_FALSE(commandInChild(0).killed);
      EXPECT_TRUE(sameState(snapshotOf(data), newState, GetParam().random)) << "the command given again after the recovery";
    }
  }
  EXPECT_GT(endedOld, 0);
  EXPECT_GT(endedNew, 0);
}

INSTANTIATE_TEST_SUITE_P(MultiFileCommands, CommandCrash, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
