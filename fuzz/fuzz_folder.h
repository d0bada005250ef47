// A scratch folder for one fuzzing process, and a way to give each input its own fresh file, so the
// profile engine's cache never mistakes one input's file for another's.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline void removeFuzzFolder();

inline const std::string& fuzzFolder() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors would.
  static const std::string* const folder = new std::string([] {
    std::atexit(removeFuzzFolder);
    // In memory where the system offers it: the targets create, sync and remove a file per input.
    char inMemory[] = "/dev/shm/quorvel-fuzz-XXXXXX";
    if (mkdtemp(inMemory) != nullptr) {
      return std::string(inMemory);
    }
    char onDisk[] = "/tmp/quorvel-fuzz-XXXXXX";
    if (mkdtemp(onDisk) == nullptr) {
      std::abort();
    }
    return std::string(onDisk);
  }());
  return *folder;
}

// The scratch folder goes with the process; each input's file is removed as soon as it is done.
inline void removeFuzzFolder() {
  const std::string& folder = fuzzFolder();
  const std::string verifier = folder + "/bsFsSs.EDU";
  unlink(verifier.c_str());
  rmdir(folder.c_str());
}

// A path not used before in this process; the caller removes the file when done.
inline std::string freshFuzzFile() {
  static unsigned long counter = 0;
  return fuzzFolder() + "/input" + std::to_string(++counter) + ".ini";
}

inline void writeWholeFile(const std::string& path, const char* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::abort();
  }
  std::fclose(file);
}
