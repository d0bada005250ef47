#include "profile/profile.h"

#include "platform/profile_engine.h"

namespace profile {

Text readValue(const Text& path, const Text& section, const Text& key) {
  return platform::readProfileValue(path, section, key);
}

bool writeValue(const Text& path, const Text& section, const Text& key, const Text& value) {
  return platform::writeProfileValue(path, section, key, value);
}

bool deleteSection(const Text& path, const Text& section) {
  return platform::deleteProfileSection(path, section);
}

bool renameSection(const Text& path, const Text& from, const Text& to) {
  return platform::renameProfileSection(path, from, to);
}

bool sectionExists(const Text& path, const Text& section) {
  return platform::profileSectionExists(path, section);
}

std::vector<int> numberedSections(const Text& path) {
  return platform::numberedProfileSections(path);
}

int highestNumberedSection(const Text& path) {
  const std::vector<int> numbers = numberedSections(path);
  return numbers.empty() ? 0 : numbers.back();
}

}  // namespace profile
