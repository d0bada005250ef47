// Every group of a data folder with its records, read the way a test wants to compare them: the
// names and the five fields of each record a listing shows, in their order. Fails the test when a
// group file cannot be read.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "exchange/exchange_records.h"
#include "store/account_store.h"
#include "store/folder_snapshot.h"

inline exchange::ExchangeGroups recordsOfFolder(const AccountStore& store) {
  store::FolderSnapshot snapshot;
  const Outcome read = store::readFolder(store, store::RecordFields::All, snapshot);
  EXPECT_TRUE(read) << read.what;
  exchange::ExchangeGroups groups;
  for (store::GroupSnapshot& group : snapshot.groups) {
    exchange::ExchangeGroup& copy = groups.emplace_back();
    copy.name = group.name;
    for (const store::RecordEntry& entry : group.records) {
      copy.records.push_back(entry.record);
    }
  }
  return groups;
}
