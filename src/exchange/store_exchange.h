// The data folder's side of an export: every record read out of the folder through one snapshot and
// formatted as a file. (An import's side is the store's command store::addGroupsOfRecords.)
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

}  // namespace exchange
