/*
 * Seals and opens single files with libsodium's XChaCha20-Poly1305 AEAD. sealBytes writes the
 * header (magic, version, random nonce) and enciphers the plaintext behind it. openBytes and
 * openBytesInPlace both go through openInto, which checks the size, magic and version and then
 * deciphers into a buffer its caller supplies through a callback. resealBytes chains an open under
 * the old key with a seal under the new one. The header, folder identity and sealed name together
 * form the associated data, so a change to any of them stops the file from opening.
 */
#include "store/file_seal.h"

#include <sodium.h>

#include <cstring>
#include <functional>

#include "platform/memory_privacy.h"
#include "platform/random_bytes.h"

namespace store {

namespace {

constexpr unsigned char fileMagic[sealMagicSize] = {'Q', 'U', 'O', 'R', 'V', 'E', 'L', 'F'};
constexpr std::size_t versionAt = sealMagicSize;
constexpr std::size_t nonceAt = versionAt + 4;
// The nonce must end exactly at the header's end, because the ciphertext is read and written at
// offset sealedHeaderSize.
static_assert(nonceAt + sealNonceSize == sealedHeaderSize);

// The associated data of a sealed file whose header is `header`.
std::string associatedData(const unsigned char* header, const FolderIdentity& folder, std::string_view sealedName) {
  // The whole header, nonce included, is authenticated: an altered magic, version or nonce fails
  // to open just as altered ciphertext does.
  std::string data(reinterpret_cast<const char*>(header), sealedHeaderSize);
  data.append(reinterpret_cast<const char*>(folder.bytes.data()), folder.bytes.size());
  data.append(sealedName);
  return data;
}

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

Outcome badName(const char* doing, std::string_view sealedName) {
  return Outcome::failure(EINVAL, doing + Text(sealedName));
}

}  // namespace

Outcome sealBytes(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                  std::string_view plaintext, std::string& fileBytes) {
  if (Outcome ready = initializeSodium(); !ready) {
    return ready;
  }
  if (!isSealedFileName(sealedName) || !key.held()) {
    return badName("seal ", sealedName);
  }
  // Written as a subtraction so that adding the overhead to a huge size cannot wrap. The largest
  // plaintext accepted is maxSealedFileSize minus sealedOverhead.
  if (plaintext.size() > maxSealedFileSize - sealedOverhead) {
    return Outcome::failure(EFBIG, "seal " + Text(sealedName));
  }
  // Sized once for header, ciphertext and tag. The encryption below fills everything from offset
  // sealedHeaderSize to the end.
  std::string file(sealedOverhead + plaintext.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(file.data());
  std::memcpy(out, fileMagic, sealMagicSize);
  detail::putLittleEndian(out + versionAt, sealFormatVersion, 4);
  // On a random-generator failure the function returns here, before `fileBytes` is assigned, so
  // the caller's bytes are untouched.
  if (Outcome nonce = platform::randomBytes(out + nonceAt, sealNonceSize); !nonce) {
    return nonce;
  }
  // Built only after the nonce is in place, because the associated data includes it.
  const std::string data = associatedData(out, folder, sealedName);
  key.use([&](const unsigned char* k) {
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + sealedHeaderSize, nullptr, bytesOf(plaintext), plaintext.size(),
                                               bytesOf(data), data.size(), nullptr, out + nonceAt, k);
  });
  fileBytes = std::move(file);
  return Outcome::success();
}

namespace {

// Deciphers the sealed file `fileBytes` into `out` (fileBytes.size() − sealedOverhead bytes, which
// may be exactly where the ciphertext lies, never elsewhere inside `fileBytes`), as openBytes tells.
Outcome openInto(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                 std::string_view fileBytes, const std::function<unsigned char*()>& out) {
  if (Outcome ready = initializeSodium(); !ready) {
    return ready;
  }
  if (!isSealedFileName(sealedName) || !key.held()) {
    return badName("open ", sealedName);
  }
  // This check comes before `out` is called, so an oversized file never causes the plaintext
  // buffer to be allocated.
  if (fileBytes.size() > maxSealedFileSize) {
    return Outcome::failure(EFBIG, "open " + Text(sealedName));
  }
  const auto damaged = [&] {
    return Outcome::failure(sealDamagedError, "open " + Text(sealedName) + " (damaged or altered)");
  };
  const unsigned char* file = bytesOf(fileBytes);
  // A file of fewer than sealedOverhead bytes cannot hold a header and a tag, and counts as
  // damaged, as does a bad magic or version.
  if (fileBytes.size() < sealedOverhead || std::memcmp(file, fileMagic, sealMagicSize) != 0 ||
      detail::getLittleEndian(file + versionAt, 4) != sealFormatVersion) {
    return damaged();
  }
  const std::string data = associatedData(file, folder, sealedName);
  // Called only after the header checks, so fileBytes.size() - sealedOverhead cannot underflow in
  // openBytes' callback.
  unsigned char* plaintext = out();
  // Starts as a refusal: if the key's callback never runs, the file is reported as damaged.
  int refused = -1;
  key.use([&](const unsigned char* k) {
    // The length passed covers ciphertext and tag together. Decryption returns 0 only when the tag
    // verifies against this folder and name.
    refused = crypto_aead_xchacha20poly1305_ietf_decrypt(plaintext, nullptr, nullptr, file + sealedHeaderSize,
                                                         fileBytes.size() - sealedHeaderSize, bytesOf(data),
                                                         data.size(), file + nonceAt, k);
  });
  return refused == 0 ? Outcome::success() : damaged();
}

}  // namespace

Outcome openBytes(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                  std::string_view fileBytes, std::string& plaintext) {
  // Wiped first, so that on any failure the caller's `plaintext` is left empty.
  platform::wipe(plaintext);
  std::string opened;
  Outcome done = openInto(key, folder, sealedName, fileBytes, [&] {
    opened.resize(fileBytes.size() - sealedOverhead);
    return reinterpret_cast<unsigned char*>(opened.data());
  });
  if (!done) {
    // Whatever was deciphered into the buffer before the failure is wiped.
    platform::wipe(opened);
    return done;
  }
  plaintext = std::move(opened);
  return Outcome::success();
}

Outcome openBytesInPlace(const SecretKey& key, const FolderIdentity& folder, std::string_view sealedName,
                         std::string& fileBytes, std::string_view& plaintext) {
  plaintext = {};
  // libsodium deciphers in place when the plaintext goes exactly where the ciphertext lies.
  const auto ciphertext = [&] { return reinterpret_cast<unsigned char*>(fileBytes.data()) + sealedHeaderSize; };
  if (Outcome done = openInto(key, folder, sealedName, fileBytes, ciphertext); !done) {
    return done;
  }
  // The view skips the header and excludes the tag: a 100-byte file gives 48 bytes starting at
  // offset 36.
  plaintext = std::string_view(fileBytes).substr(sealedHeaderSize, fileBytes.size() - sealedOverhead);
  return Outcome::success();
}

Outcome resealBytes(const SecretKey& oldKey, const SecretKey& newKey, const FolderIdentity& folder,
                    std::string_view sealedName, std::string_view fileBytes, std::string& resealed) {
  std::string plaintext;
  Outcome done = openBytes(oldKey, folder, sealedName, fileBytes, plaintext);
  if (done) {
    done = sealBytes(newKey, folder, sealedName, plaintext, resealed);
  }
  // Runs on every path, so the deciphered bytes never outlive the reseal.
  platform::wipe(plaintext);
  return done;
}

}  // namespace store
