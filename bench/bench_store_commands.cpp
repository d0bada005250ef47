// The store's heavy commands on a group of accounts: compacting after the first account was deleted
// (every record moves down one place) and re-keying every record with a new master password. Both
// gather their writes in a file transaction of their own; "outer" runs them inside a caller's
// transaction that also holds the deletion, as a user command would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_transaction.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

namespace {

class CommandFolder {
 public:
  explicit CommandFolder(int accounts) {
    std::filesystem::create_directory(data_);
    vault_.setPassword("first");
    vault_.writeVerifier();
    bytes_ = "[info]\r\nname=bench\r\nn=" + std::to_string(accounts) + "\r\n";
    for (int k = 1; k <= accounts; ++k) {
      const std::string n = std::to_string(k);
      bytes_.append("[").append(n).append("]\r\nname=account ").append(n);
      bytes_.append("\r\nid=").append(vault_.encryptText("user" + n));
      bytes_.append("\r\npassword=").append(vault_.encryptText("password " + n));
      bytes_.append("\r\nemail=").append(vault_.encryptText("user" + n + "@example.com"));
      bytes_.append("\r\ncptinfo=").append(vault_.encryptText("info " + n)).append("\r\n");
    }
    reset();
  }
  ~CommandFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void reset() {
    std::ofstream out(data_ + "data1.db", std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    out.close();
    vault_.setPassword("first");
    store_.selectGroup(1);
  }

  void deleteFirstAndCompact(bool inTransaction) {
    auto run = [&] {
      const int count = store_.accountCount();
      store_.setCurrentAccount(1);
      store_.deleteAccount();
      compactAccounts(store_, count - 1);
    };
    if (inTransaction) {
      platform::FileTransaction transaction(data_);
      run();
      transaction.commit();
    } else {
      run();
    }
  }

  void changePassword(bool inTransaction) {
    if (inTransaction) {
      platform::FileTransaction transaction(data_);
      vault_.changePassword("second", store_);
      transaction.commit();
    } else {
      vault_.changePassword("second", store_);
    }
  }

 private:
  static std::string makeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    return pattern;
  }

  std::string root_ = makeRoot();
  std::string data_ = root_ + "/data/";
  std::string bytes_;
  PasswordVault vault_{data_ + "bsFsSs.EDU"};
  AccountStore store_{data_, vault_};
};

void compactAfterDeletingTheFirst(benchmark::State& state) {
  CommandFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    folder.reset();
    state.ResumeTiming();
    folder.deleteFirstAndCompact(state.range(1) != 0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(compactAfterDeletingTheFirst)
    ->ArgNames({"accounts", "outer"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

void changePasswordOfAGroup(benchmark::State& state) {
  CommandFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    folder.reset();
    state.ResumeTiming();
    folder.changePassword(state.range(1) != 0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(changePasswordOfAGroup)
    ->ArgNames({"accounts", "outer"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
