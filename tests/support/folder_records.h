// Every group of a data folder with its records, read the way a test wants to compare them: the
// names and the five fields of each record a listing shows, in their order. Fails the test when a
// group file cannot be read.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "store/account_store.h"
#include "store/folder_snapshot.h"
#include "store/records_import.h"

inline std::vector<store::GroupOfRecords> recordsOfFolder(const AccountStore& store) {
  store::FolderSnapshot snapshot;
  const Outcome read = store::readFolder(store, store::RecordFields::All, snapshot);
  EXPECT_TRUE(read) << read.what;
  std::vector<store::GroupOfRecords> groups;
  for (store::GroupSnapshot& group : snapshot.groups) {
    store::GroupOfRecords& copy = groups.emplace_back();
    copy.name = group.name;
    for (const store::RecordEntry& entry : group.records) {
      copy.records.push_back(entry.record);
    }
  }
  return groups;
}
