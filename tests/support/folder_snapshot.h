// Every file of a folder with its bytes, for comparing whole states of a data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "profile/data_folder_names.h"
#include "profile/file_operations.h"
#include "temp_folder.h"

using FolderSnapshot = std::map<std::string, std::string>;

inline FolderSnapshot snapshotOf(const std::string& folder) {
  FolderSnapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
  }
  return files;
}

// Makes `folder` hold exactly `files`.
inline void restoreSnapshot(const std::string& folder, const FolderSnapshot& files) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove(entry.path());
  }
  for (const auto& [name, bytes] : files) {
    TempFolder::write(folder + "/" + name, bytes);
  }
}

// The number of files in `folder` named as groups are ("data…db"), as a transaction open on the
// calling thread sees them.
inline int groupFilesIn(const std::string& folder) {
  int count = 0;
  EXPECT_TRUE(profile::countFiles(folder, profile::isGroupFileName, count)) << folder;
  return count;
}
