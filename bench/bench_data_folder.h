// What the store benchmarks share: a data folder in a temporary folder, filled with group files of
// generated accounts written in one go, and the pieces the floors are built from (reading a file
// whole, writing files durably once each). A floor is the least work an operation needs: each file
// it reads read and parsed once, each field it must decipher or encipher run through the cipher once,
// each file it changes written once; the operation is measured beside it in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "profile/profile.h"
#include "store/account_store.h"
#include "vault/password_vault.h"

namespace bench {

// The five fields of generated account k.
struct Fields {
  std::string name, id, password, email, info;
};
inline Fields fieldsOf(int k) {
  const std::string n = std::to_string(k);
  return {"account " + n, "user" + n + "@example.com", "password " + n, "mail" + n + "@example.com",
          "some additional information about account " + n};
}

// The bytes of a group file named `name` holding accounts first … first + count − 1 of fieldsOf,
// numbered 1 … count, enciphered by `vault`.
inline std::string groupBytes(const std::string& name, int first, int count, const PasswordVault& vault) {
  std::string bytes = "[info]\r\nname=" + name + "\r\nn=" + std::to_string(count) + "\r\n";
  for (int k = 1; k <= count; ++k) {
    const Fields f = fieldsOf(first + k - 1);
    bytes.append("[").append(std::to_string(k)).append("]\r\nname=").append(f.name);
    bytes.append("\r\nid=").append(vault.encryptText(f.id));
    bytes.append("\r\npassword=").append(vault.encryptText(f.password));
    bytes.append("\r\nemail=").append(vault.encryptText(f.email));
    bytes.append("\r\ncptinfo=").append(vault.encryptText(f.info)).append("\r\n");
  }
  return bytes;
}

// The whole content of `path`, read with plain system calls.
inline std::string readFile(const std::string& path) {
  std::string bytes;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::abort();
  }
  struct stat status {};
  fstat(descriptor, &status);
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got <= 0) {
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  close(descriptor);
  return bytes;
}

inline void writeAndSync(const std::string& path, const std::string& bytes, bool sync) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      (sync && fsync(descriptor) != 0)) {
    std::abort();
  }
  close(descriptor);
}

// The floor of writing files: each written once beside its old self and synced, then renamed over
// it, then the folder synced once. Every file is replaced atomically, not all of them together: what
// the commit record adds on top of this is part of what the operations are measured for.
inline void writeFilesDurably(const std::string& folder,
                              const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [path, bytes] : files) {
    writeAndSync(path + ".floor", bytes, true);
  }
  for (const auto& [path, bytes] : files) {
    if (rename((path + ".floor").c_str(), path.c_str()) != 0) {
      std::abort();
    }
  }
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  fsync(descriptor);
  close(descriptor);
}

// A data folder with a vault and a store on it, removed when the object goes.
class DataFolder {
 public:
  DataFolder() { std::filesystem::create_directory(data); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string groupPath(int n) const { return store.groupPath(n); }

  // Makes the folder hold exactly `files` (file name → bytes), written without syncing, and lets the
  // file system's clock move on, so that the profile engine can trust the files' stamps at once (a
  // file changed within the current clock tick is read again on every use) and nothing parsed before
  // is used.
  void lay(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
      std::filesystem::remove(entry.path());
    }
    for (const auto& [name, bytes] : files) {
      writeAndSync(data + name, bytes, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    profile::forgetParsedProfiles();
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

 public:
  const std::string data = root_ + "/data/";
  PasswordVault vault{data + "bsFsSs.EDU"};
  AccountStore store{data, vault};
};

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the operation and its floor alternately, each after `prepare` set the folder up again (not
// timed). The operation's time is the benchmark's time. Since other processes share the machine, the
// counters use medians: the operation's and the floor's time per run, their ratio, and the
// operation's time per account (the benchmark's first argument). A floor returns what it built, so
// that throwing it away is not timed.
template <typename Prepare, typename Operation, typename Floor>
void measureBesideFloor(benchmark::State& state, Prepare prepare, Operation operation, Floor floor) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> operationTimes;
  std::vector<double> floorTimes;
  for (auto _ : state) {
    prepare();
    const Clock::time_point start = Clock::now();
    operation();
    const double operationTime = std::chrono::duration<double>(Clock::now() - start).count();

    prepare();
    const Clock::time_point floorStart = Clock::now();
    {
      const auto built = floor();
      floorTimes.push_back(std::chrono::duration<double>(Clock::now() - floorStart).count());
      benchmark::DoNotOptimize(built);
    }
    operationTimes.push_back(operationTime);
    state.SetIterationTime(operationTime);
  }
  const double operationMedian = median(operationTimes);
  const double floorMedian = median(floorTimes);
  state.counters["op_ms"] = operationMedian * 1e3;
  state.counters["floor_ms"] = floorMedian * 1e3;
  state.counters["ratio"] = operationMedian / floorMedian;
  state.counters["us_per_account"] = operationMedian * 1e6 / static_cast<double>(state.range(0));
}

}  // namespace bench
