#include "cli/cli_text.h"

#include <cstdint>
#include <utility>

#include "platform/code_page.h"
#include "platform/memory_privacy.h"

namespace cli {

namespace {

// Writes `utf8` and overwrites it.
void writeAndWipe(std::ostream& out, std::string utf8) {
  out << utf8;
  platform::wipe(utf8);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // The range the second byte must lie in: it rules out overlong forms, surrogates and values above
    // U+10FFFF (the Unicode standard's table of well-formed byte sequences).
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
      return false;
    }
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

std::optional<std::string> typedTextRefusal(std::string_view what, std::string_view text, bool plural) {
  if (!isValidUtf8(text)) {
    return std::string(what) + (plural ? " are" : " is") + " not valid UTF-8";
  }
  if (text.find('\0') != std::string_view::npos) {
    return std::string(what) + (plural ? " hold" : " holds") + " a character Quorvel's files cannot keep";
  }
  return std::nullopt;
}

Text takeTyped(std::string& utf8) {
  Text text = platform::fromUtf8(utf8);
  platform::wipe(utf8);
  return text;
}

WipedString::~WipedString() {
  platform::wipe(text_);
}

void writeUtf8(std::ostream& out, std::string_view text) {
  Text copy(text);
  writeAndWipe(out, platform::toUtf8(copy));
  platform::wipe(copy);
}

void writeUtf8Notes(std::ostream& out, std::string_view notes) {
  // The stored CRLF line breaks become LF, as exchange::utf8NotesOf turns them, in a copy of ours.
  Text lines;
  lines.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] != '\r' || i + 1 == notes.size() || notes[i + 1] != '\n') {
      lines.push_back(notes[i]);
    }
  }
  writeAndWipe(out, platform::toUtf8(lines));
  platform::wipe(lines);
}

}  // namespace cli
