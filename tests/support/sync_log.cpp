#include "sync_log.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

std::mutex logMutex;
// The entries of the SyncLog that lives, or null.
std::vector<SyncedFile>* activeLog = nullptr;

// Notes the file behind `descriptor` in the active log, if there is one.
void note(int descriptor) {
  std::lock_guard lock(logMutex);
  struct stat status {};
  if (activeLog == nullptr || fstat(descriptor, &status) != 0) {
    return;
  }
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  activeLog->push_back(
      {status.st_dev, status.st_ino, length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string()});
}

// Notes every entry of the folder that holds the file behind `descriptor`, as a sync of the whole
// file system made durable each of them at once.
void noteFolderOf(int descriptor) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  if (length <= 0) {
    return;
  }
  const std::string file(target, static_cast<size_t>(length));
  const std::string folder = file.substr(0, file.rfind('/'));
  std::lock_guard lock(logMutex);
  if (activeLog == nullptr) {
    return;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) == 0) {
      activeLog->push_back({status.st_dev, status.st_ino, entry.path().string()});
    }
  }
}

}  // namespace

// Replaces the C library's syncfs() likewise: a sync of the whole file system notes every file of
// the folder the descriptor's file lies in, which is where the program's files are.
extern "C" int syncfs(int descriptor) {
  const long result = syscall(SYS_syncfs, descriptor);
  if (result == 0) {
    const int saved = errno;
    noteFolderOf(descriptor);
    errno = saved;
  }
  return static_cast<int>(result);
}

// Replaces the C library's fsync() for the whole test executable (see sync_log.h): the system call
// is made here, so an entry is proof that the file really was synced.
extern "C" int fsync(int descriptor) {
  const long result = syscall(SYS_fsync, descriptor);
  if (result == 0) {
    const int saved = errno;
    note(descriptor);
    errno = saved;
  }
  return static_cast<int>(result);
}

SyncLog::SyncLog() {
  std::lock_guard lock(logMutex);
  activeLog = &entries_;
}

SyncLog::~SyncLog() {
  std::lock_guard lock(logMutex);
  activeLog = nullptr;
}

std::vector<SyncedFile> SyncLog::entries() const {
  std::lock_guard lock(logMutex);
  return entries_;
}

int SyncLog::firstSyncOf(const std::string& path) const {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return -1;
  }
  const std::vector<SyncedFile> all = entries();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].device == status.st_dev && all[i].inode == status.st_ino) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
