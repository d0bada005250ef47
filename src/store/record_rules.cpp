/*
 * Checks records and group names against the storage rules. The typed check first requires a
 * non-empty name, account and password, and both record checks then share one storability scan
 * that stops at the first field at fault. A group name is tested for blankness before storability,
 * so a blank name that also holds a line break reports Blank.
 */
#include "store/record_rules.h"

#include <utility>

namespace store {

namespace {

bool holdsNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

bool holdsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Only the name is refused for a line break as well as a NUL; the other four fields are refused
// only for a NUL. Fields are tried in the order name, id, password, email, info, so a NUL in both
// id and info reports Id.
RecordVerdict firstUnstorable(const AccountRecord& record) {
  if (holdsNul(record.name) || holdsLineBreak(record.name)) {
    return {RecordProblem::Unstorable, RecordField::Name};
  }
  const std::pair<const Text*, RecordField> protectedFields[] = {{&record.id, RecordField::Id},
                                                                 {&record.password, RecordField::Password},
                                                                 {&record.email, RecordField::Email},
                                                                 {&record.info, RecordField::Info}};
  for (const auto& [text, field] : protectedFields) {
    if (holdsNul(*text)) {
      return {RecordProblem::Unstorable, field};
    }
  }
  return {};
}

}  // namespace

// Emptiness comes before storability: a record with an empty id and a NUL in its name reports
// Missing for Id, not Unstorable for Name.
RecordVerdict checkTypedRecord(const AccountRecord& record) {
  const std::pair<const Text*, RecordField> required[] = {
      {&record.name, RecordField::Name}, {&record.id, RecordField::Id}, {&record.password, RecordField::Password}};
  for (const auto& [text, field] : required) {
    if (text->empty()) {
      return {RecordProblem::Missing, field};
    }
  }
  return firstUnstorable(record);
}

RecordVerdict checkStorableRecord(const AccountRecord& record) {
  return firstUnstorable(record);
}

// Strips one blank at a time from the front, so an empty name is blank at once. A single byte 0xA1
// that is not followed by a second one ends the loop with false.
bool isBlankName(std::string_view name) {
  while (!name.empty()) {
    if (name.front() == ' ' || name.front() == '\t') {
      name.remove_prefix(1);
    } else if (name.starts_with("\xA1\xA1")) {
      name.remove_prefix(2);
    } else {
      return false;
    }
  }
  return true;
}

GroupNameProblem checkGroupName(std::string_view name) {
  if (isBlankName(name)) {
    return GroupNameProblem::Blank;
  }
  if (holdsNul(name) || holdsLineBreak(name)) {
    return GroupNameProblem::Unstorable;
  }
  return GroupNameProblem::None;
}

}  // namespace store
