#include "store/account_search.h"

#include <algorithm>

#include "platform/memory_privacy.h"
#include "store/folder_snapshot.h"

namespace store {

namespace {

bool isLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

bool isDigitByte(unsigned char c) {
  return c >= 0x30 && c <= 0x39;
}

// The length of the character of GB18030 text that starts at `at`: one byte for ASCII (and for a byte
// that starts no character), four for a lead byte, a digit, a lead byte and a digit, two for any other
// lead byte that has a byte after it.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (!isLeadByte(byte(at)) || at + 1 >= text.size()) {
    return 1;
  }
  if (at + 3 < text.size() && isDigitByte(byte(at + 1)) && isLeadByte(byte(at + 2)) && isDigitByte(byte(at + 3))) {
    return 4;
  }
  return 2;
}

// The bytes of `text` with ASCII letters in lower case, every byte of a double-byte or four-byte
// character kept as it is.
Text foldedForSearch(std::string_view text) {
  Text folded(text);
  for (std::size_t at = 0; at < folded.size();) {
    const std::size_t length = characterLength(folded, at);
    if (length == 1 && folded[at] >= 'A' && folded[at] <= 'Z') {
      folded[at] = static_cast<char>(folded[at] - 'A' + 'a');
    }
    at += length;
  }
  return folded;
}

// Whether `folded` (a text folded by foldedForSearch) holds `needle` (folded the same way) starting
// at the beginning of a character.
bool holdsAtCharacter(std::string_view folded, std::string_view needle) {
  if (needle.empty()) {
    return false;
  }
  // Each place the bytes match is checked against the characters' starts, found by walking the text
  // from its beginning: the walk only ever goes forward, so the whole check reads the text once.
  std::size_t character = 0;
  for (std::size_t hit = folded.find(needle); hit != std::string_view::npos; hit = folded.find(needle, character)) {
    while (character < hit) {
      character += characterLength(folded, character);
    }
    if (character == hit) {
      return true;
    }
  }
  return false;
}

}  // namespace

AccountSearch::AccountSearch(const AccountStore& store) : store_(store) {}

AccountSearch::~AccountSearch() {
  clear();
}

void AccountSearch::clear() {
  platform::wipe(plain_);
  platform::wipe(folded_);
  plain_.shrink_to_fit();
  folded_.shrink_to_fit();
  groups_ = {};
  entries_ = {};
  built_ = false;
}

void AccountSearch::append(std::string_view plain) {
  // Growing by hand, so that no copy of the texts is ever let go without being overwritten first.
  if (plain_.size() + plain.size() > plain_.capacity()) {
    const std::size_t capacity = std::max<std::size_t>(2 * plain_.capacity(), plain_.size() + plain.size());
    for (Text* buffer : {&plain_, &folded_}) {
      Text grown;
      grown.reserve(capacity);
      grown = *buffer;
      platform::wipe(*buffer);
      buffer->swap(grown);
    }
  }
  plain_.append(plain);
  Text folded = foldedForSearch(plain);
  folded_.append(folded);
  platform::wipe(folded);
}

Outcome AccountSearch::build() {
  clear();
  const std::uint64_t readAt = AccountStore::writeCount();
  FolderSnapshot snapshot;
  if (Outcome read = readFolder(store_, RecordFields::AllButPassword, snapshot); !read) {
    return read;
  }
  for (const GroupSnapshot& group : snapshot.groups) {
    groups_.push_back({plain_.size(), 0});
    append(group.name);
    groups_.back().size = plain_.size() - groups_.back().begin;
    for (const RecordEntry& entry : group.records) {
      Entry indexed{group.number, entry.account, plain_.size(), {}};
      const Text* fields[4] = {&entry.record.name, &entry.record.id, &entry.record.email, &entry.record.info};
      for (std::size_t f = 0; f < 4; ++f) {
        append(*fields[f]);
        indexed.sizes[f] = static_cast<std::uint32_t>(fields[f]->size());
      }
      entries_.push_back(indexed);
    }
  }
  // The snapshot overwrites its copies of the texts when it goes.
  builtAt_ = readAt;
  built_ = true;
  return Outcome::success();
}

Outcome AccountSearch::find(std::string_view typed, std::vector<SearchHit>& hits) {
  hits.clear();
  if (typed.empty()) {
    return Outcome::success();
  }
  if (!isCurrent()) {
    if (Outcome built = build(); !built) {
      clear();
      return built;
    }
  }
  Text needle = foldedForSearch(typed);
  const std::string_view plain(plain_);
  const std::string_view folded(folded_);
  for (const Entry& entry : entries_) {
    std::size_t at = entry.begin;
    bool found = false;
    for (const std::uint32_t size : entry.sizes) {
      found = found || holdsAtCharacter(folded.substr(at, size), needle);
      at += size;
    }
    if (found) {
      const GroupName& group = groups_[static_cast<std::size_t>(entry.group - 1)];
      hits.push_back({entry.group, entry.account, plain.substr(group.begin, group.size),
                      plain.substr(entry.begin, entry.sizes[0]),
                      plain.substr(entry.begin + entry.sizes[0], entry.sizes[1])});
    }
  }
  platform::wipe(needle);
  return Outcome::success();
}

}  // namespace store
