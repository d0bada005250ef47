// One profile file held in memory: its lines exactly as read, with the sections and keys found in
// them, so values can be looked up, replaced and added and the file written back with every byte the
// edit did not touch left as it was.
//
// Format: "[section]" and "key=value" lines, split, compared and quoted by the rules of
// profile_text.h. The first occurrence of a section, and of a key within it, is the one read and
// written. Comments (";") and lines that are neither headers nor keys are kept untouched. New lines
// end with CRLF; a new section goes at the end, a new key after the last non-blank line of its
// section.
//
// Names handed to the document must already be valid (lookupName() and storableName() of
// profile_text.h); the document does not check them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "profile/profile_text.h"

namespace profile::detail {

class ProfileDocument {
 public:
  ProfileDocument() = default;
  // Parses `bytes`; any bytes at all are a document, and bytes() gives them back unchanged.
  explicit ProfileDocument(std::string_view bytes);

  // The value of `key` in `section`, unquoted as written by setValue; nothing when either is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Where `section` stands, for valueAt(): several keys of one section with one look-up of the
  // section. Nothing when it is missing. Valid until the document changes.
  std::optional<std::uint32_t> findSection(std::string_view section) const;
  // The value of `key` in the section at `where` (from findSection()), as value() gives it but
  // viewed in the document's line: valid until the document changes or goes.
  std::optional<std::string_view> valueAt(std::uint32_t where, std::string_view key) const;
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
  // Gives the first `count` numbered sections (numberedSections(), ascending) the names 1 … count,
  // each as renameSection would, and each one renamed every key of `keys` it lacks, with the empty
  // value, as setValue would add it. A name given is never that of a section still there: the
  // sections below a renamed one already hold the numbers below its new one. The numbers given to
  // renamed sections, ascending.
  std::vector<int> renumberSections(int count, const std::vector<std::string_view>& keys);

  // The whole file.
  std::string bytes() const;

  // Marks the document as held by a reading (profile.h's ProfileReading): whoever is about to change
  // it changes a copy instead. A copy starts unmarked.
  void markRead() const { read_.marked = true; }
  bool isRead() const { return read_.marked; }

 private:
  using Ending = LineEnding;
  struct Line {
    std::string text;
    Ending ending = Ending::crlf;
    // For a key line, where its key and value lie; isKey() is false for every other line.
    KeySpan span;
    std::string_view key() const { return std::string_view(text).substr(span.keyBegin, span.keyEnd - span.keyBegin); }
    std::string_view value() const { return decodeValue(std::string_view(text).substr(span.valueBegin)); }
    // Ends the line, when it has no ending, so that a line can be put after it.
    void endBeforeNewLine() {
      if (ending == Ending::none) {
        ending = Ending::crlf;
      }
    }
  };
  struct Section {
    Line header;
    std::string foldedName;
    std::vector<Line> lines;
    bool removed = false;
    // Built only for sections with many keys, on the first look-up: folded key → index of its first
    // line. A cache of the lines, not a part of the document, so a const look-up may build it.
    mutable bool indexed = false;
    mutable std::unordered_map<std::string, std::uint32_t> keyIndex;
  };

  void addLine(std::string_view text, Ending ending);
  // Adds the line `key`=`value` to `holder`, which lacks the key, after its last non-blank line.
  static void addKey(Section& holder, std::string_view key, std::string_view value);
  const Line* findKey(const Section& section, std::string_view key) const;
  Line* findKey(Section& section, std::string_view key);
  static void indexKeys(const Section& section);
  Line* lastLine();
  // Marks section `index` removed and lets its lines go.
  void dropSection(std::uint32_t index);
  // Drops every occurrence of the folded name `folded` after its first.
  void dropLaterOccurrences(const std::string& folded);
  // Pops removed sections off the end, so that adding and removing the last record again and again
  // does not grow the list.
  void popRemovedSections();
  // Calls `visit` with every line of the document in file order.
  template <typename Visit>
  void forEachLine(Visit visit) const;

  // Keep numbered_, once computed, in step as a section comes or goes.
  void noteSectionAdded(const std::string& folded);
  void noteSectionRemoved(const std::string& folded);

  struct ReadMark {
    bool marked = false;
    ReadMark() = default;
    ReadMark(const ReadMark&) {}
    ReadMark& operator=(const ReadMark&) { return *this; }
  };
  mutable ReadMark read_;

  // numberedSections() as last computed, kept in step or dropped as sections come and go.
  mutable std::optional<std::vector<int>> numbered_;
  std::vector<Line> preamble_;
  std::vector<Section> sections_;
  // Folded section name → index of its first occurrence, and the indices of later occurrences. Every
  // section not removed, its name not empty, is in one of the two.
  std::unordered_map<std::string, std::uint32_t> firstSection_;
  std::unordered_multimap<std::string, std::uint32_t> laterSections_;
};

}  // namespace profile::detail
