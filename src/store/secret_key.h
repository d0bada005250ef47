// SecretKey: a 256-bit key kept where a key belongs. Its bytes live in memory of their own
// (libsodium's sodium_malloc: guard pages on both sides, kept out of swap where the system allows)
// that not even this process can read (sodium_mprotect_noaccess) except while use() or fill() runs;
// wipe() and the destructor overwrite and give the memory back. The data key of a sealed folder and
// the key derived from its master password are SecretKeys.
//
// A SecretKey is not copyable (a second copy would be a second place to wipe), only movable. use()
// may run on several threads at once: the key is readable from the first of them until the last
// returns. Everything else (fill, wipe, moving) is for one thread at a time, never beside a use().
#pragma once

#include <cstddef>
#include <functional>

#include "platform/outcome.h"

namespace store {

class SecretKey {
 public:
  static constexpr std::size_t size = 32;

  // Holds no key.
  SecretKey() = default;
  ~SecretKey();
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  // The key moves; `other` holds none afterwards.
  SecretKey(SecretKey&& other) noexcept;
  SecretKey& operator=(SecretKey&& other) noexcept;

  bool held() const { return bytes_ != nullptr; }

  // Replaces the key held (if any) with `size` random bytes from the kernel's generator.
  // ENOMEM when no locked memory could be had; the key is then not held.
  Outcome generate();
  // Replaces the key held (if any) with the bytes `write` puts into the `size` writable bytes it is
  // given. When `write` fails, its outcome is given back and no key is held.
  Outcome fill(const std::function<Outcome(unsigned char* bytes)>& write);
  // Lets `read` read the `size` bytes of the key, readable only while it (or a use() on another
  // thread) runs. The key must be held, and `read` must not use() the same key again.
  void use(const std::function<void(const unsigned char* bytes)>& read) const;
  // Overwrites the key and gives its memory back: nothing is held afterwards.
  void wipe();

 private:
  unsigned char* bytes_ = nullptr;
  // How many use() calls are running.
  mutable int readers_ = 0;
};

}  // namespace store
