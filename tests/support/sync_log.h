// SyncLog: which files the process really synced. The file-operation hook (platform/file_io.h) only
// hears "sync" announced before the call and never learns which file it is for, so a sync left out
// after its announcement goes unseen there. A test executable that uses SyncLog has the C library's
// fsync() replaced by one that makes the system call itself and, when it succeeds while a SyncLog
// lives, notes which file the descriptor stood for: its identity and the name it had at that moment.
// Its syncfs() is replaced too: a sync of the whole file system notes every file of the folder that
// the descriptor's file lies in, each as synced at that moment.
//
// A file synced under a temporary name and then renamed shows up with that temporary name and the
// identity of the file now at its final path, which is how a test sees that it was synced before it
// took the old file's place.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct SyncedFile {
  dev_t device = 0;
  ino_t inode = 0;
  // Where the file was when it was synced, as /proc/self/fd named it.
  std::string path;
};

class SyncLog {
 public:
  // Starts an empty log; only one lives at a time.
  SyncLog();
  SyncLog(const SyncLog&) = delete;
  SyncLog& operator=(const SyncLog&) = delete;
  ~SyncLog();

  // Every successful fsync() since the log started, in the order they were made.
  std::vector<SyncedFile> entries() const;
  // The position in entries() of the first sync of the file or folder now at `path` (the same file,
  // whatever its name was then); -1 when it was never synced or is not there.
  int firstSyncOf(const std::string& path) const;

 private:
  std::vector<SyncedFile> entries_;
};
