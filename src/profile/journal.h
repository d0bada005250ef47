// The commit record of a file transaction: which temporary files are to be renamed over which files,
// and which files are to be removed. It ends with a checksum, so a record torn by a crash while it was
// being written reads as no record at all.
//
// A record names files by their names inside the folder that holds it, and only the program's own
// files directly inside that folder: the group files, the verifier and a sealed folder's key file
// (in either form, data_folder_names.h's isRecordFileName), and the
// temporary files of atomic replacement. A data folder may come from someone else, and its record
// is carried out before anything else is read: a record that names anything else (a path, a link
// out of the folder, "..", another file of the user's) is refused whole and nothing is done. The
// first form of the record, which held absolute paths, is still read when every path lies directly
// inside the folder that holds it; a record copied to another folder then names files elsewhere and
// is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/outcome.h"

namespace profile::detail {

struct JournalPlan {
  // (temporary file, final file)
  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<std::string> removals;
};

// The record of `plan`, whose entries are names inside the record's folder.
std::string encodeJournal(const JournalPlan& plan);
// The plan of a whole record with its entries as recorded; nothing for a torn or foreign one.
std::optional<JournalPlan> decodeJournal(std::string_view bytes);
// `plan` with every entry made a name inside `folder` (a normalized path), or nothing when any entry
// names something the record may not name (see above).
std::optional<JournalPlan> confineToFolder(const JournalPlan& plan, const std::string& folder);
// Whether a record may name `name` as the final file of a rename or as a removal.
bool journalMayName(std::string_view name);

// Carries out the confined `plan` inside `folder` through a descriptor of the folder (renameat,
// unlinkat: no link is followed): it may have been carried out in part already, so renames whose
// temporary file is gone are done, removals of missing files are done. Then syncs the folder. A
// failure names the rename, removal or sync that failed.
[[nodiscard]] Outcome applyJournal(const JournalPlan& plan, const std::string& folder);

}  // namespace profile::detail
