// Records in and out at 10,000 accounts in 10 groups, in both formats, each measured beside its floor
// in every iteration (the counters give the floor's time, the ratio and the time per account):
//   exportRecords  every record read out of the data folder and written as a KeePass 2 XML or CSV
//                  file. Floor: every group file read and parsed once, every protected field
//                  deciphered once, the file formatted by the same writer and written once.
//   importRecords  a KeePass 2 XML or CSV file read and its records added to an empty data folder in
//                  one transaction. Floor: the file parsed by the same reader, every protected field
//                  enciphered once, every group file formatted and written once.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_data_folder.h"
#include "exchange/exchange_files.h"
#include "exchange/formats.h"
#include "exchange/store_exchange.h"
#include "profile/profile_document.h"
#include "store/records_import.h"

namespace {

using profile::detail::ProfileDocument;
using Files = std::vector<std::pair<std::string, std::string>>;

constexpr int groupCount = 10;

exchange::Format formatOf(const benchmark::State& state) {
  return state.range(1) == 0 ? exchange::Format::KeePassXml : exchange::Format::Csv;
}

// The accounts of fieldsOf spread over the groups, as group files enciphered by `vault`.
Files groupFiles(int accounts, const PasswordVault& vault) {
  Files files;
  for (int g = 1; g <= groupCount; ++g) {
    const int first = (g - 1) * accounts / groupCount + 1;
    const int count = g * accounts / groupCount - (g - 1) * accounts / groupCount;
    files.emplace_back("data" + std::to_string(g) + ".db",
                       bench::groupBytes("group " + std::to_string(g), first, count, vault));
  }
  return files;
}

void exportRecords(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const exchange::Format format = formatOf(state);
  bench::DataFolder folder;
  folder.vault.setPassword("master");
  const Files files = groupFiles(accounts, folder.vault);
  const std::string output = folder.data + "../export";

  bench::measureBesideFloor(
      state, [&] { folder.lay(files); },
      [&] {
        exchange::ExportedFolder exported;
        if (!exchange::exportFolder(folder.store, format, exported) ||
            !exchange::writeExportFile(output, exported.bytes, folder.data)) {
          state.SkipWithError("the export was not written");
        }
      },
      [&] {
        exchange::ExchangeGroups groups;
        for (const auto& [name, bytes] : files) {
          const ProfileDocument document(bench::readFile(folder.data + name));
          exchange::ExchangeGroup& group = groups.emplace_back();
          group.name = document.value("info", "name").value_or("");
          const int count = std::stoi(document.value("info", "n").value_or("0"));
          for (int k = 1; k <= count; ++k) {
            const std::string section = std::to_string(k);
            const auto field = [&](const char* key) {
              return folder.vault.decryptText(document.value(section, key).value_or(""));
            };
            group.records.push_back({document.value(section, "name").value_or(""), field("id"), field("password"),
                                     field("email"), field("cptinfo")});
          }
        }
        exchange::WriteTally tally;
        bench::writeFilesDurably(folder.data + "..", {{output, exchange::exportBytes(format, groups, tally)}});
        return groups;
      });
}
BENCHMARK(exportRecords)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"accounts", "csv"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void importRecords(benchmark::State& state) {
  const int accounts = static_cast<int>(state.range(0));
  const exchange::Format format = formatOf(state);
  bench::DataFolder folder;
  folder.vault.setPassword("master");
  // The file to import: the records an export of the same accounts writes.
  folder.lay(groupFiles(accounts, folder.vault));
  exchange::ExportedFolder exported;
  if (!exchange::exportFolder(folder.store, format, exported)) {
    state.SkipWithError("the file to import was not made");
    return;
  }
  const std::string file = exported.bytes;

  bench::measureBesideFloor(
      state, [&] { folder.lay({}); },
      [&] {
        const exchange::ReadResult read = exchange::readExchangeFile(format, file);
        if (!read.ok() || read.tally.records != accounts || !store::addGroupsOfRecords(folder.store, read.groups)) {
          state.SkipWithError("the import was not committed");
        }
      },
      [&] {
        const exchange::ReadResult read = exchange::readExchangeFile(format, file);
        Files written;
        int number = 0;
        for (const exchange::ExchangeGroup& group : read.groups) {
          std::string bytes = "[info]\r\nname=" + group.name + "\r\nn=" + std::to_string(group.records.size()) + "\r\n";
          int k = 0;
          for (const AccountRecord& record : group.records) {
            bytes.append("[").append(std::to_string(++k)).append("]\r\nname=").append(record.name);
            bytes.append("\r\nid=").append(folder.vault.encryptText(record.id));
            bytes.append("\r\npassword=").append(folder.vault.encryptText(record.password));
            bytes.append("\r\nemail=").append(folder.vault.encryptText(record.email));
            bytes.append("\r\ncptinfo=").append(folder.vault.encryptText(record.info)).append("\r\n");
          }
          written.emplace_back(folder.data + "data" + std::to_string(++number) + ".db", std::move(bytes));
        }
        bench::writeFilesDurably(folder.data, written);
        return read.groups;
      });
}
BENCHMARK(importRecords)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"accounts", "csv"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
