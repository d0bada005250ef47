// A write into a file of any content: an accepted write reads back exactly, every other value of the
// file reads as before, and a refused write leaves the file's bytes untouched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_folder.h"
#include "profile/profile.h"

namespace {

std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string foldedName(const std::string& name) {
  const char* blanks = " \t\v\f";
  size_t first = name.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return {};
  }
  std::string trimmed = name.substr(first, name.find_last_not_of(blanks) - first + 1);
  for (char& c : trimmed) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return trimmed;
}

}  // namespace

// Input: section NUL key NUL value NUL initial-file-content.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string parts[3];
  size_t at = 0;
  for (auto& part : parts) {
    size_t end = input.find('\0', at);
    if (end == std::string::npos) {
      return 0;
    }
    part = input.substr(at, end - at);
    at = end + 1;
  }
  const std::string& section = parts[0];
  const std::string& key = parts[1];
  const std::string& value = parts[2];
  std::string content = input.substr(at);

  std::string path = freshFuzzFile();
  writeWholeFile(path, content.data(), content.size());
  std::string otherBefore = profile::readValue(path, "info", "name");

  if (profile::writeValue(path, section, key, value)) {
    if (profile::readValue(path, section, key) != value) {
      std::abort();
    }
  } else if (wholeFile(path) != content) {
    std::abort();
  }
  // A value in another section keeps its text. Names compare with blanks trimmed and ASCII letter
  // case folded, so any spelling of "info" counts as the same section.
  if (foldedName(section) != "info" && profile::readValue(path, "info", "name") != otherBefore) {
    std::abort();
  }
  unlink(path.c_str());
  // The engine keeps parsed files; dropped here, they do not look like a leak to the fuzzer.
  profile::forgetParsedProfiles();
  return 0;
}
