// A scratch folder for one fuzzing process, and a way to give each input its own fresh file, so the
// profile engine's cache never mistakes one input's file for another's.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline const std::string& fuzzFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/quorvel-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::abort();
    }
    return std::string(pattern);
  }();
  return folder;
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
