/*
 * Keeps one key in sodium_malloc memory that stays inaccessible except inside fill() and use().
 * fill allocates anew and locks the memory once write succeeds. use() opens it read-only while any
 * reader runs. wipe() and the destructor free it.
 */
#include "store/secret_key.h"

#include <sodium.h>

#include <cerrno>
#include <mutex>
#include <utility>

#include "platform/random_bytes.h"
#include "store/seal_format.h"

namespace store {

SecretKey::~SecretKey() {
  wipe();
}

SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}

// The self-move guard keeps a key from being wiped and then taken from itself.
SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
  if (this != &other) {
    wipe();
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

Outcome SecretKey::generate() {
  return fill([](unsigned char* bytes) { return platform::randomBytes(bytes, size); });
}

// Wiping first means that a failure at any later step leaves nothing held.
Outcome SecretKey::fill(const std::function<Outcome(unsigned char* bytes)>& write) {
  wipe();
  if (Outcome ready = initializeSodium(); !ready) {
    return ready;
  }
  auto* bytes = static_cast<unsigned char*>(sodium_malloc(size));
  if (bytes == nullptr) {
    return Outcome::failure(ENOMEM, "key memory");
  }
  Outcome written = write(bytes);
  if (!written) {
    sodium_free(bytes);  // overwrites what was written
    return written;
  }
  sodium_mprotect_noaccess(bytes);
  bytes_ = bytes;
  return Outcome::success();
}

namespace {

// Guards every key's count of readers and the protection that goes with it.
std::mutex& readersMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void SecretKey::use(const std::function<void(const unsigned char* bytes)>& read) const {
  // The destructor restores no-access, so the key is locked again even when read throws.
  struct Readable {
    const SecretKey& key;
    explicit Readable(const SecretKey& k) : key(k) {
      std::lock_guard lock(readersMutex());
      // The count and the protection change under one lock: the first reader makes the key
      // readable and only the last one locks it. This way one thread's return cannot lock a key
      // that another thread is still reading.
      if (key.readers_++ == 0) {
        sodium_mprotect_readonly(key.bytes_);
      }
    }
    ~Readable() {
      std::lock_guard lock(readersMutex());
      if (--key.readers_ == 0) {
        sodium_mprotect_noaccess(key.bytes_);
      }
    }
  } readable(*this);
  read(bytes_);
}

void SecretKey::wipe() {
  if (bytes_ != nullptr) {
    // sodium_free makes the region writable, overwrites it with zeros and unmaps it.
    sodium_free(std::exchange(bytes_, nullptr));
  }
}

}  // namespace store
