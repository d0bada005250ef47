// Any bytes as a profile file: reading must neither crash nor hang, and must give back what a read of
// the same file gives a second time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "profile/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = freshFuzzFile();
  writeWholeFile(path, reinterpret_cast<const char*>(data), size);
  static const char* const names[][2] = {{"info", "n"}, {"info", "name"}, {"1", "id"}, {"winfo", "wdo.x"}, {"a", "b"}};
  for (const auto& name : names) {
    std::string first = profile::readValue(path, name[0], name[1]);
    if (profile::readValue(path, name[0], name[1]) != first) {
      std::abort();
    }
  }
  unlink(path.c_str());
  // The engine keeps parsed files; dropped here, they do not look like a leak to the fuzzer.
  profile::forgetParsedProfiles();
  return 0;
}
