/*
 * Gives each path one absolute spelling and names the temporary files written beside a target.
 * normalizePath returns an already tidy absolute path unchanged, and otherwise joins it to the
 * current folder and rebuilds it part by part. temporaryPathIn builds a name from a prefix, the
 * process id, a counter shared by all threads, and a suffix.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

namespace platform {

namespace {

std::string currentFolder() {
  std::vector<char> buffer(PATH_MAX);
  // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles until it fits;
  // any other failure falls back to "/".
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return "/";
    }
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool needsNormalizing(std::string_view path) {
  if (path.empty() || path.front() != '/' || (path.size() > 1 && path.back() == '/')) {
    return true;
  }
  return path.find("//") != std::string_view::npos || path.find("/./") != std::string_view::npos ||
         path.ends_with("/.");
}

}  // namespace

std::string normalizePath(std::string_view path) {
  if (!needsNormalizing(path)) {
    return std::string(path);
  }
  std::string full = path.starts_with('/') ? std::string(path) : currentFolder() + "/" + std::string(path);
  std::string result;
  result.reserve(full.size());
  size_t at = 0;
  while (at < full.size()) {
    size_t end = full.find('/', at);
    if (end == std::string::npos) {
      end = full.size();
    }
    std::string_view part(full.data() + at, end - at);
    // Empty parts (from "//" or the leading "/") and "." parts are dropped, so "a//./b/" with the
    // current folder "/home" becomes "/home/a/b".
    if (!part.empty() && part != ".") {
      result += '/';
      result += part;
    }
    at = end + 1;
  }
  // A path of only separators and dots, such as "/.", leaves nothing, which stands for the root.
  return result.empty() ? "/" : result;
}

std::string parentOf(const std::string& normalizedPath) {
  size_t slash = normalizedPath.rfind('/');
  if (slash == std::string::npos || slash == 0) {
    return "/";
  }
  return normalizedPath.substr(0, slash);
}

std::string_view nameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool TemporaryNames::matches(std::string_view name) const {
  // The name must be strictly longer than prefix and suffix together, so the unique middle part is
  // never empty.
  return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

std::string temporaryPathIn(const std::string& folder, const TemporaryNames& names) {
  // The counter is atomic, so concurrent callers never get the same number; the process id keeps
  // processes apart.
  static std::atomic<unsigned long> counter{0};
  return withTrailingSlash(folder) + std::string(names.prefix) + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + std::string(names.suffix);
}

std::string temporaryPathBeside(const std::string& finalPath, const TemporaryNames& names) {
  return temporaryPathIn(parentOf(finalPath), names);
}

std::string withTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') {
    folder.push_back('/');
  }
  return folder;
}

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  return folder;
}

}  // namespace platform
