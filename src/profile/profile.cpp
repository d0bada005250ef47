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

bool sectionExists(const Text& path, const Text& section) {
  return platform::profileSectionExists(path, section);
}

int highestNumberedSection(const Text& path) {
  return platform::highestNumberedProfileSection(path);
}

}  // namespace profile
