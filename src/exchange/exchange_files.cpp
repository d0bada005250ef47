#include "exchange/exchange_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/memory_privacy.h"
#include "platform/output_file.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"

namespace exchange {

namespace {

// What was read may hold passwords in clear: it is wiped, not just dropped.
Outcome refused(int error, const Text& path, std::string& bytes) {
  platform::wipe(bytes);
  return Outcome::failure(error, path);
}

}  // namespace

Outcome readImportFile(const Text& path, std::string& bytes) {
  bytes.clear();
  if (path.empty()) {
    return Outcome::failure(ENOENT, path);
  }
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return refused(errno, path, bytes);
  }
  struct stat status {};
  int error = fstat(descriptor, &status) != 0                                        ? errno
              : S_ISDIR(status.st_mode)                                              ? EISDIR
              : !S_ISREG(status.st_mode)                                             ? EINVAL
              : static_cast<unsigned long long>(status.st_size) > maxImportFileBytes ? EFBIG
                                                                                     : 0;
  // Read up to one byte beyond the bound, so that a file that grew since fstat is still refused.
  if (error == 0) {
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    while (error == 0) {
      if (filled == bytes.size()) {
        if (bytes.size() > maxImportFileBytes) {
          error = EFBIG;
          break;
        }
        bytes.resize(std::min(bytes.size() * 2, maxImportFileBytes + 1));
      }
      const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
      if (got > 0) {
        filled += static_cast<std::size_t>(got);
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;
      }
    }
    bytes.resize(filled);
  }
  close(descriptor);
  return error != 0 ? refused(error, path, bytes) : Outcome::success();
}

namespace {

// The path with every link resolved, as far as it exists: a file not there yet is its folder's
// resolved path and its own name. Empty when not even the folder can be resolved.
Text resolvedPath(const Text& path) {
  const Text normal = platform::normalizePath(path);
  char resolved[PATH_MAX];
  struct stat status {};
  if (lstat(normal.c_str(), &status) == 0) {
    return realpath(normal.c_str(), resolved) != nullptr ? Text(resolved) : Text();
  }
  const Text folder = platform::parentOf(normal);
  if (realpath(folder.c_str(), resolved) == nullptr) {
    return {};
  }
  const Text base(resolved);
  return (base.ends_with('/') ? base : base + "/") + Text(platform::nameOf(normal));
}

}  // namespace

bool liesInDataFolder(const Text& path, const Text& dataFolder) {
  const Text folder = resolvedPath(dataFolder);
  const Text file = resolvedPath(path);
  if (folder.empty() || file.empty()) {
    return false;
  }
  return file == folder || file.starts_with(folder.ends_with('/') ? folder : folder + "/");
}

Outcome writeExportFile(const Text& path, const std::string& bytes, const Text& dataFolder) {
  if (path.empty()) {
    return Outcome::failure(ENOENT, "export file");
  }
  if (liesInDataFolder(path, dataFolder)) {
    return Outcome::failure(EPERM, "write " + path);
  }
  Outcome written = platform::writeOutputFile(platform::normalizePath(path), bytes, profile::temporaryFileNames);
  if (!written) {
    written.what = "write " + path;
  }
  return written;
}

}  // namespace exchange
