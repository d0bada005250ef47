// Searching 10,000 accounts in 20 groups of 500, as the main window's search field does.
//
// firstSearch starts with nothing parsed and no index, as the first keystroke after the program
// started or after a command changed the data: it reads every group file and deciphers every
// identifier, e-mail address and notes field, then filters. It is measured beside its floor in every
// iteration: each file read and parsed once, each of those fields looked up and deciphered once.
// laterKeystroke filters the index that the first search built, for a text that matches a few
// accounts, one that matches all of them, and one that matches none.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "profile/profile_document.h"
#include "store/account_search.h"

namespace {

constexpr int kGroups = 20;
constexpr int kAccountsPerGroup = 500;

class SearchFolder {
 public:
  SearchFolder() {
    folder_.vault.setPassword("bench password");
    std::vector<std::pair<std::string, std::string>> files;
    for (int group = 1; group <= kGroups; ++group) {
      files.emplace_back("data" + std::to_string(group) + ".db",
                         bench::groupBytes("group " + std::to_string(group), (group - 1) * kAccountsPerGroup + 1,
                                           kAccountsPerGroup, folder_.vault));
    }
    folder_.lay(files);
  }

  store::AccountSearch& search() { return search_; }

  // The floor of a first search: every group file read and parsed once, every name looked up and
  // every identifier, e-mail address and notes field looked up and deciphered once. Gives back the
  // parsed files and the texts.
  std::pair<std::vector<profile::detail::ProfileDocument>, std::vector<Text>> floor() const {
    std::pair<std::vector<profile::detail::ProfileDocument>, std::vector<Text>> result;
    result.second.reserve(static_cast<std::size_t>(4 * kGroups * kAccountsPerGroup));
    for (int group = 1; group <= kGroups; ++group) {
      const profile::detail::ProfileDocument& parsed =
          result.first.emplace_back(bench::readFile(folder_.groupPath(group)));
      const int count = std::stoi(parsed.value("info", "n").value_or("0"));
      for (int k = 1; k <= count; ++k) {
        const std::string section = std::to_string(k);
        result.second.push_back(parsed.value(section, "name").value_or(Text()));
        for (const char* key : {"id", "email", "cptinfo"}) {
          result.second.push_back(folder_.vault.decryptText(parsed.value(section, key).value_or(Text())));
        }
      }
    }
    return result;
  }

 private:
  bench::DataFolder folder_;
  store::AccountSearch search_{folder_.store};
};

void firstSearch(benchmark::State& state) {
  SearchFolder folder;
  bench::measureBesideFloor(
      state,
      [&] {
        folder.search().clear();
        profile::forgetParsedProfiles();
      },
      [&] {
        std::vector<store::SearchHit> hits;
        benchmark::DoNotOptimize(folder.search().find("user9999@", hits).ok());
      },
      [&] { return folder.floor(); });
}
BENCHMARK(firstSearch)->Arg(kGroups* kAccountsPerGroup)->UseManualTime()->Unit(benchmark::kMillisecond);

void laterKeystroke(benchmark::State& state, const char* typed) {
  SearchFolder folder;
  std::vector<store::SearchHit> hits;
  benchmark::DoNotOptimize(folder.search().find("x", hits).ok());
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder.search().find(typed, hits).ok());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK_CAPTURE(laterKeystroke, a_few, "USER123")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(laterKeystroke, all, "account")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(laterKeystroke, none, "nowhere")->Unit(benchmark::kMillisecond);

}  // namespace
