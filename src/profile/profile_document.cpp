#include "profile/profile_document.h"

#include <climits>

#include <algorithm>
#include <utility>

namespace profile::detail {

namespace {

// Sections with more lines than this get a key index instead of being searched line by line.
constexpr size_t indexThreshold = 24;

bool isLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

std::string_view endingText(std::uint8_t ending) {
  static constexpr std::string_view texts[] = {"", "\r\n", "\n", "\r"};
  return texts[ending];
}

bool isBlankLine(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isBlank);
}

// The name of a section header line, or nothing when `text` is not one.
std::optional<std::string_view> headerName(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) {
    ++start;
  }
  if (start == text.size() || text[start] != '[') {
    return std::nullopt;
  }
  const size_t close = text.rfind(']');
  if (close == std::string_view::npos || close < start) {
    return std::nullopt;
  }
  return trimBlanks(text.substr(start + 1, close - start - 1));
}

}  // namespace

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && isBlank(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

std::string foldName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(folded[i]))) {
      ++i;
    } else {
      folded[i] = lowerAscii(folded[i]);
    }
  }
  return folded;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(a[i]))) {
      if (a[i] != b[i] || (i + 1 < a.size() && a[i + 1] != b[i + 1])) {
        return false;
      }
      ++i;
    } else if (lowerAscii(a[i]) != lowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

std::string encodeValue(std::string_view value) {
  const bool needsQuotes =
      !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                         (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()));
  if (!needsQuotes) {
    return std::string(value);
  }
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

std::string_view decodeValue(std::string_view stored) {
  std::string_view value = trimBlanks(stored);
  if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

ProfileDocument::ProfileDocument(std::string_view bytes) {
  const size_t size = bytes.size();
  const char* data = bytes.data();
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && data[end] != '\r' && data[end] != '\n') {
      ++end;
    }
    Ending ending = Ending::none;
    size_t next = end;
    if (end < size && data[end] == '\n') {
      ending = Ending::lf;
      next = end + 1;
    } else if (end < size) {
      const bool pair = end + 1 < size && data[end + 1] == '\n';
      ending = pair ? Ending::crlf : Ending::cr;
      next = end + (pair ? 2 : 1);
    }
    addLine(bytes.substr(at, end - at), ending);
    at = next;
  }
}

void ProfileDocument::classify(Line& line) {
  line.keyBegin = line.keyEnd = line.valueBegin = 0;
  const std::string_view text = line.text;
  size_t start = 0;
  while (start < text.size() && isBlank(text[start])) {
    ++start;
  }
  if (start == text.size() || text[start] == ';' || text[start] == '[') {
    return;
  }
  const size_t equals = text.find('=', start);
  if (equals == std::string_view::npos) {
    return;
  }
  size_t end = equals;
  while (end > start && isBlank(text[end - 1])) {
    --end;
  }
  if (end == start) {
    return;
  }
  line.keyBegin = static_cast<std::uint32_t>(start);
  line.keyEnd = static_cast<std::uint32_t>(end);
  line.valueBegin = static_cast<std::uint32_t>(equals + 1);
}

void ProfileDocument::addLine(std::string_view text, Ending ending) {
  if (std::optional<std::string_view> name = headerName(text)) {
    Section& section = sections_.emplace_back();
    section.header.text = text;
    section.header.ending = ending;
    section.foldedName = foldName(*name);
    const auto index = static_cast<std::uint32_t>(sections_.size() - 1);
    if (!section.foldedName.empty() && !firstSection_.emplace(section.foldedName, index).second) {
      laterSections_.emplace(section.foldedName, index);
    }
    return;
  }
  Line line;
  line.text = text;
  line.ending = ending;
  if (sections_.empty()) {
    preamble_.push_back(std::move(line));
    return;
  }
  classify(line);
  sections_.back().lines.push_back(std::move(line));
}

void ProfileDocument::indexKeys(const Section& section) {
  section.indexed = true;
  section.keyIndex.clear();
  for (size_t i = 0; i < section.lines.size(); ++i) {
    if (section.lines[i].keyEnd != 0) {
      section.keyIndex.emplace(foldName(section.lines[i].key()), static_cast<std::uint32_t>(i));
    }
  }
}

const ProfileDocument::Line* ProfileDocument::findKey(const Section& section, std::string_view key) const {
  if (section.indexed) {
    auto found = section.keyIndex.find(foldName(key));
    return found == section.keyIndex.end() ? nullptr : &section.lines[found->second];
  }
  for (const Line& line : section.lines) {
    if (line.keyEnd != 0 && sameName(line.key(), key)) {
      return &line;
    }
  }
  return nullptr;
}

ProfileDocument::Line* ProfileDocument::findKey(Section& section, std::string_view key) {
  if (!section.indexed && section.lines.size() > indexThreshold) {
    indexKeys(section);
  }
  return const_cast<Line*>(std::as_const(*this).findKey(std::as_const(section), key));
}

std::optional<std::string> ProfileDocument::value(std::string_view section, std::string_view key) const {
  auto found = firstSection_.find(foldName(section));
  if (found == firstSection_.end()) {
    return std::nullopt;
  }
  const Section& holder = sections_[found->second];
  if (!holder.indexed && holder.lines.size() > indexThreshold) {
    indexKeys(holder);
  }
  const Line* line = findKey(holder, key);
  if (line == nullptr) {
    return std::nullopt;
  }
  return std::string(decodeValue(std::string_view(line->text).substr(line->valueBegin)));
}

bool ProfileDocument::hasSection(std::string_view section) const {
  return firstSection_.contains(foldName(section));
}

namespace {

// The number a section name stands for: plain decimal digits without sign or leading zeros, at most
// INT_MAX; nothing for every other name.
std::optional<int> sectionNumber(const std::string& folded) {
  if (folded.empty() || folded.size() > 10 || folded.front() == '0' ||
      folded.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const long long number = std::stoll(folded);
  return number <= INT_MAX ? std::optional<int>(static_cast<int>(number)) : std::nullopt;
}

}  // namespace

const std::vector<int>& ProfileDocument::numberedSections() const {
  if (!numbered_) {
    std::vector<int> numbers;
    for (const auto& [name, index] : firstSection_) {
      if (const std::optional<int> number = sectionNumber(name)) {
        numbers.push_back(*number);
      }
    }
    std::sort(numbers.begin(), numbers.end());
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
  if (!numbered_->empty() && *number == numbered_->back()) {
    numbered_->pop_back();
  } else {
    numbered_.reset();
  }
}

ProfileDocument::Line* ProfileDocument::lastLine() {
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    if (!section->removed) {
      return section->lines.empty() ? &section->header : &section->lines.back();
    }
  }
  return preamble_.empty() ? nullptr : &preamble_.back();
}

bool ProfileDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  Line line;
  line.text.reserve(key.size() + value.size() + 3);
  line.text = key;
  line.text += '=';
  line.text += encodeValue(value);
  classify(line);

  std::string folded = foldName(section);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    if (Line* last = lastLine(); last != nullptr && last->ending == Ending::none) {
      last->ending = Ending::crlf;
    }
    Section& added = sections_.emplace_back();
    added.header.text.reserve(section.size() + 2);
    added.header.text.push_back('[');
    added.header.text.append(section);
    added.header.text.push_back(']');
    added.foldedName = folded;
    added.lines.push_back(std::move(line));
    noteSectionAdded(folded);
    firstSection_.emplace(std::move(folded), static_cast<std::uint32_t>(sections_.size() - 1));
    return true;
  }

  Section& holder = sections_[found->second];
  if (Line* existing = findKey(holder, key)) {
    if (decodeValue(std::string_view(existing->text).substr(existing->valueBegin)) == value) {
      return false;
    }
    // The key keeps the spelling the file gave it.
    std::string replaced(existing->key());
    replaced += '=';
    replaced += encodeValue(value);
    existing->text = std::move(replaced);
    classify(*existing);
    return true;
  }

  size_t at = holder.lines.size();
  while (at > 0 && isBlankLine(holder.lines[at - 1].text)) {
    --at;
  }
  Line& before = at == 0 ? holder.header : holder.lines[at - 1];
  if (before.ending == Ending::none) {
    before.ending = Ending::crlf;
  }
  // Only blank lines follow the insertion point, so every indexed key keeps its position.
  if (holder.indexed) {
    holder.keyIndex.emplace(foldName(key), static_cast<std::uint32_t>(at));
  }
  holder.lines.insert(holder.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  return true;
}

bool ProfileDocument::removeSection(std::string_view section) {
  const std::string folded = foldName(section);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    return false;
  }
  auto drop = [this](std::uint32_t index) {
    Section& gone = sections_[index];
    gone.removed = true;
    gone.lines = {};
    gone.keyIndex = {};
    gone.header.text = {};
  };
  drop(found->second);
  firstSection_.erase(found);
  noteSectionRemoved(folded);
  auto [begin, end] = laterSections_.equal_range(folded);
  for (auto later = begin; later != end; ++later) {
    drop(later->second);
  }
  laterSections_.erase(begin, end);
  while (!sections_.empty() && sections_.back().removed) {
    sections_.pop_back();
  }
  return true;
}

bool ProfileDocument::renameSection(std::string_view from, std::string_view to) {
  const std::string folded = foldName(from);
  auto found = firstSection_.find(folded);
  if (found == firstSection_.end()) {
    return false;
  }
  const std::uint32_t index = found->second;
  auto [begin, end] = laterSections_.equal_range(folded);
  std::vector<std::uint32_t> later;
  for (auto entry = begin; entry != end; ++entry) {
    later.push_back(entry->second);
  }
  // The later occurrences go as a deletion would take them; the first keeps its lines.
  firstSection_.erase(found);
  laterSections_.erase(begin, end);
  for (const std::uint32_t gone : later) {
    sections_[gone].removed = true;
    sections_[gone].lines = {};
    sections_[gone].keyIndex = {};
    sections_[gone].header.text = {};
  }
  noteSectionRemoved(folded);
  Section& renamed = sections_[index];
  renamed.header.text.clear();
  renamed.header.text.push_back('[');
  renamed.header.text.append(to);
  renamed.header.text.push_back(']');
  renamed.foldedName = foldName(to);
  noteSectionAdded(renamed.foldedName);
  firstSection_.emplace(renamed.foldedName, index);
  while (!sections_.empty() && sections_.back().removed) {
    sections_.pop_back();
  }
  return true;
}

std::string ProfileDocument::bytes() const {
  size_t size = 0;
  auto measure = [&size](const Line& line) { size += line.text.size() + 2; };
  std::for_each(preamble_.begin(), preamble_.end(), measure);
  for (const Section& section : sections_) {
    measure(section.header);
    std::for_each(section.lines.begin(), section.lines.end(), measure);
  }
  std::string out;
  out.reserve(size);
  auto append = [&out](const Line& line) {
    out += line.text;
    out += endingText(static_cast<std::uint8_t>(line.ending));
  };
  std::for_each(preamble_.begin(), preamble_.end(), append);
  for (const Section& section : sections_) {
    if (!section.removed) {
      append(section.header);
      std::for_each(section.lines.begin(), section.lines.end(), append);
    }
  }
  return out;
}

}  // namespace profile::detail
