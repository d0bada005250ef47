// The data folder's side of an export or an import: every record read out of the store, and a set of
// groups added to it as one all-or-nothing command.
#pragma once

#include "exchange/exchange_records.h"
#include "platform/outcome.h"
#include "store/account_store.h"

namespace exchange {

// Every group of `store` in its order, each with the records a listing of it shows (accounts 1 … its
// bounded count whose sections exist), the protected fields deciphered. Reads only: it runs beside
// the window program, whose files are replaced atomically. The cursor is left on the last group.
ExchangeGroups readAllGroups(AccountStore& store);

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
