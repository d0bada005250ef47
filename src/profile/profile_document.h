// One profile file held in memory: its lines exactly as read, with the sections and keys found in
// them, so values can be looked up, replaced and added and the file written back with every byte the
// edit did not touch left as it was.
//
// Format: "[section]" and "key=value" lines; any of CRLF, LF or CR ends a line. Blanks (space, tab,
// VT, FF) around names and values do not count. A header's name runs to the last "]" of its line.
// Names match ignoring ASCII letter case, never folding the second byte of a double-byte character.
// The first occurrence of a section, and of a key within it, is the one read and written. Comments
// (";") and lines that are neither headers nor keys are kept untouched. New lines end with CRLF; a
// new section goes at the end, a new key after the last non-blank line of its section.
//
// Names handed to the document must already be valid (see profile_engine.h); the document does not
// check them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace profile::detail {

class ProfileDocument {
 public:
  ProfileDocument() = default;
  // Parses `bytes`; any bytes at all are a document, and bytes() gives them back unchanged.
  explicit ProfileDocument(std::string_view bytes);

  // The value of `key` in `section`, unquoted as written by setValue; nothing when either is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  // The numbers of the sections named by a positive decimal number without sign or leading zeros
  // (at most INT_MAX), ascending, each once.
  const std::vector<int>& numberedSections() const;

  // Stores `value`; false when the document already held exactly that value.
  bool setValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes every occurrence of `section` with its lines; false when there was none.
  bool removeSection(std::string_view section);
  // Gives the first occurrence of section `from`, with its lines where they stand, the name `to`
  // (which must not be present), and removes any later occurrence of `from`; false when `from` is
  // not there.
  bool renameSection(std::string_view from, std::string_view to);

  // The whole file.
  std::string bytes() const;

 private:
  enum class Ending : std::uint8_t { none, crlf, lf, cr };
  struct Line {
    std::string text;
    Ending ending = Ending::crlf;
    // For a key line, the key's span in `text` (blanks excluded) and where the value starts;
    // keyEnd == 0 for every other line.
    std::uint32_t keyBegin = 0;
    std::uint32_t keyEnd = 0;
    std::uint32_t valueBegin = 0;
    std::string_view key() const { return std::string_view(text).substr(keyBegin, keyEnd - keyBegin); }
  };
  struct Section {
    Line header;
    std::string foldedName;
    std::vector<Line> lines;
    bool removed = false;
    // Built only for sections with many keys, on the first look-up that needs it, reads included: a
    // cache of `lines`, not part of the document. Folded key → index of its first line.
    mutable bool indexed = false;
    mutable std::unordered_map<std::string, std::uint32_t> keyIndex;
  };

  void addLine(std::string_view text, Ending ending);
  const Line* findKey(const Section& section, std::string_view key) const;
  Line* findKey(Section& section, std::string_view key);
  static void indexKeys(const Section& section);
  Line* lastLine();
  static void classify(Line& line);

  // Keep numbered_, once computed, in step as a section comes or goes.
  void noteSectionAdded(const std::string& folded);
  void noteSectionRemoved(const std::string& folded);

  // numberedSections() as last computed, kept in step or dropped as sections come and go.
  mutable std::optional<std::vector<int>> numbered_;
  std::vector<Line> preamble_;
  std::vector<Section> sections_;
  // Folded section name → index of its first occurrence, and the indices of later occurrences.
  std::unordered_map<std::string, std::uint32_t> firstSection_;
  std::unordered_multimap<std::string, std::uint32_t> laterSections_;
};

// Blanks as the format understands them: space, tab, vertical tab and form feed.
bool isBlank(char c);
std::string_view trimBlanks(std::string_view text);
// `name` with ASCII letters in lower case, except second bytes of double-byte characters.
std::string foldName(std::string_view name);
bool sameName(std::string_view a, std::string_view b);
// The text written after "=" so that a later read gives back exactly `value`.
std::string encodeValue(std::string_view value);
// The value that the text after "=" stands for.
std::string_view decodeValue(std::string_view stored);

}  // namespace profile::detail
