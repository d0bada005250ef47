#include "store/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/statfs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/memory_privacy.h"
#include "platform/paths.h"
#include "profile/data_folder_names.h"
#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "store/group_files.h"
#include "store/seal_key_file.h"
#include "store/sealed_folder_codec.h"

namespace store {

namespace {

// Creates a file in `folder` and removes it again. An unnamed file (O_TMPFILE) is never seen by
// anyone and cannot outlive the process; where the file system offers none, a named one is made
// whose name the recovery of file transactions throws away should the process die before removing it.
int probeWritable(const Text& folder) {
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return errno;
  }
  const Text probe = platform::temporaryPathIn(folder, profile::temporaryFileNames);
  const int named = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (named < 0) {
    return errno;
  }
  ::close(named);
  ::unlink(probe.c_str());
  return 0;
}

// File systems that keep no Unix owners and modes: what stat tells of them is made up at mount.
bool keepsNoOwners(const Text& folder) {
  struct statfs system {};
  if (::statfs(folder.c_str(), &system) != 0) {
    return false;
  }
  constexpr long msdos = 0x4d44, exfat = 0x2011BAB0, fuse = 0x65735546, ntfs = 0x5346544e;
  const long type = static_cast<long>(system.f_type);
  return type == msdos || type == exfat || type == fuse || type == ntfs;
}

bool trusted(const struct stat& status) {
  return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder and its entries belong to the user and nobody else may write them; the user's own
// files with a wider mode are narrowed.
Outcome checkOwnership(const Text& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    return Outcome::failure(errno, "open " + folder);
  }
  if (!S_ISDIR(status.st_mode) || !trusted(status)) {
    return Outcome::failure(EPERM, "trust " + folder + " (it must be the user's own folder, writable by nobody else)");
  }
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) {
    return Outcome::failure(errno, "open " + folder);
  }
  Outcome outcome = Outcome::success();
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    const Text path = folder + "/" + name;
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0) {
      continue;  // gone since the listing
    }
    if (file.st_uid != ::geteuid()) {
      outcome = Outcome::failure(EPERM, "trust " + path + " (it belongs to another user)");
      break;
    }
    if (S_ISREG(file.st_mode) && (file.st_mode & 077) != 0 && ::chmod(path.c_str(), 0600) != 0) {
      outcome = Outcome::failure(errno, "narrow the mode of " + path);
      break;
    }
  }
  ::closedir(entries);
  return outcome;
}

bool holdsGroupFiles(const Text& folder) {
  int count = 0;
  return countGroupFiles(folder, count).ok() && count > 0;
}

bool isFolder(const Text& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool entryExists(const Text& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// A folder is in one form: sealed files and the key file, or files of the old format, never both.
// The failure names the first file of the old format found beside the sealed ones.
Outcome checkOneForm(const Text& folder) {
  std::vector<std::string> names;
  if (Outcome listed = platform::filesIn(folder, names); !listed) {
    return listed;
  }
  bool sealed = false;
  Text plain;
  for (const std::string& name : names) {
    if (name == keyFileName || isSealedFileName(name)) {
      sealed = true;
    } else if (plain.empty() && !sealedNameOf(name).empty()) {
      plain = name;
    }
  }
  if (sealed && !plain.empty()) {
    return Outcome::failure(sealDamagedError, "open " + folder + "/" + plain + " (a file of the old format in a sealed folder)");
  }
  return Outcome::success();
}

}  // namespace

Outcome hardenProcess() {
  // A core file would hold every secret of the process, wherever the system puts it.
  const struct rlimit noCore {0, 0};
  if (::setrlimit(RLIMIT_CORE, &noCore) != 0) {
    return Outcome::failure(errno, "setrlimit RLIMIT_CORE");
  }
  return platform::keepMemoryPrivate();
}

Outcome createFolderPath(const Text& folder) {
  if (folder.empty() || folder.find('\0') != Text::npos) {
    return Outcome::failure(ENOENT, "create " + folder);
  }
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const Text part = folder.substr(0, slash);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return Outcome::failure(errno, "create " + part);
    }
    if (slash == Text::npos) {
      return Outcome::success();
    }
  }
}

DataFolder::DataFolder(const Text& dataDirectory)
    : dataDirectory_(platform::withTrailingSlash(dataDirectory)),
      vault_(profile::verifierPathIn(dataDirectory_)),
      store_(dataDirectory_, vault_) {}

DataFolder::~DataFolder() {
  lock();
}

Outcome DataFolder::open(FolderAccess access) {
  // Before any password or record enters the process. A kernel that refuses leaves the program as
  // usable as before, only less shielded, and the user could do nothing about it: nothing is said.
  static_cast<void>(hardenProcess());
  const Text folder = platform::withoutTrailingSlash(dataDirectory_);
  if (folder.empty() || folder.find('\0') != Text::npos) {
    return Outcome::failure(ENOENT, "open " + folder);
  }
  if (access == FolderAccess::Write) {
    if (!isFolder(folder)) {
      if (Outcome created = createFolderPath(folder); !created) {
        return created;
      }
    }
    if (const int error = probeWritable(folder); error != 0) {
      return Outcome::failure(error, "write in " + folder);
    }
  } else if (!isFolder(folder)) {
    return Outcome::failure(ENOENT, "open " + folder);
  }
  ownershipUnchecked_ = keepsNoOwners(folder);
  if (!ownershipUnchecked_) {
    if (Outcome owned = checkOwnership(folder); !owned) {
      return owned;
    }
  }
  // Two programs writing one data folder would overwrite each other's records, and the second
  // one's recovery would throw away the files the first one is about to commit.
  if (Outcome locked = lock_.acquire(profile::lockPathIn(dataDirectory_)); !locked) {
    // A reader goes on beside the holder, or on a folder that cannot be locked (read-only media).
    return access == FolderAccess::Read ? checkOneForm(folder) : locked;
  }
  if (Outcome recovered = profile::recoverFileTransactions(folder); !recovered) {
    lock_.release();
    return recovered;
  }
  if (Outcome form = checkOneForm(folder); !form) {
    lock_.release();
    return form;
  }
  if (access == FolderAccess::Write && !hasVerifier() && holdsGroupFiles(folder)) {
    lock_.release();
    return Outcome::failure(ENOENT, "read " + vault_.verifierPath() + " (the folder holds records but no verifier)");
  }
  return Outcome::success();
}

bool DataFolder::hasVerifier() const {
  return isSealed() || vault_.verifierExists();
}

bool DataFolder::isSealed() const {
  if (entryExists(dataDirectory_ + Text(keyFileName)) || entryExists(dataDirectory_ + sealedNameOf("bsFsSs.EDU"))) {
    return true;
  }
  std::vector<std::string> names;
  if (!platform::filesIn(platform::withoutTrailingSlash(dataDirectory_), names)) {
    return false;
  }
  for (const std::string& name : names) {
    if (isSealedFileName(name)) {
      return true;
    }
  }
  return false;
}

bool DataFolder::passwordNeeded() const {
  if (isSealed()) {
    return true;
  }
  if (!hasVerifier()) {
    return false;
  }
  PasswordVault empty(vault_.verifierPath());
  return !empty.checkPassword();
}

bool DataFolder::unlock(Text& candidate) {
  return unlockFolder(candidate).ok();
}

Outcome DataFolder::unlockFolder(Text& candidate) {
  lock();
  if (isSealed()) {
    const Text keyPath = dataDirectory_ + Text(keyFileName);
    std::string keyFile;
    platform::FileStamp stamp;
    bool racy = false;
    if (Outcome read = platform::readWholeFile(keyPath, keyFile, stamp, racy); !read) {
      platform::wipe(candidate);
      return platform::isMissingFile(read) ? Outcome::failure(sealDamagedError, "open " + keyPath + " (missing)") : read;
    }
    SecretKey dataKey;
    FolderIdentity identity;
    if (Outcome opened = openKeyFile(keyFile, candidate, dataKey, identity, sealFloor_); !opened) {
      platform::wipe(candidate);
      opened.what = (opened.error == sealWrongPasswordError ? "unlock " : "open ") + keyPath +
                    (opened.error == sealWrongPasswordError ? Text() : Text(" (damaged)"));
      return opened;
    }
    profile::setFolderCodec(dataDirectory_, std::make_shared<SealedFolderCodec>(std::move(dataKey), identity,
                                                                                sealCost_, sealFloor_));
    // The verifier's sealed file is opened here, so that one that does not open is told as damaged.
    profile::ProfileReading verifier;
    Outcome read = profile::readProfile(vault_.verifierPath(), verifier);
    if (!read || !verifier.exists()) {
      platform::wipe(candidate);
      lock();
      return read ? Outcome::failure(sealDamagedError, "open " + dataDirectory_ + sealedNameOf("bsFsSs.EDU") + " (missing)")
                  : read;
    }
  }
  vault_.setPassword(candidate);
  platform::wipe(candidate);
  unlocked_ = vault_.checkPassword();
  if (!unlocked_) {
    lock();
    return Outcome::failure(sealWrongPasswordError, "unlock " + vault_.verifierPath());
  }
  return Outcome::success();
}

const SealCost& DataFolder::sealCost() {
  if (sealCost_ == SealCost{}) {
    sealCost_ = tuneSealCost();
  }
  return sealCost_;
}

bool DataFolder::openWithoutPassword() {
  Text empty;
  return !passwordNeeded() && hasVerifier() && unlock(empty);
}

Outcome DataFolder::setFirstPassword(const Text& password) {
  if (hasVerifier()) {
    return Outcome::failure(EEXIST, "write " + vault_.verifierPath());
  }
  vault_.setPassword(password);
  Outcome written = vault_.writeVerifier();
  unlocked_ = written.ok();
  if (!unlocked_) {
    vault_.setPassword(Text());
  }
  return written;
}

Text foreignHomeOwner() {
  const char* home = std::getenv("HOME");
  struct stat status {};
  if (::geteuid() != 0 || home == nullptr || ::stat(home, &status) != 0 || status.st_uid == 0) {
    return {};
  }
  const passwd* owner = ::getpwuid(status.st_uid);
  return owner != nullptr ? Text(owner->pw_name) : std::to_string(status.st_uid);
}

void DataFolder::lock() {
  vault_.setPassword(Text());
  unlocked_ = false;
  if (profile::folderCodec(dataDirectory_) != nullptr) {
    // The last holder of the codec wipes the data key with it.
    profile::setFolderCodec(dataDirectory_, nullptr);
  }
}

}  // namespace store
