#include "exchange/store_exchange.h"

#include <utility>

#include "exchange/formats.h"
#include "platform/memory_privacy.h"
#include "store/folder_snapshot.h"

namespace exchange {

namespace {

// The path of the file a failed read of the folder names: its `what` is "read " and the path.
Text unreadableFile(const Outcome& read) {
  const Text prefix = "read ";
  return read.what.starts_with(prefix) ? read.what.substr(prefix.size()) : read.what;
}

}  // namespace

ExportedFolder::~ExportedFolder() {
  platform::wipe(bytes);
}

Outcome exportFolder(const AccountStore& store, Format format, ExportedFolder& exported) {
  platform::wipe(exported.bytes);
  exported.groups = 0;
  exported.records = 0;
  exported.tally = WriteTally();
  store::FolderSnapshot snapshot;
  if (const Outcome read = store::readFolder(store, store::RecordFields::All, snapshot); !read) {
    return Outcome::failure(read.error, unreadableFile(read));
  }
  // The records move out of the snapshot, which wipes what they leave behind; these copies are
  // wiped once the file is formatted.
  ExchangeGroups groups;
  groups.reserve(snapshot.groups.size());
  for (store::GroupSnapshot& read : snapshot.groups) {
    ExchangeGroup& group = groups.emplace_back();
    group.name = std::move(read.name);
    group.records.reserve(read.records.size());
    for (store::RecordEntry& entry : read.records) {
      group.records.push_back(std::move(entry.record));
    }
    exported.records += static_cast<int>(group.records.size());
  }
  exported.groups = static_cast<int>(groups.size());
  exported.bytes = exportBytes(format, groups, exported.tally);
  store::wipeGroupsOfRecords(groups);
  return Outcome::success();
}

}  // namespace exchange
