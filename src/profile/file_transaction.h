// File transactions: one user command's writes, deletions and renames committed all together or not
// at all, even when the process dies half-way.
//
// While a FileTransaction is open on a thread, the profile engine (profile.h) and the file operations
// of file_operations.h work on the transaction's view: reads see the transaction's own writes, and nothing
// reaches the disk until commit(). commit() writes the new content of every touched file once beside
// the old file under a hidden temporary name, syncs them all (one sync of the file system when there
// are many), then writes a synced commit record (the journal)
// in the transaction's folder, then renames and deletes, then removes the journal. A journal found at
// the next start means "finish the renames"; temporary files without one are thrown away. A commit
// that touches one file only needs no journal: its single rename is atomic by itself.
//
// createDirectory and setCurrentDirectory act on the disk at once, inside a transaction too. While a
// journal that recovery has not yet handled lies in the folder, a commit that needs one fails (EEXIST).
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"

namespace profile {

class FileTransaction {
 public:
  // Opens a transaction whose journal lives in `directory` (the data folder, with or without its
  // trailing "/"). Opened while another is open on this thread, it joins that one: only the
  // outermost transaction's commit() writes, and an inner one's commit() just succeeds.
  explicit FileTransaction(const Text& directory);
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;
  // An outermost transaction destroyed without commit() is thrown away: the disk keeps the old state.
  ~FileTransaction();

  // Makes every change of the transaction durable. On failure the outcome tells why and names the
  // file (for a write, deletion or rename that failed inside the transaction, that one's outcome),
  // and the transaction is over either way. A failure before the commit record is durable (a full disk, a
  // folder that cannot be written) leaves the old state of every file. A failure after it (a rename or
  // removal that fails in a folder just written to) leaves the record in place, so the next
  // recoverFileTransactions() completes the new state; so does a crash at any point after it.
  Outcome commit();

  // The first write, deletion or rename that failed inside the transaction so far; success when none
  // did (and for a transaction that joined another, whose failures are the outer one's).
  Outcome firstFailure() const;
};

// True while a transaction is open on the calling thread.
bool inFileTransaction();

// Finishes (journal present and whole) or throws away (no journal, or a torn one) a transaction that a
// crash interrupted in `directory`, and removes leftover temporary files there. Run at start-up before
// anything reads the folder; running it again, or after a crash during it, is harmless. A failure
// tells which rename or removal failed (the journal then stays for the next attempt).
Outcome recoverFileTransactions(const Text& directory);

}  // namespace profile
