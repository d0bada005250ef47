// The two forms of a record's texts and the way between them. In the data folder a text is bytes in
// the program's code page (GB18030) and notes break lines with CRLF; in a KeePass file it is UTF-8
// and lines break with LF. Every character survives the way there and back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/exchange_records.h"
#include "platform/text.h"
#include "store/account_record.h"

namespace exchange {

// A record as a KeePass file holds it: UTF-8, LF line breaks. `extras` are the named values that
// have no field of their own in a record (URL, TOTP, custom fields), in the order found. Its texts
// are overwritten when it goes.
struct ForeignRecord {
  ForeignRecord() = default;
  ForeignRecord(const ForeignRecord&) = default;
  ForeignRecord& operator=(const ForeignRecord&) = default;
  ForeignRecord(ForeignRecord&&) noexcept = default;
  ForeignRecord& operator=(ForeignRecord&&) noexcept = default;
  ~ForeignRecord();

  std::string title;
  std::string userName;
  std::string password;
  std::string email;
  std::string notes;
  std::vector<std::pair<std::string, std::string>> extras;
};

// The UTF-8 of a stored text.
std::string utf8Of(const Text& text);
// The UTF-8 of stored notes, every line break LF (store/line_breaks.h: the CRs right before an LF
// are part of the break; a CR no LF follows is kept).
std::string utf8NotesOf(const Text& notes);

// The stored form of UTF-8 notes: every line break CRLF, whether written LF or CRLF (line_breaks.h).
Text storedNotesOf(std::string_view utf8);

// True when `text` (GB18030) holds a character that GBK cannot hold, so that a program reading the
// bytes as GBK shows it wrongly.
bool holdsBeyondGbk(const Text& text);

// The stored form of an entry read from a KeePass file. Each non-empty extra is added to the notes
// as a line "Name: value"; notes' line breaks become CRLF; a name's line breaks become blanks. The
// tally counts the extras moved, the names flattened and the texts beyond GBK.
AccountRecord storedRecordOf(const ForeignRecord& entry, ImportTally& tally);
// The stored form of a group's name read from a KeePass file, counted in the tally as above. A name
// that is blank once stored (empty, or nothing but blanks, line breaks included) is ungroupedName,
// counted as an unnamed group: the store refuses a blank name, and the records still come in.
Text storedGroupNameOf(std::string_view utf8, ImportTally& tally);

}  // namespace exchange
