// The key file of a sealed data folder ("quorvel.key"): the cost and salt that turn the master
// password into a key (Argon2id, seal_cost.h), the folder's identity, and the folder's data key
// wrapped under the password's key (XChaCha20-Poly1305). The data key seals every other file of the
// folder (file_seal.h); the password only ever opens this file.
//
// Every file the functions here write is exactly keyFileSize bytes:
//
//   offset size
//        0    8  magic "QUORVELK"
//        8    4  version, 1
//       12    8  Argon2id passes (opslimit)
//       20    8  Argon2id memory in bytes (memlimit)
//       28   16  salt
//       44   16  folder identity
//       60   24  nonce
//       84   48  the data key (32 bytes) enciphered, then its tag (16); associated data: bytes 0-83
//      132   32  BLAKE2b-256 checksum of bytes 0-131 (unkeyed)
//
// The checksum tells a damaged key file from a wrong password: a file whose bytes changed in any way
// (one byte flipped anywhere, the salt included, a cut, a byte added) is "damaged" at once, before
// any key is derived; a whole file that the password does not open is a wrong password. Only someone
// who rewrites the file on purpose, checksum and all, gets a wrong password out of an altered one,
// and that opens nothing: the parameters are bound into the wrapped key too.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/seal_cost.h"
#include "store/seal_format.h"
#include "store/secret_key.h"

namespace store {

inline constexpr std::size_t keyFileSize = 164;

// What a key file says before any password opens it.
struct KeyFileHeader {
  SealCost cost;
  std::array<unsigned char, sealSaltSize> salt{};
  FolderIdentity folder;
};

// The failures the functions below give, besides the system's own (ENOMEM for memory, the kernel's
// random generator's error):
//   sealDamagedError, what "open quorvel.key (damaged)": the bytes are not a key file as written: the
//     wrong size, not the magic, not version 1 (what then says "(of another version)"), a checksum
//     that does not match, or a cost outside [floor, maximumSealCost];
//   sealWrongPasswordError, what "unlock quorvel.key": a whole key file that the password does not
//     open, told only after the key is derived (about half a second).
// A missing key file is the caller's to tell (ENOENT when it reads the file).

// Reads the header of the key file `bytes`, checking all that can be checked without a password.
Outcome readKeyFileHeader(std::string_view bytes, KeyFileHeader& header, const SealCost& floor = minimumSealCost);

// Opens the key file `bytes` with `password`: `dataKey` gets the folder's data key, `folder` its
// identity. On failure `dataKey` holds no key.
Outcome openKeyFile(std::string_view bytes, const Text& password, SecretKey& dataKey, FolderIdentity& folder,
                    const SealCost& floor = minimumSealCost);

// Seals a new folder's keys: `dataKey` gets a fresh random data key, `folder` a fresh identity, and
// `bytes` the key file that wraps the key under `password` at `cost` (the program passes
// tuneSealCost()). EINVAL when `cost` lies outside [floor, maximumSealCost].
Outcome createKeyFile(const Text& password, const SealCost& cost, SecretKey& dataKey, FolderIdentity& folder,
                      std::string& bytes, const SealCost& floor = minimumSealCost);

// The key file of the data key `dataKey` (held) and `folder` under `password` at `cost`, with a fresh
// salt and nonce: the same key, wrapped anew. Every sealed file stays as it is, so an earlier copy of
// the key file, with the password it was made under, still opens them: this is for a new cost under
// the same password, not for a new password. EINVAL for a cost as createKeyFile.
Outcome rewrapDataKey(const Text& password, const SealCost& cost, const SecretKey& dataKey,
                      const FolderIdentity& folder, std::string& bytes, const SealCost& floor = minimumSealCost);

// For a new master password: `newDataKey` gets a fresh random data key, and `bytes` its key file
// under `newPassword` at `cost` for the same `folder`. The caller then seals every file of the folder
// again under the new key (resealBytes, file_seal.h) and writes them with the new key file in one
// transaction. Nothing the old password opens (an old copy of the key file) opens the new files.
Outcome replaceDataKey(const Text& newPassword, const SealCost& cost, const FolderIdentity& folder,
                       SecretKey& newDataKey, std::string& bytes, const SealCost& floor = minimumSealCost);

}  // namespace store
