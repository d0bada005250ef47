/*
 * Parses a profile file's bytes into preamble lines and sections, each line keeping its text and
 * ending so that bytes() rebuilds the file unchanged except where an edit wrote. firstSection_
 * maps each folded section name to its first occurrence, which every look-up and edit uses, and
 * laterSections_ holds the rest. Removed sections are marked in place rather than erased, except
 * at the end, so indices held in the maps stay valid. A key is found by scanning a section's
 * lines, or through a key index built on first look-up for long sections. The numbered-section
 * list is cached in numbered_ and kept in step or dropped as sections come and go.
 */
#include "profile/profile_document.h"

#include <climits>

#include <algorithm>
#include <utility>

namespace profile::detail {

namespace {

// Sections with more lines than this get a key index instead of being searched line by line.
constexpr size_t indexThreshold = 24;

// The number a section name stands for: plain decimal digits without sign or leading zeros, at most
// INT_MAX; nothing for every other name.
std::optional<int> sectionNumber(std::string_view folded) {
  // An empty name, one over ten bytes or one with a leading zero is no number; "0" fails here too,
  // so only positive numbers count.
  if (folded.empty() || folded.size() > 10 || folded.front() == '0') {
    return std::nullopt;
  }
  // Ten digits at most: the sum cannot leave a long long.
  long long number = 0;
  for (const char c : folded) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + (c - '0');
  }
  // "9999999999" has ten digits but lies above INT_MAX, so it gives nothing.
  return number <= INT_MAX ? std::optional<int>(static_cast<int>(number)) : std::nullopt;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes) {
  // lineAt always moves `at` forward by at least one byte, so the loop ends; empty bytes give no
  // lines, and a final line ending adds no empty line after it.
  for (size_t at = 0; at < bytes.size();) {
    const SplitLine line = lineAt(bytes, at);
    addLine(line.text, line.ending);
    at = line.next;
  }
}

void ProfileDocument::addLine(std::string_view text, Ending ending) {
  // A header with an empty name ("[]") is kept and written back but enters neither map, so no
  // look-up reaches it.
  if (std::optional<std::string_view> name = headerName(text)) {
    Section& section = sections_.emplace_back();
    section.header.text = text;
    section.header.ending = ending;
    section.foldedName = foldName(*name);
    const auto index = static_cast<std::uint32_t>(sections_.size() - 1);
    // A repeated header goes to laterSections_; the lines after it belong to that occurrence,
    // which no look-up sees.
    if (!section.foldedName.empty() && !firstSection_.emplace(section.foldedName, index).second) {
      laterSections_.emplace(section.foldedName, index);
    }
    return;
  }
  Line line;
  line.text = text;
  line.ending = ending;
  // Lines before any header get no key span, so they never act as keys.
  if (sections_.empty()) {
    preamble_.push_back(std::move(line));
    return;
  }
  line.span = keySpan(line.text);
  sections_.back().lines.push_back(std::move(line));
}

void ProfileDocument::indexKeys(const Section& section) {
  // emplace keeps the first of two lines with the same folded key, as the linear scan in findKey
  // would find it.
  section.indexed = true;
  section.keyIndex.clear();
  for (size_t i = 0; i < section.lines.size(); ++i) {
    if (section.lines[i].span.isKey()) {
      section.keyIndex.emplace(foldName(section.lines[i].key()), static_cast<std::uint32_t>(i));
    }
  }
}

const ProfileDocument::Line* ProfileDocument::findKey(const Section& section, std::string_view key) const {
  // The index is built lazily once a section has more than 24 lines and stays in use after that,
  // even if the section shrinks.
  if (!section.indexed && section.lines.size() > indexThreshold) {
    indexKeys(section);
  }
  if (section.indexed) {
    auto found = section.keyIndex.find(foldName(key));
    return found == section.keyIndex.end() ? nullptr : &section.lines[found->second];
  }
  for (const Line& line : section.lines) {
    if (line.span.isKey() && sameName(line.key(), key)) {
      return &line;
    }
  }
  return nullptr;
}

ProfileDocument::Line* ProfileDocument::findKey(Section& section, std::string_view key) {
  // The const look-up does the work; casting back is sound because `section` was handed in
  // non-const.
  return const_cast<Line*>(std::as_const(*this).findKey(std::as_const(section), key));
}

std::optional<std::string> ProfileDocument::value(std::string_view section, std::string_view key) const {
  auto found = firstSection_.find(foldName(section));
  if (found == firstSection_.end()) {
    return std::nullopt;
  }
  // Only the first occurrence of the section is searched.
  const Line* line = findKey(sections_[found->second], key);
  if (line == nullptr) {
    return std::nullopt;
  }
  // Copied, since line->value() views the line's own text.
  return std::string(line->value());
}

std::optional<std::uint32_t> ProfileDocument::findSection(std::string_view section) const {
  auto found = firstSection_.find(foldName(section));
  return found == firstSection_.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
}

std::optional<std::string_view> ProfileDocument::valueAt(std::uint32_t where, std::string_view key) const {
  // `where` is used as an index into sections_ without a check, so it must come from findSection()
  // on the unchanged document.
  const Line* line = findKey(sections_[where], key);
  return line == nullptr ? std::nullopt : std::optional<std::string_view>(line->value());
}

bool ProfileDocument::hasSection(std::string_view section) const {
  return firstSection_.contains(foldName(section));
}

const std::vector<int>& ProfileDocument::numberedSections() const {
  if (!numbered_) {
    // Every section not removed is the first or a later occurrence of its name, so the sections
    // taken in file order, each number kept once, give the names of firstSection_; a file keeps its
    // records in order, which spares the sort.
    std::vector<int> numbers;
    numbers.reserve(sections_.size());
    for (const Section& section : sections_) {
      if (!section.removed) {
        if (const std::optional<int> number = sectionNumber(section.foldedName)) {
          numbers.push_back(*number);
        }
      }
    }
    // A file that lists its numbered sections in order skips the sort.
    if (!std::is_sorted(numbers.begin(), numbers.end())) {
      std::sort(numbers.begin(), numbers.end());
    }
    // Later occurrences repeat a number: sections named 3, 1, 3 give 3,1,3, sorted 1,3,3, then
    // 1,3.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbered_ = std::move(numbers);
  }
  return *numbered_;
}

// A section added above all others (a new record) or removed from the top keeps the list in step at
// no cost; any other change is left for the next numberedSections() to count afresh, so that a
// compaction, which moves thousands of sections down, pays nothing per move.
void ProfileDocument::noteSectionAdded(const std::string& folded) {
  const std::optional<int> number = sectionNumber(folded);
  if (!numbered_ || !number) {
    return;
  }
  // With the list 1,2,5, adding "7" appends it; adding "3" drops the list for a recount.
  if (numbered_->empty() || *number > numbered_->back()) {
    numbered_->push_back(*number);
  } else {
    numbered_.reset();
  }
}

void ProfileDocument::noteSectionRemoved(const std::string& folded) {
  const std::optional<int> number = sectionNumber(folded);
  if (!numbered_ || !number) {
    return;
  }
  // removeSection drops every occurrence, so popping the highest number keeps the list exact;
  // removing "2" from 1,2,5 drops it instead.
  if (!numbered_->empty() && *number == numbered_->back()) {
    numbered_->pop_back();
  } else {
    numbered_.reset();
  }
}

ProfileDocument::Line* ProfileDocument::lastLine() {
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    if (!section->removed) {
      // A section without lines ends with its header; removed sections write nothing, so they are
      // skipped.
      return section->lines.empty() ? &section->header : &section->lines.back();
    }
  }
  return preamble_.empty() ? nullptr : &preamble_.back();
}

bool ProfileDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  Line line;
  line.text = keyLine(key, value);
  line.span = keySpan(line.text);

  std::string folded = foldName(section);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    // The last line gets an ending before the new header goes after it: "[a]\nk=v" with no final
    // break becomes "[a]\nk=v\r\n[b]\r\nkey=value\r\n".
    if (Line* last = lastLine()) {
      last->endBeforeNewLine();
    }
    Section& added = sections_.emplace_back();
    added.header.text = headerLine(section);
    added.foldedName = folded;
    added.lines.push_back(std::move(line));
    noteSectionAdded(folded);
    firstSection_.emplace(std::move(folded), static_cast<std::uint32_t>(sections_.size() - 1));
    return true;
  }

  Section& holder = sections_[found->second];
  if (Line* existing = findKey(holder, key)) {
    // Compared decoded, so an unchanged value leaves the line and its original quoting and spacing
    // as they were.
    if (existing->value() == value) {
      return false;
    }
    // The key keeps the spelling the file gave it.
    existing->text = keyLine(existing->key(), value);
    existing->span = keySpan(existing->text);
    return true;
  }
  addKey(holder, key, value);
  return true;
}

void ProfileDocument::addKey(Section& holder, std::string_view key, std::string_view value) {
  Line line;
  line.text = keyLine(key, value);
  line.span = keySpan(line.text);
  size_t at = holder.lines.size();
  // Trailing blank lines stay after the new key: with lines "k=v", "", "", the key goes in at 1,
  // between "k=v" and the blanks.
  while (at > 0 && isBlankLine(holder.lines[at - 1].text)) {
    --at;
  }
  (at == 0 ? holder.header : holder.lines[at - 1]).endBeforeNewLine();
  // Only blank lines follow the insertion point, so every indexed key keeps its position.
  if (holder.indexed) {
    // When the section is not yet indexed, indexKeys() later builds the index from the lines, new
    // one included.
    holder.keyIndex.emplace(foldName(key), static_cast<std::uint32_t>(at));
  }
  holder.lines.insert(holder.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void ProfileDocument::dropSection(std::uint32_t index) {
  Section& gone = sections_[index];
  // The section stays in sections_ so stored indices remain valid; its lines and index are let go,
  // and forEachLine skips it.
  gone.removed = true;
  gone.lines = {};
  gone.keyIndex = {};
  gone.header.text = {};
}

void ProfileDocument::dropLaterOccurrences(const std::string& folded) {
  auto [begin, end] = laterSections_.equal_range(folded);
  for (auto later = begin; later != end; ++later) {
    dropSection(later->second);
  }
  // All the name's later entries go, so none points at a dropped section.
  laterSections_.erase(begin, end);
}

void ProfileDocument::popRemovedSections() {
  // Only removed sections at the end go; those in the middle stay as marked entries.
  while (!sections_.empty() && sections_.back().removed) {
    sections_.pop_back();
  }
}

bool ProfileDocument::removeSection(std::string_view section) {
  const std::string folded = foldName(section);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    return false;
  }
  dropSection(found->second);
  firstSection_.erase(found);
  noteSectionRemoved(folded);
  dropLaterOccurrences(folded);
  popRemovedSections();
  return true;
}

bool ProfileDocument::renameSection(std::string_view from, std::string_view to) {
  const std::string folded = foldName(from);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    return false;
  }
  const std::uint32_t index = found->second;
  // The later occurrences go as a deletion would take them; the first keeps its lines.
  firstSection_.erase(found);
  dropLaterOccurrences(folded);
  noteSectionRemoved(folded);
  Section& renamed = sections_[index];
  // The header is rebuilt from `to` as given; the header's ending and the section's lines stay.
  renamed.header.text = headerLine(to);
  renamed.foldedName = foldName(to);
  noteSectionAdded(renamed.foldedName);
  // emplace inserts nothing when `to` is already present, so `to` must be absent.
  firstSection_.emplace(renamed.foldedName, index);
  popRemovedSections();
  return true;
}

std::vector<int> ProfileDocument::renumberSections(int count, const std::vector<std::string_view>& keys) {
  std::vector<int> renamed;
  // With numbers 2, 3, 7 and count 2, 2 becomes 1 and 3 becomes 2, the loop stops, and 1, 2 are
  // returned; with 1, 4 and count 5, only 4 becomes 2.
  const std::vector<int> numbers = numberedSections();
  int next = 0;
  for (const int number : numbers) {
    if (next >= count) {
      break;
    }
    ++next;
    if (number == next) {
      continue;
    }
    // A section name that stands for a number is its digits, folded or not.
    const std::string from = std::to_string(number);
    // The number came from a section not removed whose folded name is these digits, so its first
    // occurrence is in firstSection_.
    auto found = firstSection_.find(from);
    const std::uint32_t index = found->second;
    firstSection_.erase(found);
    dropLaterOccurrences(from);
    Section& section = sections_[index];
    section.foldedName = std::to_string(next);
    // The header is written afresh from the digits; any blanks the file had inside the brackets
    // go.
    section.header.text = headerLine(section.foldedName);
    firstSection_.emplace(section.foldedName, index);
    for (const std::string_view key : keys) {
      if (findKey(section, key) == nullptr) {
        // Keys the section lacks are added with an empty value after its last non-blank line.
        addKey(section, key, {});
      }
    }
    renamed.push_back(next);
  }
  if (!renamed.empty()) {
    // The list is dropped whole instead of noted per rename; dropped later occurrences may sit at
    // the end, hence the pop.
    numbered_.reset();
    popRemovedSections();
  }
  return renamed;
}

template <typename Visit>
void ProfileDocument::forEachLine(Visit visit) const {
  // File order: the preamble, then each section not removed with its header before its lines.
  std::for_each(preamble_.begin(), preamble_.end(), visit);
  for (const Section& section : sections_) {
    if (!section.removed) {
      visit(section.header);
      std::for_each(section.lines.begin(), section.lines.end(), visit);
    }
  }
}

std::string ProfileDocument::bytes() const {
  size_t size = 0;
  // Two bytes is the longest ending (CRLF), so the reservation is never short.
  forEachLine([&size](const Line& line) { size += line.text.size() + 2; });
  std::string out;
  out.reserve(size);
  forEachLine([&out](const Line& line) {
    out += line.text;
    out += endingText(line.ending);
  });
  return out;
}

}  // namespace profile::detail
