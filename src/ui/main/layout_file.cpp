#include "ui/main/layout_file.h"

#include <array>
#include <string_view>
#include <utility>

#include "profile/file_operations.h"
#include "profile/profile.h"
#include "store/decimal_text.h"

namespace {

const Text kSection = "winfo";
const Text kSettingsSection = "options";

using Field = int WindowLayout::*;

// The keys in the order they are read and written.
const std::array<std::pair<const char*, Field>, 9> kKeys = {{
    {"group.x", &WindowLayout::groupX},
    {"group.w", &WindowLayout::groupW},
    {"fgt.x", &WindowLayout::splitX},
    {"id.x", &WindowLayout::accountX},
    {"id.w", &WindowLayout::accountW},
    {"wdo.x", &WindowLayout::windowX},
    {"wdo.y", &WindowLayout::windowY},
    {"wdo.w", &WindowLayout::windowW},
    {"wdo.h", &WindowLayout::windowH},
}};

}  // namespace

std::optional<WindowLayout> readLayoutFile(const Text& path) {
  if (!profile::exists(path)) {
    return std::nullopt;
  }
  WindowLayout layout;
  for (const auto& [key, field] : kKeys) {
    layout.*field = store::parseDecimal(profile::readValue(path, kSection, key));
  }
  return layout;
}

bool writeLayoutFile(const Text& path, const WindowLayout& layout) {
  bool written = true;
  for (const auto& [key, field] : kKeys) {
    written = profile::writeValue(path, kSection, key, store::decimalText(layout.*field)) && written;
  }
  return written;
}

int readSetting(const Text& path, const Text& key, int fallback) {
  if (!profile::exists(path)) {
    return fallback;
  }
  const Text value = profile::readValue(path, kSettingsSection, key);
  std::string_view digits(value);
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) {
    digits.remove_prefix(1);
  }
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) {
    digits.remove_suffix(1);
  }
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return fallback;
  }
  return store::parseDecimal(digits);
}
