/*
 * Turns POSIX calls into whole-file reads that also give the file's stamp and whether it is racy,
 * writes of new files with an optional fsync, folder syncs, renames and removals. Each reports an
 * Outcome carrying errno and the operation and path. Every writing, syncing, renaming or removing
 * step first goes through announce(), which asks the atomically stored test hook and can fail the
 * step before any system call. replaceFile() composes these: writeTemporaryBeside() creates a
 * fresh synced file, renameEntry() moves it over the target, and syncFolder() makes the rename
 * durable.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/paths.h"

namespace platform {

namespace {

// Atomic, so a hook set on one thread is seen by file operations on another without a lock.
std::atomic<FileOperationHook> operationHook{nullptr};

std::int64_t nanoseconds(const struct timespec& time) {
  // Example: 2 s and 500 ns gives 2000000500.
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

std::int64_t coarseNow() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return nanoseconds(now);
}

// A change made after the moment `clock` was read gets a modification time of at least `clock`, so
// a file whose times are older than it cannot change without its stamp changing too.
bool isRacy(const FileStamp& stamp, std::int64_t clock) {
  // Both times are checked because a change to metadata alone moves only the change time. Example:
  // with clock 1000, a modifiedNs of 1000 is racy and 999 is not.
  return stamp.modifiedNs >= clock || stamp.changedNs >= clock;
}

// Closes `descriptor`; a failed close can be the first report of a failed write.
int closeFile(int descriptor) {
  // EINTR counts as success, because on Linux the descriptor is released anyway and a retry could
  // close a number already reused.
  return close(descriptor) != 0 && errno != EINTR ? errno : 0;
}

}  // namespace

FileStamp stampOf(const struct stat& status) {
  // The times become single nanosecond counts, so two stamps compare with one ==.
  return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

void setFileOperationHook(FileOperationHook hook) {
  operationHook.store(hook);
}

Outcome announce(const char* operation, const std::string& path) {
  if (FileOperationHook hook = operationHook.load()) {
    if (const int error = hook(operation); error != 0) {
      // The failure reads as if the system had refused, naming the operation and path, e.g. "write
      // /d/f".
      return Outcome::failure(error, operation + (" " + path));
    }
  }
  return Outcome::success();
}

Outcome readWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, bool& racy) {
  const auto failed = [&](int error) { return Outcome::failure(error, "read " + path); };
  // The clock is read before open, so it comes before any change the fstat below can see.
  const std::int64_t clock = coarseNow();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return failed(errno);
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    close(descriptor);
    return failed(error);
  }
  if (!S_ISREG(status.st_mode)) {
    close(descriptor);
    // Only regular files are read. A folder reports EISDIR; anything else, such as a device or a
    // pipe, reports EINVAL.
    return failed(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  stamp = stampOf(status);
  racy = isRacy(stamp, clock);
  bytes.clear();
  // One byte beyond the size found: the read that finds the end then needs no larger buffer, and the
  // bytes already read are never copied into one.
  bytes.resize(static_cast<size_t>(status.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    // Grows only when the file proves longer than fstat said, e.g. because it grew while being
    // read; each growth adds 4096 bytes.
    if (filled == bytes.size()) {
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int error = errno;
      close(descriptor);
      return failed(error);
    }
    // A zero-length read is end of file. A 10-byte file fills 10 of the 11 bytes, and the next
    // read returns 0 with room still left.
    if (got == 0) {
      break;
    }
    filled += static_cast<size_t>(got);
  }
  // Drops the spare byte and any unused growth.
  bytes.resize(filled);
  close(descriptor);
  return Outcome::success();
}

bool isMissingFile(const Outcome& read) {
  // ENOTDIR arises for a path like "a/b" where "a" is a regular file.
  return read.error == ENOENT || read.error == ENOTDIR;
}

Outcome currentStamp(const std::string& path, FileStamp& stamp, bool& racy) {
  const std::int64_t clock = coarseNow();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return Outcome::failure(errno, "examine " + path);
  }
  stamp = stampOf(status);
  racy = isRacy(stamp, clock);
  return Outcome::success();
}

Outcome writeNewFile(const std::string& path, std::string_view bytes, Sync sync) {
  if (Outcome announced = announce("write", path); !announced) {
    return announced;
  }
  // O_EXCL makes an existing name fail with EEXIST, which writeTemporaryBeside() relies on to pick
  // another name. Mode 0600 keeps the file to its owner.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    return Outcome::failure(errno, "create " + path);
  }
  Outcome written;
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop resumes from `done` and retries on EINTR.
  while (done < bytes.size()) {
    const ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      written = Outcome::failure(errno, "write " + path);
      break;
    }
    done += static_cast<size_t>(put);
  }
  // The sync is announced on its own, so a test can fail it after the bytes are written.
  if (written && sync == Sync::Now) {
    written = announce("sync", path);
    if (written && fsync(descriptor) != 0) {
      written = Outcome::failure(errno, "sync " + path);
    }
  }
  // A close error only replaces a success, so the first failure stays the one reported.
  if (const int error = closeFile(descriptor); error != 0 && written) {
    written = Outcome::failure(error, "write " + path);
  }
  if (!written) {
    // The partial file goes; should that fail too, recovery throws it away by its name.
    static_cast<void>(removeEntry(path, true));
  }
  return written;
}

Outcome writeTemporaryBeside(const std::string& finalPath, std::string_view bytes, const TemporaryNames& names,
                             std::string& temporary, Sync sync) {
  Outcome written;
  // A name left behind by an earlier process with the same process id is skipped.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryPathBeside(finalPath, names);
    written = writeNewFile(temporary, bytes, sync);
    // Only a name clash tries again; any other result, success or failure, ends the search, after
    // at most 100 names.
    if (written.error != EEXIST) {
      break;
    }
  }
  if (!written) {
    // The temporary name in the message is replaced by the final path, so the caller sees which
    // file failed.
    written.what = "write " + finalPath;
  }
  return written;
}

Outcome syncFolder(const std::string& folder) {
  if (Outcome announced = announce("sync", folder); !announced) {
    return announced;
  }
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return Outcome::failure(errno, "sync " + folder);
  }
  // Some file systems cannot sync a folder at all; what they hold is as durable as they make it.
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  // errno is saved before close, which may overwrite it.
  const int error = errno;
  close(descriptor);
  return synced ? Outcome::success() : Outcome::failure(error, "sync " + folder);
}

Outcome syncNewFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // Every path is announced before any sync, so a hook can fail the batch before the file system
    // is touched.
    if (Outcome announced = announce("sync", path); !announced) {
      return announced;
    }
  }
  if (paths.empty()) {
    return Outcome::success();
  }
  const int first = open(paths.front().c_str(), O_RDONLY | O_CLOEXEC);
  if (first < 0) {
    return Outcome::failure(errno, "sync " + paths.front());
  }
  // syncfs flushes the whole file system that holds the first file, which covers all of them when
  // they share it. If it fails, each file is opened and fsynced in turn, stopping at the first
  // failure.
  const bool whole = syncfs(first) == 0;
  close(first);
  if (whole) {
    return Outcome::success();
  }
  for (const std::string& path : paths) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    const int error = errno;
    if (descriptor >= 0) {
      close(descriptor);
    }
    if (!synced) {
      return Outcome::failure(error, "sync " + path);
    }
  }
  return Outcome::success();
}

Outcome renameEntry(const std::string& from, const std::string& to) {
  if (Outcome announced = announce("rename", to); !announced) {
    return announced;
  }
  // rename replaces an existing `to` atomically.
  return rename(from.c_str(), to.c_str()) == 0 ? Outcome::success()
                                               : Outcome::failure(errno, "rename " + from + " to " + to);
}

Outcome removeEntry(const std::string& path, bool missingIsFine) {
  if (Outcome announced = announce("unlink", path); !announced) {
    return announced;
  }
  // With missingIsFine, ENOENT counts as removed, e.g. for a partial file already gone.
  if (unlink(path.c_str()) == 0 || (missingIsFine && errno == ENOENT)) {
    return Outcome::success();
  }
  return Outcome::failure(errno, "remove " + path);
}

Outcome replaceFile(const std::string& path, std::string_view bytes, const TemporaryNames& names) {
  std::string temporary;
  if (Outcome written = writeTemporaryBeside(path, bytes, names, temporary); !written) {
    return written;
  }
  if (Outcome renamed = renameEntry(temporary, path); !renamed) {
    static_cast<void>(removeEntry(temporary, true));  // one left behind is thrown away by recovery
    renamed.what = "replace " + path;
    return renamed;
  }
  // The folder sync makes the rename itself durable; without it, a crash could bring back the old
  // content.
  return syncFolder(parentOf(path));
}

}  // namespace platform
