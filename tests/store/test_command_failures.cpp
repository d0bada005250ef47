// Commands whose commit fails: each store command, run outside any transaction while the file
// operations are made to fail, gives back the system's error and leaves every file of the data folder
// byte for byte as it was, with the verifier still opened by the old password.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "committed_writes.h"
#include "failing_operations.h"
#include "folder_snapshot.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/rekey.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

namespace {

// A data folder under the password "old": group 1 with a gap where its account 2 was deleted
// without a compaction, group 2 with one account, group 3 empty.
struct DataFolder {
  DataFolder() {
    std::filesystem::create_directory(data);
    vault.setPassword("old");
    EXPECT_TRUE(vault.writeVerifier());
    committed(store, [&] { store.addGroup("g1"); });
    for (const char* name : {"a1", "a2", "a3", "a4"}) {
      committed(store, [&] { store.addAccount(name, std::string("id-") + name, "pw", "", std::string(300, 'i')); });
    }
    store.setCurrentAccount(2);
    committed(store, [&] { store.deleteAccount(); });
    committed(store, [&] { store.addGroup("g2"); });
    committed(store, [&] { store.addAccount("b1", "id-b1", "pw-b1", "b@example.com", "info"); });
    committed(store, [&] { store.addGroup("g3"); });
  }

  FolderSnapshot files() const { return snapshotOf(data); }

  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  PasswordVault vault{data + "bsFsSs.EDU"};
  AccountStore store{data, vault};
};

TEST(CommandFailures, EveryCommandGivesTheErrorAndChangesNothing) {
  const struct {
    const char* what;
    std::function<Outcome(DataFolder&)> run;
  } commands[] = {
      {"compact accounts",
       [](DataFolder& f) {
         f.store.selectGroup(1);
         return store::compactAccounts(f.store, 3);
       }},
      {"delete accounts",
       [](DataFolder& f) {
         return store::deleteAccounts(f.store, 1, {1, 4});
       }},
      {"move accounts",
       [](DataFolder& f) {
         return store::moveAccounts(f.store, 1, {1, 3}, 2);
       }},
      {"delete group", [](DataFolder& f) { return store::deleteGroup(f.store, 1); }},
      {"change password", [](DataFolder& f) { return store::changePassword(f.vault, f.store, "new"); }},
  };
  // Each command writes and syncs new files before anything takes the old ones' place.
  const struct {
    const char* operation;
    int error;
  } failures[] = {{"write", ENOSPC}, {"sync", EIO}, {"", EACCES}};

  for (const auto& command : commands) {
    for (const auto& failure : failures) {
      SCOPED_TRACE(std::string(command.what) + ", \"" + failure.operation + "\" failing with " +
                   std::strerror(failure.error));
      DataFolder f;
      const FolderSnapshot before = f.files();
      Outcome outcome;
      {
        FailingOperations failing(failure.error, failure.operation);
        outcome = command.run(f);
        EXPECT_GE(failing.failed(), 1);
      }
      EXPECT_EQ(outcome.error, failure.error);
      EXPECT_FALSE(outcome.what.empty());
      EXPECT_EQ(f.files(), before);
      EXPECT_EQ(f.vault.masterPassword(), "old");
      EXPECT_TRUE(f.vault.checkPassword());
    }
  }
}

}  // namespace
