/*
 * Checks the UTF-8 typed on the command line and converts between it and code-page Text, wiping
 * each temporary copy of a converted or written text once it is used. writeUtf8 and writeUtf8Notes
 * convert a code-page text to UTF-8 and write it; the notes variant also turns CRLF into LF.
 */
#include "cli/cli_text.h"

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
  while (!text.empty()) {
    // A length of 0 marks a malformed sequence; an empty text is valid.
    const std::size_t length = platform::utf8SequenceAt(text);
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

std::optional<std::string> typedTextRefusal(std::string_view what, std::string_view text, bool plural) {
  // Validity is checked first, so a text that is both malformed and holds a NUL is reported as not
  // valid UTF-8.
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
    // A CR is dropped only when an LF follows it: "a\r\nb\r" becomes "a\nb\r".
    if (notes[i] != '\r' || i + 1 == notes.size() || notes[i + 1] != '\n') {
      lines.push_back(notes[i]);
    }
  }
  writeAndWipe(out, platform::toUtf8(lines));
  platform::wipe(lines);
}

}  // namespace cli
