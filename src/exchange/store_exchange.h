// The data folder's side of an export or an import: every record read out of the folder through one
// snapshot and formatted as a file, and a set of groups added to it as one all-or-nothing command.
#pragma once

#include <string>

#include "exchange/exchange_records.h"
#include "exchange/keepass_xml_writer.h"
#include "platform/outcome.h"
#include "store/account_store.h"

namespace exchange {

// An export made: the file's bytes and what they hold. The bytes carry every password in clear;
// they are wiped when the object goes.
struct ExportedFolder {
  ExportedFolder() = default;
  ExportedFolder(const ExportedFolder&) = delete;
  ExportedFolder& operator=(const ExportedFolder&) = delete;
  ~ExportedFolder();

  std::string bytes;
  int groups = 0;
  int records = 0;
  WriteTally tally;
};

// The file in `format` holding every group of `store`'s folder in its order, each with the records
// a listing of it shows, read through store::readFolder (no cursor moves; it runs beside the window
// program, whose files are replaced atomically). When a group file cannot be read the export fails
// with the system's error and `what` naming that file's path, and `exported` holds no bytes: a
// group is never exported empty and nameless for a file nobody could read.
Outcome exportFolder(const AccountStore& store, Format format, ExportedFolder& exported);

// What an import added: the groups it created and the records it added.
struct ImportCount {
  int createdGroups = 0;
  int addedRecords = 0;
};

// Adds the records of `groups` to `store` in one file transaction: each group's records go after
// the records of the first group of that name, which is created after the last group when there is
// none. Nothing existing is overwritten. On failure (a name the files cannot hold, a full disk)
// nothing is written and the outcome tells why; `count`, when given, is set on success only. The
// cursor is left on the last group written to.
Outcome importGroups(AccountStore& store, const ExchangeGroups& groups, ImportCount* count = nullptr);

// Writes `bytes` as the file at `path` readable by its owner only (0600), whole or not at all: a
// synced temporary file beside it renamed over whatever was there.
Outcome writeExportFile(const Text& path, const std::string& bytes);

}  // namespace exchange
