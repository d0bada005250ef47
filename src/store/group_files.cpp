/*
 * Counts a folder's group files by handing profile::countFiles the group-file name test.
 */
#include "store/group_files.h"

#include "profile/data_folder_names.h"
#include "profile/file_operations.h"

namespace store {

Outcome countGroupFiles(const Text& directory, int& count) {
  return profile::countFiles(directory, profile::isGroupFileName, count);
}

}  // namespace store
