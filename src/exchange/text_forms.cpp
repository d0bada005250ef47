#include "exchange/text_forms.h"

#include "platform/code_page.h"

namespace exchange {

namespace {

// `text` with each LF that no CR precedes given one, so that every line break is CRLF.
std::string withCrlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out.push_back('\r');
    }
    out.push_back(text[i]);
  }
  return out;
}

// `text` with every CR and LF made a blank (a CRLF pair becomes one blank).
std::string flattened(std::string_view text, bool& changed) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      changed = true;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      out.push_back(' ');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

Text stored(std::string_view utf8, ImportTally& tally) {
  Text text = platform::fromUtf8(std::string(utf8));
  if (holdsBeyondGbk(text)) {
    ++tally.beyondGbk;
  }
  return text;
}

Text storedName(std::string_view utf8, ImportTally& tally) {
  bool changed = false;
  const std::string name = flattened(utf8, changed);
  if (changed) {
    ++tally.flattenedNames;
  }
  return stored(name, tally);
}

}  // namespace

std::string utf8Of(const Text& text) {
  return platform::toUtf8(text);
}

std::string utf8NotesOf(const Text& notes) {
  std::string out;
  out.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') {
      continue;
    }
    out.push_back(notes[i]);
  }
  return platform::toUtf8(out);
}

Text storedNotesOf(std::string_view utf8) {
  return platform::fromUtf8(withCrlf(utf8));
}

bool holdsBeyondGbk(const Text& text) {
  return !platform::readsAlikeAsGbk(text);
}

AccountRecord storedRecordOf(const ForeignRecord& entry, ImportTally& tally) {
  std::string notes = entry.notes;
  for (const auto& [name, value] : entry.extras) {
    if (value.empty()) {
      continue;
    }
    if (!notes.empty()) {
      notes.push_back('\n');
    }
    notes.append(name).append(": ").append(value);
    ++tally.movedToNotes;
  }
  AccountRecord record;
  record.name = storedName(entry.title, tally);
  record.id = stored(entry.userName, tally);
  record.password = stored(entry.password, tally);
  record.email = stored(entry.email, tally);
  record.info = stored(withCrlf(notes), tally);
  return record;
}

Text storedGroupNameOf(std::string_view utf8, ImportTally& tally) {
  return storedName(utf8, tally);
}

}  // namespace exchange
