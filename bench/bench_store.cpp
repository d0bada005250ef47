// Listing a group as the account list does (store::readGroup: the records the file holds, each with
// its name and its deciphered identifier, wiped once the rows are filled) in groups of 100, 1,000 and
// 10,000 accounts.
//
// listGroup starts with nothing parsed, as after the group's file changed, and is measured beside its
// floor in every iteration: the file read and parsed once, every identifier looked up and deciphered
// once. The listing's wipe is timed; the floor's texts are thrown away untimed. The counters give the
// floor's time, the ratio of the two and the time per account.
// listGroupWarm lists a group whose file the profile engine holds parsed already.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "profile/profile_document.h"
#include "store/folder_snapshot.h"

namespace {

class ListingFolder {
 public:
  explicit ListingFolder(int accounts) {
    folder_.vault.setPassword("bench password");
    folder_.lay({{"data1.db", bench::groupBytes("bench", 1, accounts, folder_.vault)}});
    folder_.store.selectGroup(1);
  }

  // What refilling the account list reads, as it reads it: the group's names and identifiers in one
  // snapshot, wiped once the rows are filled.
  std::size_t list() {
    store::GroupSnapshot group;
    if (!store::readGroup(folder_.store, 1, store::RecordFields::NameAndId, group)) {
      std::abort();
    }
    std::size_t total = 0;
    for (const store::RecordEntry& entry : group.records) {
      total += entry.record.name.size() + entry.record.id.size();
    }
    store::wipeGroup(group);
    return total;
  }

  // The floor of list(): the file read and parsed once, every identifier deciphered. Gives back the
  // parsed file and the deciphered identifiers.
  std::pair<profile::detail::ProfileDocument, std::vector<Text>> listFloor() {
    std::pair<profile::detail::ProfileDocument, std::vector<Text>> result(
        profile::detail::ProfileDocument(bench::readFile(folder_.groupPath(1))), std::vector<Text>());
    const profile::detail::ProfileDocument& parsed = result.first;
    const int count = std::stoi(parsed.value("info", "n").value_or("0"));
    result.second.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
      result.second.push_back(folder_.vault.decryptText(parsed.value(std::to_string(k), "id").value_or(Text())));
    }
    return result;
  }

 private:
  bench::DataFolder folder_;
};

void listGroup(benchmark::State& state) {
  ListingFolder folder(static_cast<int>(state.range(0)));
  bench::measureBesideFloor(
      state, [] { profile::forgetParsedProfiles(); }, [&] { benchmark::DoNotOptimize(folder.list()); },
      [&] { return folder.listFloor(); });
}
BENCHMARK(listGroup)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void listGroupWarm(benchmark::State& state) {
  ListingFolder folder(static_cast<int>(state.range(0)));
  folder.list();
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder.list());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(listGroupWarm)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
