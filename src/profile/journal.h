// The commit record of a file transaction: which temporary files are to be renamed over which files,
// and which files are to be removed. It ends with a checksum, so a record torn by a crash while it was
// being written reads as no record at all.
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

std::string encodeJournal(const JournalPlan& plan);
// The plan of a whole record; nothing for a torn or foreign one.
std::optional<JournalPlan> decodeJournal(std::string_view bytes);

// Carries out `plan`, which may have been carried out in part already: renames whose temporary file
// is gone are done, removals of missing files are done. Then syncs the folders involved. A failure
// names the rename, removal or sync that failed.
[[nodiscard]] Outcome applyJournal(const JournalPlan& plan);

}  // namespace profile::detail
