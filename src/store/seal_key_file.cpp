/*
 * Writes and reads the fixed-size key file. createKeyFile makes an identity and passes it to
 * replaceDataKey. replaceDataKey generates a data key and passes it to rewrapDataKey, which lays
 * out the header, derives the password key over a fresh salt and wraps the data key. openKeyFile
 * takes the reverse path: readKeyFileHeader rejects the bytes before any derivation, and the
 * derived key then unwraps the data key. The writers build into local storage and give out
 * `bytes`, the identity and the new key only after every step has succeeded.
 */
#include "store/seal_key_file.h"

#include <sodium.h>

#include <cstring>

#include "platform/random_bytes.h"

namespace store {

namespace {

constexpr unsigned char keyMagic[sealMagicSize] = {'Q', 'U', 'O', 'R', 'V', 'E', 'L', 'K'};

// Where each part lies in the file.
constexpr std::size_t versionAt = 8;
constexpr std::size_t passesAt = 12;
constexpr std::size_t memoryAt = 20;
constexpr std::size_t saltAt = 28;
constexpr std::size_t folderAt = saltAt + sealSaltSize;
constexpr std::size_t nonceAt = folderAt + FolderIdentity::size;
constexpr std::size_t wrappedAt = nonceAt + sealNonceSize;
constexpr std::size_t checksumAt = wrappedAt + SecretKey::size + sealTagSize;
// This ties the chain of offsets to keyFileSize (132 + 32 = 164), so a change to any part's size
// stops the build instead of shifting the layout.
static_assert(checksumAt + sealChecksumSize == keyFileSize);
static_assert(crypto_pwhash_SALTBYTES == sealSaltSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == sealNonceSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == sealTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == SecretKey::size);

const Text keyFile(keyFileName);

// Every rejection of the bytes themselves goes through here, so each carries sealDamagedError,
// unlike a wrong password.
Outcome damaged(const char* how = "damaged") {
  return Outcome::failure(sealDamagedError, "open " + keyFile + " (" + how + ")");
}

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

void checksumOf(const unsigned char* bytes, unsigned char* checksum) {
  crypto_generichash(checksum, sealChecksumSize, bytes, checksumAt, nullptr, 0);
}

Outcome checkCost(const SealCost& cost, const SealCost& floor) {
  return isAcceptedCost(cost, floor) ? Outcome::success() : Outcome::failure(EINVAL, "seal cost");
}

}  // namespace

Outcome readKeyFileHeader(std::string_view bytes, KeyFileHeader& header, const SealCost& floor) {
  if (Outcome ready = initializeSodium(); !ready) {
    return ready;
  }
  const unsigned char* file = bytesOf(bytes);
  // passesAt is where the version ends, so any file this long has a readable magic and version.
  // The size is checked only after the version, so a file of another version and another size is
  // reported as another version.
  if (bytes.size() < passesAt || std::memcmp(file, keyMagic, sealMagicSize) != 0) {
    return damaged();
  }
  if (detail::getLittleEndian(file + versionAt, 4) != sealFormatVersion) {
    return damaged("of another version");
  }
  if (bytes.size() != keyFileSize) {
    return damaged();
  }
  unsigned char checksum[sealChecksumSize];
  checksumOf(file, checksum);
  // The fields are decoded only after the checksum matches; sodium_memcmp takes the same time
  // wherever the bytes differ.
  if (sodium_memcmp(checksum, file + checksumAt, sealChecksumSize) != 0) {
    return damaged();
  }
  header.cost = {detail::getLittleEndian(file + passesAt, 8), detail::getLittleEndian(file + memoryAt, 8)};
  // A whole file can still carry a cost outside the accepted range, such as memory above 1 GiB or
  // memory that is not a multiple of 1024. Such a cost is refused here and never reaches Argon2id.
  if (!isAcceptedCost(header.cost, floor)) {
    return damaged();
  }
  std::memcpy(header.salt.data(), file + saltAt, sealSaltSize);
  std::memcpy(header.folder.bytes.data(), file + folderAt, FolderIdentity::size);
  return Outcome::success();
}

Outcome openKeyFile(std::string_view bytes, const Text& password, SecretKey& dataKey, FolderIdentity& folder,
                    const SealCost& floor) {
  // The key is wiped first so that every early return leaves no key held.
  dataKey.wipe();
  KeyFileHeader header;
  if (Outcome read = readKeyFileHeader(bytes, header, floor); !read) {
    return read;
  }
  SecretKey passwordKey;
  if (Outcome derived = derivePasswordKey(password, header.salt.data(), header.cost, passwordKey); !derived) {
    return derived;
  }
  const unsigned char* file = bytesOf(bytes);
  Outcome opened = dataKey.fill([&](unsigned char* key) {
    int refused = -1;
    passwordKey.use([&](const unsigned char* unwrapping) {
      // The associated data is bytes 0 to wrappedAt, so decryption fails on a wrong password and
      // also on any change to the cost, salt, identity or nonce. Both failures come back as
      // sealWrongPasswordError.
      refused = crypto_aead_xchacha20poly1305_ietf_decrypt(key, nullptr, nullptr, file + wrappedAt,
                                                           SecretKey::size + sealTagSize, file, wrappedAt,
                                                           file + nonceAt, unwrapping);
    });
    return refused == 0 ? Outcome::success() : Outcome::failure(sealWrongPasswordError, "unlock " + keyFile);
  });
  if (opened) {
    folder = header.folder;
  }
  return opened;
}

Outcome rewrapDataKey(const Text& password, const SealCost& cost, const SecretKey& dataKey,
                      const FolderIdentity& folder, std::string& bytes, const SealCost& floor) {
  // The cost is refused before any random bytes are drawn or any key is derived.
  if (Outcome accepted = checkCost(cost, floor); !accepted) {
    return accepted;
  }
  if (!dataKey.held()) {
    return Outcome::failure(EINVAL, "data key");
  }
  std::string file(keyFileSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(file.data());
  std::memcpy(out, keyMagic, sealMagicSize);
  detail::putLittleEndian(out + versionAt, sealFormatVersion, 4);
  detail::putLittleEndian(out + passesAt, cost.passes, 8);
  detail::putLittleEndian(out + memoryAt, cost.memoryBytes, 8);
  // The salt must be in the buffer before the derivation below, which reads it from there.
  if (Outcome salted = platform::randomBytes(out + saltAt, sealSaltSize); !salted) {
    return salted;
  }
  std::memcpy(out + folderAt, folder.bytes.data(), FolderIdentity::size);
  if (Outcome nonce = platform::randomBytes(out + nonceAt, sealNonceSize); !nonce) {
    return nonce;
  }
  SecretKey passwordKey;
  if (Outcome derived = derivePasswordKey(password, out + saltAt, cost, passwordKey); !derived) {
    return derived;
  }
  passwordKey.use([&](const unsigned char* wrapping) {
    dataKey.use([&](const unsigned char* key) {
      // Writes the 32-byte cipher text and its 16-byte tag back to back at wrappedAt, filling the
      // file exactly up to checksumAt.
      crypto_aead_xchacha20poly1305_ietf_encrypt(out + wrappedAt, nullptr, key, SecretKey::size, out, wrappedAt,
                                                 nullptr, out + nonceAt, wrapping);
    });
  });
  checksumOf(out, out + checksumAt);
  bytes = std::move(file);
  return Outcome::success();
}

Outcome replaceDataKey(const Text& newPassword, const SealCost& cost, const FolderIdentity& folder,
                       SecretKey& newDataKey, std::string& bytes, const SealCost& floor) {
  newDataKey.wipe();
  // The cost is checked here too so that no key is generated for a cost that rewrapDataKey would
  // refuse.
  if (Outcome accepted = checkCost(cost, floor); !accepted) {
    return accepted;
  }
  SecretKey key;
  if (Outcome made = key.generate(); !made) {
    return made;
  }
  if (Outcome wrapped = rewrapDataKey(newPassword, cost, key, folder, bytes, floor); !wrapped) {
    return wrapped;
  }
  // The new key reaches the caller only after the wrap succeeds; on any failure newDataKey holds
  // nothing.
  newDataKey = std::move(key);
  return Outcome::success();
}

Outcome createKeyFile(const Text& password, const SealCost& cost, SecretKey& dataKey, FolderIdentity& folder,
                      std::string& bytes, const SealCost& floor) {
  FolderIdentity identity;
  // If the identity cannot be made, dataKey, folder and bytes are left untouched.
  if (Outcome made = makeFolderIdentity(identity); !made) {
    return made;
  }
  if (Outcome created = replaceDataKey(password, cost, identity, dataKey, bytes, floor); !created) {
    return created;
  }
  folder = identity;
  return Outcome::success();
}

}  // namespace store
