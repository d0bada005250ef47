#include "platform/file_io.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/paths.h"

namespace platform {

namespace {

std::atomic<FileOperationHook> operationHook{nullptr};

std::int64_t nanoseconds(const struct timespec& time) {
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
  return stamp.modifiedNs >= clock || stamp.changedNs >= clock;
}

bool closeFile(int descriptor) {
  if (close(descriptor) != 0 && errno != EINTR) {
    return failWithErrno();
  }
  return true;
}

}  // namespace

FileStamp stampOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

void setFileOperationHook(FileOperationHook hook) {
  operationHook.store(hook);
}

bool announce(const char* operation) {
  if (FileOperationHook hook = operationHook.load()) {
    const int saved = errno;
    if (const int error = hook(operation); error != 0) {
      return fail(error);
    }
    errno = saved;
  }
  return true;
}

ReadResult readWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, bool& racy) {
  const std::int64_t clock = coarseNow();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    failWithErrno();
    return missing ? ReadResult::missing : ReadResult::failed;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    failWithErrno();
    close(descriptor);
    return ReadResult::failed;
  }
  if (!S_ISREG(status.st_mode)) {
    close(descriptor);
    fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return ReadResult::failed;
  }
  stamp = stampOf(status);
  racy = isRacy(stamp, clock);
  bytes.clear();
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      failWithErrno();
      close(descriptor);
      return ReadResult::failed;
    }
    if (got == 0) {
      break;
    }
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  close(descriptor);
  return ReadResult::ok;
}

bool currentStamp(const std::string& path, FileStamp& stamp, bool& racy) {
  const std::int64_t clock = coarseNow();
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return failWithErrno();
  }
  stamp = stampOf(status);
  racy = isRacy(stamp, clock);
  return true;
}

bool writeNewFile(const std::string& path, std::string_view bytes) {
  if (!announce("write")) {
    return false;
  }
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    return failWithErrno();
  }
  bool written = true;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      written = failWithErrno();
      break;
    }
    done += static_cast<size_t>(put);
  }
  if (written) {
    written = announce("sync") && (fsync(descriptor) == 0 || failWithErrno());
  }
  if (!closeFile(descriptor)) {
    written = false;
  }
  if (!written) {
    const int error = errno;
    // The partial file goes; should that fail too, recovery throws it away by its name.
    static_cast<void>(removeEntry(path, true));
    return fail(error);
  }
  return true;
}

bool writeTemporaryBeside(const std::string& finalPath, std::string_view bytes, std::string& temporary) {
  // A name left behind by an earlier process with the same process id is skipped.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryPathBeside(finalPath);
    if (writeNewFile(temporary, bytes)) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool syncFolder(const std::string& folder) {
  if (!announce("sync")) {
    return false;
  }
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return failWithErrno();
  }
  // Some file systems cannot sync a folder at all; what they hold is as durable as they make it.
  const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
  const int error = errno;
  close(descriptor);
  return synced || fail(error);
}

bool renameEntry(const std::string& from, const std::string& to) {
  return announce("rename") && (rename(from.c_str(), to.c_str()) == 0 || failWithErrno());
}

bool removeEntry(const std::string& path, bool missingIsFine) {
  if (!announce("unlink")) {
    return false;
  }
  if (unlink(path.c_str()) == 0 || (missingIsFine && errno == ENOENT)) {
    return true;
  }
  return failWithErrno();
}

bool replaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  if (!writeTemporaryBeside(path, bytes, temporary)) {
    return false;
  }
  if (!renameEntry(temporary, path)) {
    const int error = errno;
    static_cast<void>(removeEntry(temporary, true));
    return fail(error);
  }
  return syncFolder(parentOf(path));
}

}  // namespace platform
