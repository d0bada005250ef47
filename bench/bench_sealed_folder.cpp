// Sealed data folders beside unsealed ones, 10,000 accounts in 20 groups (the second argument: 1
// sealed, 0 not), at the least cost a key file may have (the tuned cost only adds to the derivation,
// which the floors include):
//   openToGroup  a session opened and unlocked, the group names read and the first group listed.
//                Floor: the verifier and the group file read once as they lie on disk.
//   addAccount   one account added to the first group through the session. Floor: its file read
//                once and written once durably.
//   seal / unseal  the whole folder changed in one transaction. Floor: one derivation, then every
//                file read once and written once durably.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "store/account_commands.h"
#include "store/data_folder.h"
#include "store/folder_snapshot.h"
#include "store/seal_commands.h"
#include "store/seal_cost.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr int groups = 20;
const Text master = "bench master";

// The folder's files in the old format: 20 groups of accounts / 20 each, under `master`.
Files oldFormatFiles(int accounts) {
  PasswordVault vault("unused");
  vault.setPassword(master);
  Files files;
  const int each = accounts / groups;
  for (int g = 1; g <= groups; ++g) {
    files.emplace_back("data" + std::to_string(g) + ".db", bench::groupBytes("group " + std::to_string(g),
                                                                              (g - 1) * each + 1, each, vault));
  }
  return files;
}

// Lays the folder out, sealed when `sealed`, and keeps the files to lay it again.
Files prepared(bench::DataFolder& folder, int accounts, bool sealed) {
  Files files = oldFormatFiles(accounts);
  folder.lay(files);
  folder.vault.setPassword(master);
  if (!folder.vault.writeVerifier()) {
    std::abort();
  }
  if (sealed) {
    store::DataFolder session(folder.data);
    session.setSealCosts(store::minimumSealCost, store::minimumSealCost);
    Text password = master;
    Outcome step = session.open(store::FolderAccess::Write);
    if (step) step = session.unlockFolder(password);
    if (step) step = store::sealFolder(session, master);
    if (!step) {
      fprintf(stderr, "%s %d\n", step.what.c_str(), step.error);
      std::abort();
    }
  }
  Files laid;
  for (const auto& entry : std::filesystem::directory_iterator(folder.data)) {
    if (entry.path().filename() != "quorvel.lock") {
      laid.emplace_back(entry.path().filename().string(), bench::readFile(entry.path().string()));
    }
  }
  return laid;
}

void openSession(store::DataFolder& session) {
  session.setSealCosts(store::minimumSealCost, store::minimumSealCost);
  Text password = master;
  Outcome step = session.open(store::FolderAccess::Write);
  if (step) step = session.unlockFolder(password);
  if (!step) {
    fprintf(stderr, "%s %d\n", step.what.c_str(), step.error);
    std::abort();
  }
}

void BM_OpenToGroup(benchmark::State& state) {
  bench::DataFolder folder;
  const Files files = prepared(folder, static_cast<int>(state.range(0)), state.range(1) == 1);
  bench::measureBesideFloor(
      state, [&] { folder.lay(files); },
      [&] {
        store::DataFolder session(folder.data);
        openSession(session);
        std::vector<Text> names;
        store::GroupSnapshot group;
        Outcome step = store::readGroupNames(session.store(), names);
        if (step) step = store::readGroup(session.store(), 1, store::RecordFields::NameAndId, group);
        if (!step) {
          fprintf(stderr, "%s %d\n", step.what.c_str(), step.error);
          std::abort();
        }
      },
      [&] {
        const bool sealed = state.range(1) == 1;
        return std::make_pair(bench::readFile(folder.data + (sealed ? "bsFsSs.qvs" : "bsFsSs.EDU")),
                              bench::readFile(folder.data + (sealed ? "data1.qvs" : "data1.db")));
      });
}
BENCHMARK(BM_OpenToGroup)->Args({10000, 0})->Args({10000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddAccount(benchmark::State& state) {
  bench::DataFolder folder;
  const Files files = prepared(folder, static_cast<int>(state.range(0)), state.range(1) == 1);
  store::DataFolder* session = nullptr;
  bench::measureBesideFloor(
      state,
      [&] {
        delete session;
        folder.lay(files);
        session = new store::DataFolder(folder.data);
        openSession(*session);
      },
      [&] {
        if (!store::addAccount(session->store(), 1, {"added", "id", "pw", "", ""})) {
          std::abort();
        }
      },
      [&] {
        const std::string onDisk = folder.data + (state.range(1) == 1 ? "data1.qvs" : "data1.db");
        Files written{{onDisk, bench::readFile(onDisk)}};
        bench::writeFilesDurably(folder.data, written);
        return written.size();
      });
  delete session;
}
BENCHMARK(BM_AddAccount)->Args({10000, 0})->Args({10000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SealOrUnseal(benchmark::State& state) {
  const bool unseal = state.range(1) == 1;
  bench::DataFolder folder;
  const Files files = prepared(folder, static_cast<int>(state.range(0)), unseal);
  store::DataFolder* session = nullptr;
  bench::measureBesideFloor(
      state,
      [&] {
        delete session;
        folder.lay(files);
        session = new store::DataFolder(folder.data);
        openSession(*session);
      },
      [&] {
        if (!(unseal ? store::unsealFolder(*session, master) : store::sealFolder(*session, master))) {
          std::abort();
        }
      },
      [&] {
        store::SecretKey key;
        const unsigned char salt[store::sealSaltSize] = {};
        if (!store::derivePasswordKey(master, salt, store::minimumSealCost, key)) {
          std::abort();
        }
        Files written;
        for (const auto& [name, bytes] : files) {
          written.emplace_back(folder.data + name, bench::readFile(folder.data + name));
        }
        bench::writeFilesDurably(folder.data, written);
        return written.size();
      });
  delete session;
}
BENCHMARK(BM_SealOrUnseal)->Args({10000, 0})->Args({10000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
