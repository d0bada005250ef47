// Sealing and unsealing a data folder (README, "Sealed data folders"): each one all-or-nothing
// change of the folder in one file transaction, so that a process killed at any point leaves the
// folder whole in one form or the other, opened by the same password. The change of the master
// password of a sealed folder is store::changePassword (rekey.h), which gives it a new data key.
#pragma once

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/data_folder.h"

namespace store {

// Seals the unlocked, unsealed, writable folder of `folder` under `password`: a key file with a
// fresh data key and identity, and every group file and the verifier sealed in place of the old
// ones. When `password` is not the folder's master password, the records are enciphered again under
// it in the same transaction and it becomes the master password. A writable folder that has no master
// password yet (firstPasswordNeeded(), so no records either) may be sealed without being unlocked:
// its first verifier, under `password`, is written sealed by the same commit, and the session is
// unlocked under it afterwards. Failures, nothing written and the session as it was: EINVAL for the
// empty password; EPERM for a folder not unlocked (nor awaiting its first password) or not writable;
// EALREADY for a sealed one; the system's error or the commit's.
Outcome sealFolder(DataFolder& folder, const Text& password);

// Whether `folder` is the kind a new user starts with, which is sealed by default when its master
// password is first set: writable, not sealed, without a master password (none yet, or the empty
// one, and then unlocked) and without any group, so sealFolder() may seal it. A folder with records
// is sealed only when the user asks, since an older copy of the program may share it and would see
// it empty once sealed. False when the groups cannot be read.
bool isNewFolder(DataFolder& folder);

// Gives the unlocked, sealed, writable folder of `folder` back its old format: every file as the
// program writes it in that format, the key file gone. `password` must be the master password
// (sealWrongPasswordError otherwise). Failures, nothing written: EPERM as above; EALREADY for a
// folder that is not sealed; the system's error or the commit's.
Outcome unsealFolder(DataFolder& folder, const Text& password);

}  // namespace store
