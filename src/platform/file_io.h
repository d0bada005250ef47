// The low-level file operations under the profile engine and file transactions: whole-file reads with
// the identity that the parse cache checks, synced writes of new files, renames and removals. Each
// write, sync, rename and removal first calls the test hook of file_transaction.h. Every failure is
// recorded as the layer's last error (file_system.h) and leaves errno set.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

// What the parse cache compares: a file's identity, size and change times.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const struct stat& status);

// Sets errno and the layer's last error to `error`; returns false.
bool fail(int error);
// Records errno as the layer's last error; returns false.
bool failWithErrno();

// Calls the operation hook, if one is set, with `operation`.
void announce(const char* operation);

enum class ReadResult { ok, missing, failed };
// Reads the whole regular file at `path`. `racy` is set when the file changed so recently that a
// later change could keep the same modification time, so its stamp alone cannot vouch for it.
ReadResult readWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, bool& racy);
// The stamp of the file now at `path`, and whether it is racy as readWholeFile() tells; false when
// it cannot be examined.
bool currentStamp(const std::string& path, FileStamp& stamp, bool& racy);

// Creates `path` (which must not exist) with mode 0600, writes `bytes` and syncs it.
// On failure the partial file is removed again.
bool writeNewFile(const std::string& path, std::string_view bytes);
// writeNewFile() under a fresh temporary name beside the normalized path `finalPath`, stored in
// `temporary`.
bool writeTemporaryBeside(const std::string& finalPath, std::string_view bytes, std::string& temporary);
// Syncs the folder `folder`, making renames and removals in it durable.
bool syncFolder(const std::string& folder);
bool renameEntry(const std::string& from, const std::string& to);
// Removes `path`; a missing file counts as removed when `missingIsFine`.
bool removeEntry(const std::string& path, bool missingIsFine);

// Replaces (or creates) the file at the normalized path `path` with `bytes` atomically: a synced
// temporary file beside it renamed over it, then the folder synced.
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform::detail
