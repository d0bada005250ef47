/*
 * Holds the single DataFolder in a file-local pointer. buildProcessObjects builds it, and an
 * atexit callback deletes it and resets the pointer, which is what processObjectsExist reports.
 */
#include "app/process_objects.h"

#include <cstdlib>

#include "profile/data_folder_names.h"
#include "store/data_folder.h"

namespace {

store::DataFolder* g_dataFolder = nullptr;

void destroyProcessObjects() {
  delete g_dataFolder;
  g_dataFolder = nullptr;
}

}  // namespace

void buildProcessObjects(const Text& runDirectory) {
  g_dataFolder = new store::DataFolder(profile::dataDirectoryOf(runDirectory));
  std::atexit(destroyProcessObjects);
}

store::DataFolder& processDataFolder() {
  return *g_dataFolder;
}

bool processObjectsExist() {
  return g_dataFolder != nullptr;
}
