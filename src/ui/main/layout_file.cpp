#include "ui/main/layout_file.h"

#include <array>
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
    written = profile::writeValue(path, kSection, key, store::decimalText(layout.*field)) && written;
  }
  return written;
}
