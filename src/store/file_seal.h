// The sealed files of a sealed data folder: the bytes of a file of the old format (a group file or
// the verifier) enciphered and authenticated under the folder's data key with XChaCha20-Poly1305,
// under a fresh random nonce at every write, and bound to the folder's identity and to the file's own
// sealed name. A file changed by a byte, cut short, swapped with another file of the folder, or moved
// in from another folder does not open.
//
//   offset size
//        0    8  magic "QUORVELF"
//        8    4  version, 1
//       12   24  nonce
//       36  n+16 the n bytes of the file enciphered, then the tag (16 bytes)
//
// Associated data: bytes 0-35 of the file, then the 16 bytes of the folder identity, then the bytes
// of the file's sealed name ("data3.qvs"), without any terminator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "store/seal_format.h"
#include "store/secret_key.h"

namespace store {

inline constexpr std::size_t sealedHeaderSize = sealMagicSize + 4 + sealNonceSize;
// The bytes a sealed file adds to the file it holds.
inline constexpr std::size_t sealedOverhead = sealedHeaderSize + sealTagSize;
// The largest sealed file written or read: a larger one is refused (EFBIG) before any memory is
// taken for it.
inline constexpr std::size_t maxSealedFileSize = 64 << 20;

// `fileBytes` gets the sealed file of `plaintext` under `key` (held) for the folder `folder`, to be
// stored under the name `sealedName`. EINVAL for a name that is not a sealed file's name
// (seal_format.h) or a key not held; EFBIG when the sealed file would exceed maxSealedFileSize; the random generator's
// error. `fileBytes` is left as it was on failure.
Outcome sealBytes(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                  std::string_view plaintext, std::string& fileBytes);

// `plaintext` gets what the sealed file `fileBytes`, stored as `sealedName` in the folder `folder`,
// holds. Failures (`plaintext` is then empty), each naming the file:
//   sealDamagedError, what "open <name> (damaged or altered)": too short to be a sealed file, not the
//     magic or version 1, or not opened by the key with this folder and this name;
//   EFBIG, what "open <name>": larger than maxSealedFileSize;
//   EINVAL: `sealedName` is not a sealed file's name, or `key` holds no key.
// The caller wipes `plaintext` (platform::wipe) once it is done with it.
Outcome openBytes(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                  std::string_view fileBytes, std::string& plaintext);

// openBytes() where the sealed file lies: `fileBytes` is deciphered in place, and `plaintext` views
// what the file holds, inside `fileBytes`, which then holds the plaintext: the caller wipes
// `fileBytes` (platform::wipe) once it is done with it, whether or not it opened. Fails as openBytes
// does, `plaintext` then empty.
Outcome openBytesInPlace(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                         std::string& fileBytes, std::string_view& plaintext);

// For a new data key (replaceDataKey, seal_key_file.h): `resealed` gets the sealed file `fileBytes`
// opened under `oldKey` and sealed again under `newKey`, with the same folder and name. The
// plaintext between the two is wiped. Fails as openBytes and sealBytes do.
Outcome resealBytes(const SecretKey& oldKey, const SecretKey& newKey, const FolderIdentity& folder,
                    std::string_view sealedName, std::string_view fileBytes, std::string& resealed);

}  // namespace store
