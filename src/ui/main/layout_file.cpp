/*
 * Maps the nine layout keys to WindowLayout fields through one table, so reading and writing
 * always walk the same keys in the same order. readOption serves a separate "options" section and
 * accepts only a plain non-negative number within the given bounds, falling back otherwise.
 */
#include "ui/main/layout_file.h"

#include <array>
#include <charconv>
#include <utility>

#include "profile/file_operations.h"
#include "profile/profile.h"
#include "store/decimal_text.h"

namespace {

const Text kSection = "winfo";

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
    // The write comes before `&& written`, so every key is still written after an earlier one
    // fails; only the result remembers the failure.
    written = profile::writeValue(path, kSection, key, store::decimalText(layout.*field)) && written;
  }
  return written;
}

int readOption(const Text& path, const Text& key, int fallback, int minimum, int maximum) {
  if (!profile::exists(path)) {
    return fallback;
  }
  const Text value = profile::readValue(path, optionsSection, key);
  // Blanks are trimmed by hand because from_chars accepts neither leading nor trailing spaces. For
  // " 15 ", first is 1 and last is 2, so "15" is parsed.
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == Text::npos) {
    return fallback;
  }
  const std::size_t last = value.find_last_not_of(" \t");
  // A value that is not plainly a number gives the default, not 0: "10 minutes" or "ten" must not
  // turn the setting off.
  int number = 0;
  const char* begin = value.data() + first;
  const char* end = value.data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, number);
  // stop != end rejects trailing text such as "10 minutes", and an out-of-range number such as
  // "99999999999" sets error. The '-' test is needed because from_chars accepts a minus sign, so
  // "-0" would otherwise pass with a minimum of 0.
  if (error != std::errc() || stop != end || *begin == '-' || number < minimum || number > maximum) {
    return fallback;
  }
  return number;
}
