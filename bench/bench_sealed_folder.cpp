// Sealed data folders beside unsealed ones: one folder of 10,000 accounts in 20 groups of 500, laid
// afresh (not timed) before every run. Each benchmark runs the sealed operation and its baseline
// alternately in every iteration, and one key derivation at the cost of the folder's key file; the
// counters are medians over the iterations (sealed_ms, baseline_ms, derivation_ms) and the ratio
// that must stay within `bound`, paired within each iteration:
//   open/…      from the password to the listed group: a session opened and unlocked, the group names
//               read and the first group listed; baseline: the same on the unsealed folder. The sealed
//               folder may cost the derivation plus 1.3 × the baseline: ratio = (sealed − derivation)
//               / baseline, bound 1.3. Twice: with a key file of the least cost the program writes,
//               and with one of the tests' cheap cost, whose derivation takes microseconds, so that
//               the part the bound is about is measured without the noise of the derivation's.
//   command/…   one command of the window on a session unlocked and listed beforehand as the window
//               lists it (not timed): add, edit and delete an account, move one to another group,
//               rename a group (which reads every group's name), and the first search (which builds
//               its index from every group); baseline: the same command on the unsealed folder.
//               ratio = sealed / baseline, bound 1.3. The key file is of the cheap cost: the cost
//               changes only the unlock, and a derivation of 64 MiB just before would leave the
//               caches to the sealed side alone.
//   seal, unseal  the whole folder changed in one transaction, with a key file of the least cost;
//               floor: every file of the folder read once and written once durably, plus the
//               derivation. ratio = sealed / floor, bound 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "store/account_commands.h"
#include "store/account_search.h"
#include "store/data_folder.h"
#include "store/folder_snapshot.h"
#include "store/seal_commands.h"
#include "store/seal_cost.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr int kGroups = 20;
constexpr int kAccounts = 10000;
const Text master = "bench master";
// The tests' cheap cost (tests/support/cheap_seal_cost.h): one pass over 8 KiB.
constexpr store::SealCost kCheapCost{1, 8 * 1024};

void check(const Outcome& outcome) {
  if (!outcome) {
    fprintf(stderr, "%s: %d\n", outcome.what.c_str(), outcome.error);
    std::abort();
  }
}

// A session on `data`, opened for writing and unlocked under `master`; a key file down to `floor` is
// accepted, and a new one is written at `floor`.
std::unique_ptr<store::DataFolder> unlockedSession(const std::string& data, const store::SealCost& floor) {
  auto session = std::make_unique<store::DataFolder>(data);
  session->setSealCosts(floor, floor);
  check(session->open(store::FolderAccess::Write));
  Text password = master;
  check(session->unlockFolder(password));
  return session;
}

// One data folder laid out as the 10,000 accounts under `master` again and again, in the old format
// or sealed with a key file of `cost`.
class BenchFolder {
 public:
  BenchFolder(bool sealed, const store::SealCost& cost) : cost_(cost) {
    Files files;
    folder_.vault.setPassword(master);
    const int each = kAccounts / kGroups;
    for (int g = 1; g <= kGroups; ++g) {
      files.emplace_back("data" + std::to_string(g) + ".db",
                         bench::groupBytes("group " + std::to_string(g), (g - 1) * each + 1, each, folder_.vault));
    }
    folder_.lay(files);
    check(folder_.vault.writeVerifier());
    if (sealed) {
      check(store::sealFolder(*unlockedSession(folder_.data, cost_), master));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_.data)) {
      if (entry.path().filename() != "quorvel.lock") {
        files_.emplace_back(entry.path().filename().string(), bench::readFile(entry.path().string()));
      }
    }
  }

  const std::string& data() const { return folder_.data; }
  const store::SealCost& cost() const { return cost_; }

  // The folder as laid out first, with no session on it.
  void lay() {
    session_.reset();
    folder_.lay(files_);
  }
  // The folder as laid out first, with a session unlocked on it.
  store::DataFolder& layUnlocked() {
    lay();
    session_ = unlockedSession(folder_.data, cost_);
    return *session_;
  }

  // The floor of changing the folder's form: each file read once and written once durably.
  void readAndWriteEveryFile() const {
    Files written;
    for (const auto& [name, bytes] : files_) {
      written.emplace_back(folder_.data + name, bench::readFile(folder_.data + name));
    }
    bench::writeFilesDurably(folder_.data, written);
  }

 private:
  store::SealCost cost_;
  bench::DataFolder folder_;
  Files files_;
  std::unique_ptr<store::DataFolder> session_;
};

BenchFolder& unsealedFolder() {
  static BenchFolder folder(false, store::minimumSealCost);
  return folder;
}

BenchFolder& sealedFolder() {
  static BenchFolder folder(true, store::minimumSealCost);
  return folder;
}

BenchFolder& cheaplySealedFolder() {
  static BenchFolder folder(true, kCheapCost);
  return folder;
}

// What one side of a comparison runs: `prepare` (not timed), then `run`.
struct Side {
  std::function<void()> prepare;
  std::function<void()> run;
};

// How the key derivation enters the ratio: taken from the sealed side's time (its own derivation
// is allowed on top of the bound), added to the floor, or not at all.
enum class Derivation { Subtracted, InFloor, Ignored };

struct Bound {
  double times;
  Derivation derivation;
};

double timed(const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the sealed side, the baseline and one derivation at `cost` in every iteration; the sealed
// side's time is the benchmark's time. Counters as the file's opening paragraph says.
void measureSealedBesideBaseline(benchmark::State& state, const Side& sealed, const Side& baseline,
                                 const store::SealCost& cost, const Bound& bound) {
  const auto derive = [&cost] {
    store::SecretKey key;
    const unsigned char salt[store::sealSaltSize] = {};
    check(store::derivePasswordKey(master, salt, cost, key));
  };
  std::vector<double> sealedTimes, baselineTimes, derivationTimes, ratios;
  for (auto _ : state) {
    sealed.prepare();
    const double sealedTime = timed(sealed.run);
    baseline.prepare();
    const double baselineTime = timed(baseline.run);
    const double derivationTime = timed(derive);
    sealedTimes.push_back(sealedTime);
    baselineTimes.push_back(baselineTime);
    derivationTimes.push_back(derivationTime);
    switch (bound.derivation) {
      case Derivation::Subtracted:
        ratios.push_back((sealedTime - derivationTime) / baselineTime);
        break;
      case Derivation::InFloor:
        ratios.push_back(sealedTime / (baselineTime + derivationTime));
        break;
      case Derivation::Ignored:
        ratios.push_back(sealedTime / baselineTime);
        break;
    }
    state.SetIterationTime(sealedTime);
  }
  state.counters["sealed_ms"] = bench::median(sealedTimes) * 1e3;
  state.counters["baseline_ms"] = bench::median(baselineTimes) * 1e3;
  state.counters["derivation_ms"] = bench::median(derivationTimes) * 1e3;
  state.counters["ratio"] = bench::median(ratios);
  state.counters["bound"] = bound.times;
}

// What the window reads once the folder is unlocked: the group names and the first group's rows.
void listFirstGroup(const AccountStore& store) {
  std::vector<Text> names;
  store::GroupSnapshot group;
  check(store::readGroupNames(store, names));
  check(store::readGroup(store, 1, store::RecordFields::NameAndId, group));
  benchmark::DoNotOptimize(group.records.size());
}

// From the password to the listed group: open, unlock, list. The session is kept, so that its end
// (which wipes the key and all that was read) is not timed.
std::unique_ptr<store::DataFolder> openToGroup(BenchFolder& folder) {
  auto session = unlockedSession(folder.data(), folder.cost());
  listFirstGroup(session->store());
  return session;
}

void openToTheListedGroup(benchmark::State& state, BenchFolder& (*sealed)()) {
  std::unique_ptr<store::DataFolder> opened;
  const auto layAfresh = [&opened](BenchFolder& folder) {
    opened.reset();
    folder.lay();
  };
  measureSealedBesideBaseline(state, {[&] { layAfresh(sealed()); }, [&] { opened = openToGroup(sealed()); }},
                              {[&] { layAfresh(unsealedFolder()); }, [&] { opened = openToGroup(unsealedFolder()); }},
                              sealed().cost(), {1.3, Derivation::Subtracted});
}
BENCHMARK_CAPTURE(openToTheListedGroup, least_cost_key, sealedFolder)
    ->Name("open/to_the_listed_group/least_cost_key")
    ->MinTime(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openToTheListedGroup, cheap_key, cheaplySealedFolder)
    ->Name("open/to_the_listed_group/cheap_key")
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The commands of the window, each on the store of the session it is given.
struct Command {
  const char* name;
  std::function<void(AccountStore&)> run;
};

const AccountRecord kRecord{"added", "user@example.com", "a password", "mail@example.com", "notes"};

const Command kCommands[] = {
    {"add_account", [](AccountStore& store) { check(store::addAccount(store, 1, kRecord)); }},
    {"edit_account", [](AccountStore& store) { check(store::updateAccount(store, 1, 250, kRecord)); }},
    {"delete_account", [](AccountStore& store) { check(store::deleteAccounts(store, 1, {250})); }},
    {"move_account", [](AccountStore& store) { check(store::moveAccounts(store, 1, {250}, 2)); }},
    {"rename_group", [](AccountStore& store) { check(store::renameGroup(store, 1, "renamed")); }},
    {"first_search",
     [](AccountStore& store) {
       store::AccountSearch search(store);
       std::vector<store::SearchHit> hits;
       check(search.find("user9999@", hits));
       benchmark::DoNotOptimize(hits.size());
     }},
};

// The store of `folder` laid afresh, unlocked and listed as the window lists it when it opens.
AccountStore& openAsTheWindowDoes(BenchFolder& folder) {
  AccountStore& store = folder.layUnlocked().store();
  listFirstGroup(store);
  return store;
}

void runCommand(benchmark::State& state, const Command& command) {
  AccountStore* sealed = nullptr;
  AccountStore* unsealed = nullptr;
  measureSealedBesideBaseline(
      state, {[&] { sealed = &openAsTheWindowDoes(cheaplySealedFolder()); }, [&] { command.run(*sealed); }},
      {[&] { unsealed = &openAsTheWindowDoes(unsealedFolder()); }, [&] { command.run(*unsealed); }}, kCheapCost,
      {1.3, Derivation::Ignored});
}

const bool kCommandsRegistered = [] {
  for (const Command& each : kCommands) {
    benchmark::RegisterBenchmark((std::string("command/") + each.name).c_str(),
                                 [&each](benchmark::State& state) { runCommand(state, each); })
        ->MinTime(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// Sealing the unsealed folder, or unsealing the sealed one, beside reading and writing its files.
void changeForm(benchmark::State& state, bool seal) {
  BenchFolder& folder = seal ? unsealedFolder() : sealedFolder();
  store::DataFolder* session = nullptr;
  measureSealedBesideBaseline(
      state,
      {[&] { session = &folder.layUnlocked(); },
       [&] { check(seal ? store::sealFolder(*session, master) : store::unsealFolder(*session, master)); }},
      {[&] { folder.lay(); }, [&] { folder.readAndWriteEveryFile(); }}, store::minimumSealCost,
      {1.5, Derivation::InFloor});
}
BENCHMARK_CAPTURE(changeForm, seal, true)
    ->Name("seal/10000_accounts")
    ->MinTime(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeForm, unseal, false)
    ->Name("unseal/10000_accounts")
    ->MinTime(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
