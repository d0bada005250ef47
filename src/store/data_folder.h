// DataFolder: one program's session on one data folder, the only way in to its records for the
// window program and for quorvel-cli alike.
//
// open() gets the folder ready before anything reads it: the process is hardened first (no other
// process of the user may read its memory, no core file), the folder is created when missing (for
// writing), proved writable, locked against a second program, and a command a crash interrupted
// there is finished or thrown away. Then the master password is proved with unlock(); the vault
// holds it from then on, and lock() (or the session's end) overwrites it.
//
// A session that only reads may run beside another program that holds the folder: the files are
// replaced atomically, so it always reads whole files; it then recovers nothing and cannot write
// (isWritable() is false).
//
// Trust: a folder someone else could have filled is not opened. The folder and every file in it must
// belong to the user running the program and be writable by nobody else; a file of the user's with a
// wider mode is narrowed to 0600, anything else refuses the folder (EPERM, `what` naming the entry).
// A file system without Unix owners and modes (FAT, exFAT, NTFS through FUSE: where a portable copy
// often lives) cannot be checked: the folder is opened, and ownershipUnchecked() says so for the
// front-end to tell once. A folder that holds group files but no verifier is refused for writing
// (ENOENT naming the verifier): records under one password must not be joined by records under the
// empty one.
//
// The verifier decides what is asked: a folder without one has no master password yet
// (firstPasswordNeeded()); a verifier that the empty password opens is never asked for
// (passwordNeeded() false, and openWithoutPassword() opens it).
//
// A folder with a key file is sealed (README, "Sealed data folders"): it always needs its password,
// and unlock() derives the data key from it, after which the profile engine reads and writes the
// folder's files in their sealed form (sealed_folder_codec.h) until lock() wipes the key. A folder
// mixing sealed files and old-format group files, or a key file and old-format group files, is
// refused by open().
#pragma once

#include "platform/instance_lock.h"
#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_store.h"
#include "store/seal_cost.h"
#include "vault/password_vault.h"

namespace store {

enum class FolderAccess {
  // Created when missing and held: a second program is refused with EWOULDBLOCK.
  Write,
  // Held when free; read beside the program that holds it otherwise. A missing folder is ENOENT.
  Read,
};

// Makes the process not dumpable and stops it from writing a core file. Both programs call it
// before any secret enters the process (open() does); calling it again is harmless.
Outcome hardenProcess();

// Creates `folder` and every missing folder above it, each with mode 0700; existing ones are left as
// they are. The outcome names the first folder that could not be made.
Outcome createFolderPath(const Text& folder);

class DataFolder {
 public:
  // `dataDirectory`: the data folder, with or without its trailing "/". Nothing is touched yet.
  explicit DataFolder(const Text& dataDirectory);
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  ~DataFolder();

  // Gets the folder ready as described above. Failures: EWOULDBLOCK (what "lock") when another
  // program holds a folder opened for writing; the system's error when the folder cannot be
  // created, written, locked or recovered; sealDamagedError naming a file of the old format when the
  // folder also holds sealed files or a key file.
  Outcome open(FolderAccess access);

  // True when the folder lies on a file system without Unix owners and modes, so that open() could
  // not check who may write there.
  bool ownershipUnchecked() const { return ownershipUnchecked_; }
  // Whether this session holds the folder's lock, and so may write.
  bool isWritable() const { return lock_.held(); }
  // Whether the folder holds a verifier file (a sealed folder always counts as holding one).
  bool hasVerifier() const;
  // Whether the folder is sealed: it holds a key file or sealed files.
  bool isSealed() const;
  // No verifier yet: the folder has no master password, and one is to be set before the first
  // records are written (setFirstPassword).
  bool firstPasswordNeeded() const { return !hasVerifier(); }
  // A verifier exists and the empty password does not open it: a password must be typed.
  bool passwordNeeded() const;

  // Proves `candidate` against the verifier; on success the vault holds it. `candidate` is wiped
  // either way, and after a wrong one the vault holds the empty password.
  bool unlock(Text& candidate);
  // unlock() telling why it failed: sealWrongPasswordError for a password that does not open the
  // folder (told, for a sealed folder, only after the key derivation); for a sealed folder
  // sealDamagedError naming the key file when it is missing or damaged, or naming the verifier's
  // sealed file when that does not open; the system's error when a file cannot be read.
  Outcome unlockFolder(Text& candidate);
  // Opens a folder whose verifier the empty password opens; false when it needs a typed one.
  bool openWithoutPassword();
  // Writes the first verifier, under `password` (possibly empty), which the vault then holds.
  // EEXIST when the folder has a verifier already; nothing is written on failure.
  Outcome setFirstPassword(const Text& password);
  // Overwrites the master password the vault holds and, for a sealed folder, the data key; unlock()
  // must prove it again.
  void lock();
  // Tests only: the least cost of a key file that unlock() accepts and the commands write
  // (seal_cost.h), and the cost the commands write. The program keeps minimumSealCost and the tuned cost.
  void setSealCosts(const SealCost& floor, const SealCost& cost) {
    sealFloor_ = floor;
    sealCost_ = cost;
  }
  const SealCost& sealFloor() const { return sealFloor_; }
  // The cost a key file written now takes: tuned on this machine at the first call.
  const SealCost& sealCost();
  bool isUnlocked() const { return unlocked_; }

  const Text& dataDirectory() const { return dataDirectory_; }
  PasswordVault& vault() { return vault_; }
  AccountStore& store() { return store_; }
  const AccountStore& store() const { return store_; }

 private:
  Text dataDirectory_;  // with its trailing "/"
  PasswordVault vault_;
  AccountStore store_;
  platform::InstanceLock lock_;
  bool unlocked_ = false;
  bool ownershipUnchecked_ = false;
  SealCost sealFloor_ = minimumSealCost;
  SealCost sealCost_{};
};

// When the program runs as root with a HOME that belongs to another user (sudo without -H), the
// files it makes there would belong to root: the name of that folder's owner, empty otherwise.
Text foreignHomeOwner();

}  // namespace store
