/*
 * Writes a program output to a path that may be a regular file, a link to one, a pipe or a
 * terminal. writeOutputFile() examines the path and sends streams to writeStream() and regular
 * files to writeRegular(). writeRegular() writes a synced unnamed O_TMPFILE and links it into
 * place, or else renames a named temporary file over the target, and then syncs the folder.
 * TerminationHeld blocks terminating signals around the naming step, so an interrupt does not
 * leave a temporary name behind.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Holds back the signals that end a process by default and can be held (SIGKILL cannot), for as
// long as it lives.
class TerminationHeld {
 public:
  TerminationHeld() {
    sigset_t held;
    sigemptyset(&held);
    // SIGPIPE is held too, since writing to a closed pipe would otherwise end the process.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
      sigaddset(&held, signal);
    }
    // Blocks these signals only in the calling thread. The previous mask is kept for restoring, so
    // nested holds unwind correctly.
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  TerminationHeld(const TerminationHeld&) = delete;
  TerminationHeld& operator=(const TerminationHeld&) = delete;
  // Signals that arrived while held are delivered once the old mask returns.
  ~TerminationHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

Outcome failed(int error, const Text& path) {
  return Outcome::failure(error, "write " + path);
}

Outcome writeAll(int descriptor, std::string_view bytes, const Text& path) {
  size_t done = 0;
  // A short write continues from `done`, and EINTR retries.
  while (done < bytes.size()) {
    const ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return failed(errno, path);
    }
    done += static_cast<size_t>(put);
  }
  return Outcome::success();
}

Outcome writeStream(const Text& path, std::string_view bytes) {
  // No O_CREAT or O_TRUNC, because the pipe or terminal already exists. O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    return failed(errno, path);
  }
  Outcome written = writeAll(descriptor, bytes, path);
  if (::close(descriptor) != 0 && written) {
    written = failed(errno, path);
  }
  return written;
}

// Gives the unnamed file `descriptor` the name `path`, replacing what is there.
Outcome nameUnnamedFile(int descriptor, const std::string& path, const TemporaryNames& names) {
  // This /proc link to the open descriptor lets linkat give the unnamed file a name.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  const TerminationHeld held;
  if (Outcome announced = announce("rename", path); !announced) {
    return announced;
  }
  // Succeeds when nothing is at `path`. Since linkat never replaces, an existing entry gives
  // EEXIST, and the file is then linked under a temporary name and renamed over the target
  // instead.
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return Outcome::success();
  }
  if (errno != EEXIST) {
    return failed(errno, path);
  }
  // Up to 100 temporary names are tried while clashes continue; after that EEXIST is reported.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = temporaryPathBeside(path, names);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) {
        continue;
      }
      return failed(errno, path);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return failed(error, path);
    }
    return Outcome::success();
  }
  return failed(EEXIST, path);
}

Outcome writeRegular(const std::string& path, std::string_view bytes, const TemporaryNames& names) {
  const std::string folder = parentOf(path);
  if (Outcome announced = announce("write", path); !announced) {
    return announced;
  }
  // O_TMPFILE creates a file in `folder` with no name, so a crash before linking leaves nothing
  // behind.
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    Outcome written = writeAll(unnamed, bytes, path);
    // fchmod sets 0600 whatever umask was applied at open.
    if (written && ::fchmod(unnamed, 0600) != 0) {
      written = failed(errno, path);
    }
    if (!written) {
      ::close(unnamed);
      return written;
    }
    // Synced before it has a name: whoever finds the name finds the whole content.
    Outcome synced = announce("sync", path);
    if (synced && ::fsync(unnamed) != 0) {
      synced = failed(errno, path);
    }
    if (!synced) {
      ::close(unnamed);
      return synced;
    }
    Outcome named = nameUnnamedFile(unnamed, path, names);
    ::close(unnamed);
    if (!named) {
      return named;
    }
  } else {
    // These errors mean the kernel or file system lacks O_TMPFILE; any other error is a real
    // failure.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return failed(errno, path);
    }
    // No unnamed files here: the named temporary file exists only while the signals are held.
    const TerminationHeld held;
    std::string temporary;
    if (Outcome written = writeTemporaryBeside(path, bytes, names, temporary); !written) {
      return written;
    }
    if (Outcome renamed = renameEntry(temporary, path); !renamed) {
      ::unlink(temporary.c_str());
      return renamed;
    }
  }
  // The folder is synced on both routes, so the new name survives a crash.
  if (Outcome synced = syncFolder(folder); !synced) {
    return synced;
  }
  return Outcome::success();
}

}  // namespace

Outcome writeOutputFile(const Text& path, std::string_view bytes, const TemporaryNames& names) {
  // An empty path or one containing a NUL byte fails, here with ENOENT in both cases.
  if (path.empty() || path.find('\0') != Text::npos) {
    return failed(ENOENT, path);
  }
  struct stat link {};
  // lstat looks at the name itself, so a link is seen as a link. A missing name means a new
  // regular file.
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      return failed(errno, path);
    }
    return writeRegular(normalizePath(path), bytes, names);
  }
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    // A link to nothing: where the file would go is not what the name says.
    return failed(errno, path);
  }
  if (S_ISFIFO(target.st_mode)) {
    return writeStream(path, bytes);
  }
  if (S_ISCHR(target.st_mode)) {
    // Opened non-blocking only to test whether the device is a terminal; other character devices
    // are refused with EINVAL.
    const int probe = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool terminal = probe >= 0 && ::isatty(probe) != 0;
    if (probe >= 0) {
      ::close(probe);
    }
    return terminal ? writeStream(path, bytes) : failed(EINVAL, path);
  }
  if (!S_ISREG(target.st_mode)) {
    return failed(S_ISDIR(target.st_mode) ? EISDIR : EINVAL, path);
  }
  // A link to a regular file is resolved, so the file it points to is replaced and the link stays;
  // writing at the link's own path would replace the link.
  if (S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
      return failed(errno, path);
    }
    return writeRegular(resolved, bytes, names);
  }
  return writeRegular(normalizePath(path), bytes, names);
}

}  // namespace platform
