// What moves between the data folder and a KeePass file: groups of records in the store's own form
// (Text in the program's code page, notes with CRLF), and what a reader tells besides the records:
// what it left out or changed, or where the file is malformed.
#pragma once

#include <cstddef>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "store/account_record.h"
#include "store/records_import.h"

namespace exchange {

// One group and its records, in the order they are listed or found: what the store's import
// command adds.
using ExchangeGroup = store::GroupOfRecords;

using ExchangeGroups = std::vector<ExchangeGroup>;

// The group that takes the records a file gives no group name, or a blank one: a name the store
// refuses (record_rules.h), since nobody could read or choose its row.
inline constexpr const char* ungroupedName = "Imported";

// The two file formats: KeePass 2 XML and KeePassXC's CSV.
enum class Format { KeePassXml, Csv };

// What a reader left out or changed on its way into the store's form, for the summary it owes the
// user: nothing is dropped without being counted here.
struct ImportTally {
  int records = 0;
  int groups = 0;
  // Older versions of entries (KeePass history), left out.
  int history = 0;
  // Attachments of entries, left out.
  int attachments = 0;
  // Entries in the recycle bin, left out.
  int recycled = 0;
  // Values with no field of their own (URL, TOTP, other custom fields) added to the notes as a line.
  int movedToNotes = 0;
  // Texts holding characters GBK lacks, stored in their GB18030 form, which older copies of the
  // program show wrongly.
  int beyondGbk = 0;
  // Record and group names whose line breaks became blanks: the files hold no line break in a name.
  int flattenedNames = 0;
  // Groups whose name was blank, their records put into the group ungroupedName.
  int unnamedGroups = 0;

  bool operator==(const ImportTally&) const = default;
};

// Why a reader refused a file. The readers report the kind and what goes with it; each front end
// words it in its user's language.
enum class ReadProblem {
  // CSV
  EmptyFile,        // no row at all, so none that names the columns
  NoTitleColumn,    // the first row names no "Title" column
  WrongFieldCount,  // a row of `fields` fields where the first row names `columns` columns
  QuoteOutOfPlace,  // a quote inside a bare field, or text after a closing quote
  UnclosedQuote,    // a quoted field still open at the end of the file
  CsvParserFailed,  // the CSV parser could not go on (no memory); `detail` holds its words
  // KeePass 2 XML
  NotWellFormedXml,  // `detail` holds the XML parser's words (English)
  XmlEndsEarly,      // the document ends before its elements are closed; `detail` as above
  NotKeePassXml,     // the first element, named in `detail`, is not <KeePassFile>
  NoRoot,            // <KeePassFile> holds no <Root>
  StringWithoutKey,  // a <String> without <Key>
  EncipheredValue,   // a <Value Protected="True">: the file was not exported as plain XML
  GroupsTooDeep,     // <Group>s nested deeper than maxGroupDepth
  DocumentType,      // a document type declaration (<!DOCTYPE …>), whose entities could grow without bound
  // Both
  NotUtf8,           // bytes that are no UTF-8 (a file saved in GBK or Latin-1)
  NulByte,           // a NUL byte, which no text of the files can hold
  ValueTooLong,      // a value longer than maxValueBytes
  GroupNameTooLong,  // a group's name (its path) longer than maxGroupNameBytes
  TooManyGroups,     // more groups than maxImportGroups
  TooManyColumns,    // more columns than maxImportColumns
  TooManyRecords,    // more records than maxImportRecords
  Cancelled,         // the reading was called off through its ReadCancel
};

// Set by another thread to call off a reading in progress: the reader stops at its next line or
// entry with ReadProblem::Cancelled.
using ReadCancel = std::atomic<bool>;

// Limits no real export meets, which keep a hostile file from exhausting the machine: every import
// stays within a small multiple of its file's size in memory and linear in its groups and records.
inline constexpr std::size_t maxValueBytes = std::size_t{1} << 20;
inline constexpr std::size_t maxGroupNameBytes = 1024;
inline constexpr int maxImportGroups = 10000;
inline constexpr int maxImportColumns = 100;
inline constexpr int maxImportRecords = 1000000;

// The deepest nesting of <Group>s the KeePass XML reader follows: deeper is taken for a hostile
// file, since the reader recurses once per level.
inline constexpr int maxGroupDepth = 256;

// Where and why a file could not be read: the line (1-based; 0 when unknown), the kind of problem
// and what the kind says goes with it (UTF-8).
struct ReadFailure {
  ReadProblem problem = ReadProblem::EmptyFile;
  long long line = 0;
  std::string detail;
  int fields = 0;
  int columns = 0;
};

// What a reader gives: the groups and the tally, or the failure (and then no groups). The groups hold
// every password of the file in clear: they are overwritten when the result goes or is assigned over,
// and a result is moved, never copied, so that no copy escapes the wiping.
struct ReadResult {
  ReadResult() = default;
  ReadResult(const ReadResult&) = delete;
  ReadResult& operator=(const ReadResult&) = delete;
  ReadResult(ReadResult&& other) noexcept = default;
  ReadResult& operator=(ReadResult&& other) noexcept {
    if (this != &other) {
      store::wipeGroupsOfRecords(groups);
      groups = std::move(other.groups);
      other.groups.clear();
      tally = other.tally;
      failure = std::move(other.failure);
    }
    return *this;
  }
  ~ReadResult() { store::wipeGroupsOfRecords(groups); }

  ExchangeGroups groups;
  ImportTally tally;
  std::optional<ReadFailure> failure;

  bool ok() const { return !failure.has_value(); }
};

// The first fault of `bytes` that no import reads faithfully: a byte that is no UTF-8 (overlong forms
// and surrogates included), or a NUL; the failure names its line. Nothing when there is none.
std::optional<ReadFailure> firstUnreadableByte(std::string_view bytes);

}  // namespace exchange
