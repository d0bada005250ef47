// The sealed data folder's format, shared by its key file (seal_key_file.h) and its sealed files
// (file_seal.h): the names its files take, the identity that binds them to their folder, the fixed
// sizes of their parts, and the two errors a reader tells apart. README ("Sealed data folders")
// describes the same bytes for a reader written in another language; the two change together.
//
// A sealed folder holds the key file and, for every file that holds records or the verifier, a sealed
// file under a name that older copies of the program never read: "data<N>.db" becomes "data<N>.qvs",
// "bsFsSs.EDU" becomes "bsFsSs.qvs". Numbers are little-endian throughout.
#pragma once

#include "profile/data_folder_names.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/outcome.h"
#include "platform/text.h"

namespace store {

// The key file of a sealed folder: its presence is what makes a folder sealed.
inline constexpr std::string_view keyFileName = profile::sealKeyFileName;
// The extension of a sealed file.
inline constexpr std::string_view sealedExtension = profile::sealedFileExtension;

// The sealed name of a file of the old format: "data<N>.db" → "data<N>.qvs" (any name that counts
// as a group file, group_files.h), "bsFsSs.EDU" → "bsFsSs.qvs". Empty for any other name.
Text sealedNameOf(std::string_view plainName);
// The reverse of sealedNameOf: the old-format name of a sealed file; empty for a name that is not one.
Text plainNameOf(std::string_view sealedName);
// Whether `name` is the name of a sealed file ("data<N>.qvs" or "bsFsSs.qvs").
inline bool isSealedFileName(std::string_view name) {
  return !plainNameOf(name).empty();
}

// The random identity a folder gets when it is sealed, kept in its key file and bound into every
// sealed file of the folder, so that a file moved in from another sealed folder is refused even when
// both share a data key (a copied folder).
struct FolderIdentity {
  static constexpr std::size_t size = 16;
  std::array<unsigned char, size> bytes{};
  bool operator==(const FolderIdentity&) const = default;
};
// A fresh random identity from the kernel's generator.
Outcome makeFolderIdentity(FolderIdentity& identity);

// The errors the sealed format gives besides the system's own:
// a key file or sealed file that is not whole and as it was written (damaged, altered, truncated, of
// another version, moved from another folder or from under another name);
inline constexpr int sealDamagedError = EBADMSG;
// a key file that is whole, but that the password given does not open.
inline constexpr int sealWrongPasswordError = EKEYREJECTED;

// The sizes of the parts (libsodium's XChaCha20-Poly1305-IETF, Argon2id and BLAKE2b).
inline constexpr std::size_t sealMagicSize = 8;
inline constexpr std::size_t sealNonceSize = 24;
inline constexpr std::size_t sealTagSize = 16;
inline constexpr std::size_t sealSaltSize = 16;
inline constexpr std::size_t sealChecksumSize = 32;
inline constexpr std::uint32_t sealFormatVersion = 1;

// Makes libsodium ready for use; every function of the sealed format calls it first, so callers need
// not. Only the first call does anything; a failure (the library could not start) is given again on
// every later call.
Outcome initializeSodium();

namespace detail {

inline void putLittleEndian(unsigned char* out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

inline std::uint64_t getLittleEndian(const unsigned char* in, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  }
  return value;
}

}  // namespace detail

}  // namespace store
