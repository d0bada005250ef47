#include "exchange/exchange_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

Outcome writeExportFile(const Text& path, const std::string& bytes) {
  if (path.empty()) {
    return Outcome::failure(ENOENT, "export file");
  }
  Outcome written = platform::writeOutputFile(platform::normalizePath(path), bytes, profile::temporaryFileNames);
  if (!written) {
    written.what = "write " + path;
  }
  return written;
}

}  // namespace exchange
