// The rules of a record and of a group's name, the one place that says what may be stored: the
// account dialog and quorvel-cli's add check what a person typed here, and the store's commands and
// the import refuse what breaks them, so no way in stores what another would refuse.
//
// A typed record needs a name, an account (identifier) and a password: each at least one character,
// blanks counting, as the dialog has always required. Any record, typed or imported, must be
// storable: a NUL byte ends a text in the files' own readers, and a line break cannot stand in a
// name, which is stored as it is. The enciphered fields hold line breaks (the notes have them).
//
// A group's name must be storable the same way and may not be blank: empty, or nothing but blanks
// (spaces, tabs and the ideographic space of the code page), since a row nobody can read cannot be
// chosen.
#pragma once

#include <string_view>

#include "store/account_record.h"

namespace store {

enum class RecordField { None, Name, Id, Password, Email, Info };

enum class RecordProblem {
  None,
  Missing,     // a required field is empty
  Unstorable,  // a field holds a byte the files cannot keep (NUL, or a line break in the name)
};

struct RecordVerdict {
  RecordProblem problem = RecordProblem::None;
  RecordField field = RecordField::None;  // the first field at fault
  bool ok() const { return problem == RecordProblem::None; }
};

// What a person typed: the three required fields filled, every field storable.
RecordVerdict checkTypedRecord(const AccountRecord& record);
// What an import brings: every field storable; empty fields are kept as they come.
RecordVerdict checkStorableRecord(const AccountRecord& record);

enum class GroupNameProblem { None, Blank, Unstorable };

// Empty, or nothing but ASCII spaces and tabs and the ideographic space ("\xA1\xA1" in the code
// page).
bool isBlankName(std::string_view name);
GroupNameProblem checkGroupName(std::string_view name);

}  // namespace store
