#include "store/group_files.h"

#include "profile/file_operations.h"

namespace store {

bool isGroupFileName(std::string_view name) {
  return name.size() >= 7 && name.starts_with("data") && name.ends_with(".db");
}

Outcome countGroupFiles(const Text& directory, int& count) {
  return profile::countFiles(directory, isGroupFileName, count);
}

}  // namespace store
