// Listing a group as the account list does: for each account its name and its deciphered identifier.
// Groups of 100, 1,000 and 10,000 accounts, read once the profile engine holds the parsed file
// ("warm") and right after the file changed on disk, so that the first read parses it again ("cold").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/account_store.h"
#include "vault/password_vault.h"

namespace {

class GroupFolder {
 public:
  explicit GroupFolder(int accounts) {
    std::filesystem::create_directory(data_);
    vault_.setPassword("bench password");
    // Written in one go: adding 10,000 accounts one write at a time would take most of the run.
    bytes_ = "[info]\r\nname=bench\r\nn=" + std::to_string(accounts) + "\r\n";
    for (int k = 1; k <= accounts; ++k) {
      const std::string n = std::to_string(k);
      bytes_.append("[").append(n).append("]\r\nname=account ").append(n);
      bytes_.append("\r\nid=").append(vault_.encryptText("user" + n + "@example.com"));
      bytes_.append("\r\npassword=").append(vault_.encryptText("password " + n));
      bytes_.append("\r\nemail=").append(vault_.encryptText("user" + n + "@example.com"));
      bytes_.append("\r\ncptinfo=")
          .append(vault_.encryptText("some additional information about account " + n))
          .append("\r\n");
    }
    touch();
    store_.selectGroup(1);
  }
  ~GroupFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Writes the group file again, so its stamp changes and the next read parses it afresh.
  void touch() {
    std::ofstream out(data_ + "data1.db", std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }

  // What refilling the account list reads.
  std::size_t list() {
    std::size_t total = 0;
    const int count = store_.accountCount();
    for (int k = 1; k <= count; ++k) {
      store_.setCurrentAccount(k);
      total += store_.accountName().size() + store_.accountId().size();
    }
    return total;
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

void listGroupWarm(benchmark::State& state) {
  GroupFolder folder(static_cast<int>(state.range(0)));
  folder.list();
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder.list());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(listGroupWarm)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void listGroupCold(benchmark::State& state) {
  GroupFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    folder.touch();
    state.ResumeTiming();
    benchmark::DoNotOptimize(folder.list());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(listGroupCold)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
