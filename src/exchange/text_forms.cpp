#include "exchange/text_forms.h"

#include <utility>

#include "platform/code_page.h"
#include "platform/memory_privacy.h"
#include "store/line_breaks.h"
#include "store/record_rules.h"

namespace exchange {

namespace {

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

Text counted(Text text, ImportTally& tally) {
  if (holdsBeyondGbk(text)) {
    ++tally.beyondGbk;
  }
  return text;
}

// The stored form of the UTF-8 `utf8`, which may be a secret: the copy made on the way is wiped.
Text fromUtf8(std::string_view utf8) {
  std::string copy(utf8);
  Text text = platform::fromUtf8(copy);
  platform::wipe(copy);
  return text;
}

Text stored(std::string_view utf8, ImportTally& tally) {
  return counted(fromUtf8(utf8), tally);
}

Text storedName(std::string_view utf8, ImportTally& tally) {
  bool changed = false;
  Text converted = fromUtf8(utf8);
  Text name = flattened(converted, changed);
  platform::wipe(converted);
  if (changed) {
    ++tally.flattenedNames;
  }
  return counted(std::move(name), tally);
}

}  // namespace

ForeignRecord::~ForeignRecord() {
  for (std::string* text : {&title, &userName, &password, &email, &notes}) {
    platform::wipe(*text);
  }
  for (auto& [name, value] : extras) {
    platform::wipe(value);
  }
}

std::string utf8Of(const Text& text) {
  return platform::toUtf8(text);
}

// The line breaks are dealt with after the conversion, either way: bytes that the other code page
// cannot carry are dropped by it, and could otherwise stand between a CR and its LF. In GB18030 and in
// UTF-8 a CR or LF byte is always that character.
std::string utf8NotesOf(const Text& notes) {
  std::string converted = platform::toUtf8(notes);
  std::string utf8 = store::withLfBreaks(converted);
  platform::wipe(converted);
  return utf8;
}

Text storedNotesOf(std::string_view utf8) {
  Text converted = fromUtf8(utf8);
  Text notes = store::withCrlfBreaks(converted);
  platform::wipe(converted);
  return notes;
}

bool holdsBeyondGbk(const Text& text) {
  return !platform::readsAlikeAsGbk(text);
}

AccountRecord storedRecordOf(const ForeignRecord& entry, ImportTally& tally) {
  std::string notes = entry.notes;
  const platform::WipeOnExit wipeNotes(notes);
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
  record.info = counted(storedNotesOf(notes), tally);
  return record;
}

Text storedGroupNameOf(std::string_view utf8, ImportTally& tally) {
  Text name = storedName(utf8, tally);
  if (store::isBlankName(name)) {
    ++tally.unnamedGroups;
    return ungroupedName;
  }
  return name;
}

}  // namespace exchange
