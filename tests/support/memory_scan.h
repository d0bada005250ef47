// A scan of this process's memory for secrets a test made up: every readable private mapping
// (/proc/self/maps, read through /proc/self/mem) searched for each secret in the forms the program
// holds it (UTF-8, UTF-16, the folder's code page).
//
// The secrets are made up afresh at every run and never spelled in a test; the scan knows them only
// from a scratch mapping it leaves out of the scan and overwrites afterwards. A test hands them to the
// program in the forms the program would get them and overwrites its own copies.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_TEST_ASAN 1
#endif
#ifdef QUORVEL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace memory_scan {

// Writes `bytes` to a new file `path` straight from the caller's buffer (a stream would keep a copy
// of its own); whether all of it was written.
inline bool writeUnbuffered(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && written;
}

// A secret as the test knows it: code points, never a string until handed over.
struct Secret {
  std::vector<char32_t> points;

  // The forms the scan looks for: the secret from its code point kTail on, so that a copy whose first
  // bytes the heap (or the sanitizer's allocator) wrote over when it was freed is still found.
  static constexpr std::size_t kTail = 8;
  std::string utf8(std::size_t from = kTail) const {
    std::string bytes;
    bytes.reserve(3 * points.size());  // grown once, so that no shorter copy is left behind
    for (std::size_t i = from; i < points.size(); ++i) {
      const char32_t c = points[i];
      if (c < 0x80) {
        bytes += static_cast<char>(c);
      } else {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return bytes;
  }
  std::string utf16() const {
    std::string bytes;
    for (std::size_t i = kTail; i < points.size(); ++i) {
      const char32_t c = points[i];
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  }
  // The folder's code page: ASCII as itself, the one Chinese character by its two GB18030 bytes.
  Text codePage() const {
    Text text;
    text.reserve(2 * points.size());
    for (const char32_t c : points) {
      if (c < 0x80) {
        text += static_cast<char>(c);
      } else {
        text += gb18030Of(c);
      }
    }
    return text;
  }
  // The code page's form of what utf8() gives.
  Text codePageTail() const {
    Text text;
    text.reserve(2 * points.size());
    for (std::size_t i = kTail; i < points.size(); ++i) {
      text += points[i] < 0x80 ? std::string(1, static_cast<char>(points[i])) : gb18030Of(points[i]);
    }
    return text;
  }

  // The Chinese characters the secrets end with, and their GB18030 bytes.
  static constexpr char32_t kChinese[] = {0x5BC6, 0x53E3, 0x90AE, 0x5907};
  static std::string gb18030Of(char32_t c) {
    switch (c) {
      case 0x5BC6:
        return "\xC3\xDC";
      case 0x53E3:
        return "\xBF\xDA";
      case 0x90AE:
        return "\xD3\xCA";
      case 0x5907:
        return "\xB1\xB8";
      default:
        return "?";
    }
  }

  // A new secret: twenty random letters and digits, then one Chinese character.
  static Secret made(char32_t chinese) {
    static const char32_t alphabet[] = U"abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 2);
    Secret secret;
    for (int i = 0; i < 20; ++i) {
      secret.points.push_back(alphabet[pick(generator)]);
    }
    secret.points.push_back(chinese);
    return secret;
  }
};

// How often each needle was found, and where.
struct Found {
  std::vector<int> counts;
  std::vector<std::string> places;
  std::vector<std::uintptr_t> addresses;
};

// Reads every readable private mapping of this process through /proc/self/mem and counts where each
// of the needles occurs. The needles and the reading buffer live in one scratch mapping, left out of
// the scan and overwritten and unmapped at the end.
class MemoryScan {
 public:
  static constexpr std::size_t kChunk = 1 << 20;
  static constexpr std::size_t kRoom = 1 << 16;

  MemoryScan() {
    scratch_ =
        static_cast<char*>(mmap(nullptr, kChunk + kRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  }
  ~MemoryScan() {
    if (scratch_ != MAP_FAILED) {
      explicit_bzero(scratch_, kChunk + kRoom);
      munmap(scratch_, kChunk + kRoom);
    }
  }
  bool usable() const { return scratch_ != MAP_FAILED; }

  // Places a needle in the scratch mapping; its index in the result.
  std::size_t add(const std::string& bytes) {
    char* at = scratch_ + kChunk + used_;
    std::memcpy(at, bytes.data(), bytes.size());
    needles_.push_back({at, bytes.size()});
    used_ += bytes.size();
    return needles_.size() - 1;
  }

  Found run() {
    Found found;
    found.counts.assign(needles_.size(), 0);
    std::size_t longest = 0;
    for (const auto& needle : needles_) {
      longest = std::max(longest, needle.size);
    }
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
      return found;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    const auto scratchStart = reinterpret_cast<std::uintptr_t>(scratch_);
    const auto scratchEnd = scratchStart + kChunk + kRoom;
    while (std::getline(maps, line)) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      if (perms.size() < 4 || perms[0] != 'r' || perms[3] != 'p' || path == "[vvar]" || path == "[vsyscall]") {
        continue;
      }
      const std::size_t dash = range.find('-');
      std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
      const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
      std::size_t overlap = 0;  // how many bytes at the chunk's start the chunk before searched
      // The sanitizer's shadow memory: terabytes reserved, never holding a program's data.
      if (end - start > (std::uintptr_t(1) << 34)) {
        continue;
      }
      while (start < end) {
        // The scratch mapping is left out.
        if (start >= scratchStart && start < scratchEnd) {
          start = scratchEnd;
          continue;
        }
        std::uintptr_t stop = std::min<std::uintptr_t>(end, start + kChunk);
        if (start < scratchStart && stop > scratchStart) {
          stop = scratchStart;
        }
        const ssize_t got = pread(memory, scratch_, stop - start, static_cast<off_t>(start));
        if (got <= 0) {
          start += 4096;  // a page that cannot be read
          overlap = 0;
          continue;
        }
        search(static_cast<std::size_t>(got), overlap, start, path, found);
        // Overlapping, so that nothing across two chunks is missed.
        const std::uintptr_t next = start + static_cast<std::uintptr_t>(got);
        overlap = next<end&& static_cast<std::size_t>(got)> longest ? longest - 1 : 0;
        start = next - overlap;
      }
    }
    close(memory);
    return found;
  }

 private:
  struct Needle {
    const char* bytes;
    std::size_t size;
  };

  void search(std::size_t size, std::size_t searched, std::uintptr_t at, const std::string& path, Found& found) const {
    for (std::size_t i = 0; i < needles_.size(); ++i) {
      const Needle& needle = needles_[i];
      const char* from = scratch_;
      const char* const end = scratch_ + size;
      while (const void* hit = memmem(from, static_cast<std::size_t>(end - from), needle.bytes, needle.size)) {
        const auto* byte = static_cast<const char*>(hit);
        from = byte + 1;
        // A hit wholly inside the part the chunk before searched was counted there.
        if (static_cast<std::size_t>(byte - scratch_) + needle.size <= searched) {
          continue;
        }
        ++found.counts[i];
        char place[160];
        std::snprintf(place, sizeof place, "needle %zu at %#lx in %s", i,
                      static_cast<unsigned long>(at + static_cast<std::uintptr_t>(byte - scratch_)),
                      path.empty() ? "(anonymous)" : path.c_str());
        found.places.emplace_back(place);
        found.addresses.push_back(at + static_cast<std::uintptr_t>(byte - scratch_));
      }
    }
  }

  char* scratch_ = static_cast<char*>(MAP_FAILED);
  std::size_t used_ = 0;
  std::vector<Needle> needles_;
};

// With QUORVEL_DESCRIBE_HITS set in the environment of a sanitizer build: where each copy found was
// allocated and freed, for finding the code that left it.
inline void describeHits(const Found& found) {
#ifdef QUORVEL_TEST_ASAN
  if (std::getenv("QUORVEL_DESCRIBE_HITS") != nullptr) {
    for (const std::uintptr_t at : found.addresses) {
      __asan_describe_address(reinterpret_cast<void*>(at));
    }
  }
#else
  static_cast<void>(found);
#endif
}

}  // namespace memory_scan
