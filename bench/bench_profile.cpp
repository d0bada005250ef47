// Speed of the profile-file engine on a group-sized file of 10,000 account sections: reading every
// value with a cold parse and from the cache, listing (two reads per account), and writing 10,000
// values in one file transaction including its commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile/file_transaction.h"
#include "profile/profile.h"

namespace {

constexpr int accounts = 10000;
// Each of the 10,000 account sections holds these five keys, so one pass of readEveryValue reads
// 50,000 values.
const std::vector<std::string> keys = {"name", "id", "pw", "email", "info"};

// A temporary folder holding one group file, built through the profile engine and removed with the
// object.
class GroupFile {
 public:
  GroupFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    folder_ = pattern;
    path_ = folder_ + "/data1.db";
    // All 50,002 writes share one transaction, so the file is committed once at the end.
    profile::FileTransaction transaction(folder_);
    bool written = profile::writeValue(path_, "info", "name", "bench") &&
                   profile::writeValue(path_, "info", "n", std::to_string(accounts));
    for (int k = 1; k <= accounts; ++k) {
      for (const std::string& key : keys) {
        // The call comes before `&& written`, so a failed write never skips the writes after it;
        // `written` only remembers that one failed.
        written = profile::writeValue(path_, std::to_string(k), key, valueText(k, 0)) && written;
      }
    }
    if (!transaction.commit() || !written) {
      std::abort();
    }
  }
  ~GroupFile() { std::filesystem::remove_all(folder_); }

  // An enciphered field as stored: comma-separated hexadecimal bytes.
  static std::string valueText(int k, int round) {
    std::string text;
    for (int i = 0; i < 16; ++i) {
      // Each number is in 10 … 99, so always two digits: for k = 1, i = 0, round = 0 it is 7 % 90
      // + 10 = 17.
      text += std::to_string((k * 7 + i * 13 + round) % 90 + 10) + ",";
    }
    // Drops the trailing comma; the loop always runs 16 times, so the text is 47 characters.
    text.pop_back();
    return text;
  }

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

GroupFile& groupFile() {
  // Built on first use and shared by every benchmark here, before any timed loop starts.
  static GroupFile file;
  return file;
}

std::vector<std::string> sectionNames() {
  std::vector<std::string> names;
  for (int k = 1; k <= accounts; ++k) {
    names.push_back(std::to_string(k));
  }
  return names;
}

void readEveryValue(benchmark::State& state, bool cold) {
  const GroupFile& file = groupFile();
  const std::vector<std::string> sections = sectionNames();
  // Parses and caches the file before timing, so the cached run never pays a parse.
  profile::readValue(file.path(), "info", "n");
  for (auto _ : state) {
    if (cold) {
      // Dropping the cache here makes the first read of each iteration parse the whole file again.
      profile::forgetParsedProfiles();
    }
    for (const std::string& section : sections) {
      for (const std::string& key : keys) {
        benchmark::DoNotOptimize(profile::readValue(file.path(), section, key));
      }
    }
  }
  // Counts iterations × 10,000 sections × 5 keys.
  state.SetItemsProcessed(state.iterations() * accounts * static_cast<int64_t>(keys.size()));
}

void BM_ReadEveryValueColdParse(benchmark::State& state) {
  readEveryValue(state, true);
}
BENCHMARK(BM_ReadEveryValueColdParse)->Unit(benchmark::kMillisecond);

void BM_ReadEveryValueCached(benchmark::State& state) {
  readEveryValue(state, false);
}
BENCHMARK(BM_ReadEveryValueCached)->Unit(benchmark::kMillisecond);

void BM_ParseOnce(benchmark::State& state) {
  const GroupFile& file = groupFile();
  for (auto _ : state) {
    // Without this, every read after the first would come from the cache and no parse would be
    // timed.
    profile::forgetParsedProfiles();
    benchmark::DoNotOptimize(profile::readValue(file.path(), "info", "n"));
  }
}
BENCHMARK(BM_ParseOnce)->Unit(benchmark::kMillisecond);

// What listing a group reads: each account's name and identifier.
void BM_ListGroupReads(benchmark::State& state) {
  const GroupFile& file = groupFile();
  const std::vector<std::string> sections = sectionNames();
  for (auto _ : state) {
    for (const std::string& section : sections) {
      benchmark::DoNotOptimize(profile::readValue(file.path(), section, "name"));
      benchmark::DoNotOptimize(profile::readValue(file.path(), section, "id"));
    }
  }
  state.SetItemsProcessed(state.iterations() * accounts * 2);
}
BENCHMARK(BM_ListGroupReads)->Unit(benchmark::kMillisecond);

void BM_WriteValuesInOneTransaction(benchmark::State& state) {
  const GroupFile& file = groupFile();
  const std::vector<std::string> sections = sectionNames();
  int round = 0;
  for (auto _ : state) {
    // Each round shifts every number by one, for example 17 at setup becomes 18 in round 1, so
    // each commit writes values that differ from those already stored.
    ++round;
    profile::FileTransaction transaction(file.folder());
    bool written = true;
    for (int k = 1; k <= accounts; ++k) {
      written = profile::writeValue(file.path(), sections[k - 1], "id", GroupFile::valueText(k, round)) && written;
    }
    if (!transaction.commit() || !written) {
      // Marks the benchmark as failed without stopping the program.
      state.SkipWithError("commit failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * accounts);
}
BENCHMARK(BM_WriteValuesInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace
