// The low-level file operations under the profile engine and file transactions: whole-file reads with
// the identity that the parse cache checks, synced writes of new files, renames and removals. Each
// write, sync, rename and removal first calls the test hook below. Every failure is an Outcome with
// the system's error and the operation and path that failed ("sync /home/u/data").
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "platform/paths.h"

namespace platform {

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

// Test hook: called with a short name of each file-system operation ("write", "sync", "rename",
// "unlink") just before it runs, so that a fault-injection test can stop the process at any point or
// make that one operation fail: a hook that returns 0 lets the operation run; one that returns an
// errno value makes it fail with that error, exactly as if the system had refused it (the caller
// cleans up and reports as for a real failure). Every write, sync, rename and removal of this layer
// goes through it. Null removes the hook.
using FileOperationHook = int (*)(const char* operation);
void setFileOperationHook(FileOperationHook hook);

// Calls the operation hook, if one is set, with `operation`. A failure (operation and `path`
// named) when the hook made the operation fail; the caller then must not run it.
[[nodiscard]] Outcome announce(const char* operation, const std::string& path);

// The largest file readWholeFile() reads: far beyond any file a data folder holds, and small enough
// that a hostile folder's huge (or sparse) file cannot exhaust the machine's memory.
inline constexpr std::size_t maxWholeFileBytes = std::size_t{256} << 20;

// Reads the whole regular file at `path`; a file larger than maxWholeFileBytes, or growing beyond it
// while read, fails with EFBIG and leaves `bytes` empty. `racy` is set when the file changed so recently that a
// later change could keep the same modification time, so its stamp alone cannot vouch for it. A
// missing file fails as isMissingFile() tells; a folder in its place fails with EISDIR.
[[nodiscard]] Outcome readWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, bool& racy);
// True for a failed read that found no file at its path: ENOENT, or ENOTDIR for a path that runs
// through a file.
bool isMissingFile(const Outcome& read);
// The stamp of the file now at `path`, and whether it is racy as readWholeFile() tells.
[[nodiscard]] Outcome currentStamp(const std::string& path, FileStamp& stamp, bool& racy);

// When a new file's bytes reach the disk: before writeNewFile() returns, or at a later
// syncNewFiles(), which makes many new files durable for the price of one sync.
enum class Sync { Now, Later };

// Creates `path` (which must not exist) with mode 0600, writes `bytes` and (Sync::Now) syncs it.
// On failure the partial file is removed again.
[[nodiscard]] Outcome writeNewFile(const std::string& path, std::string_view bytes, Sync sync = Sync::Now);
// writeNewFile() under a fresh temporary name of the shape `names` beside the normalized path
// `finalPath`, stored in `temporary`. A failure names `finalPath`, the file the bytes are meant for.
[[nodiscard]] Outcome writeTemporaryBeside(const std::string& finalPath, std::string_view bytes,
                                           const TemporaryNames& names, std::string& temporary,
                                           Sync sync = Sync::Now);
// Syncs the folder `folder`, making renames and removals in it durable.
[[nodiscard]] Outcome syncFolder(const std::string& folder);
// Makes the files at `paths` (written with Sync::Later, all in one file system) durable: one sync of
// that file system, or each file synced where that cannot be done. Each counts as a "sync" of its
// path for the test hook.
[[nodiscard]] Outcome syncNewFiles(const std::vector<std::string>& paths);
[[nodiscard]] Outcome renameEntry(const std::string& from, const std::string& to);
// Removes `path`; a missing file counts as removed when `missingIsFine`.
[[nodiscard]] Outcome removeEntry(const std::string& path, bool missingIsFine);

// Replaces (or creates) the file at the normalized path `path` with `bytes` atomically: a synced
// temporary file beside it, named as `names` says, renamed over it, then the folder synced.
[[nodiscard]] Outcome replaceFile(const std::string& path, std::string_view bytes, const TemporaryNames& names);

}  // namespace platform
