#include "profile/journal.h"

#include <sys/stat.h>

#include <cstdint>
#include <set>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace profile::detail {

using namespace platform;

namespace {

constexpr std::string_view magic = "QUORVEL-JOURNAL-1\n";

std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void putNumber(std::string& out, std::uint64_t number, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((number >> (8 * i)) & 0xFF);
  }
}

void putText(std::string& out, std::string_view text) {
  putNumber(out, text.size(), 4);
  out += text;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool number(std::uint64_t& value, int size) {
    if (bytes_.size() - at_ < static_cast<size_t>(size)) {
      return false;
    }
    value = 0;
    for (int i = 0; i < size; ++i) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
    }
    return true;
  }
  bool text(std::string& value) {
    std::uint64_t size = 0;
    if (!number(size, 4) || bytes_.size() - at_ < size) {
      return false;
    }
    value = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  bool byte(char& value) {
    if (at_ == bytes_.size()) {
      return false;
    }
    value = bytes_[at_++];
    return true;
  }
  size_t position() const { return at_; }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string encodeJournal(const JournalPlan& plan) {
  std::string out(magic);
  for (const auto& [temporary, final] : plan.renames) {
    out += 'R';
    putText(out, temporary);
    putText(out, final);
  }
  for (const std::string& path : plan.removals) {
    out += 'D';
    putText(out, path);
  }
  out += 'E';
  putNumber(out, checksum(out), 8);
  return out;
}

std::optional<JournalPlan> decodeJournal(std::string_view bytes) {
  if (!bytes.starts_with(magic)) {
    return std::nullopt;
  }
  Reader reader(bytes.substr(magic.size()));
  JournalPlan plan;
  for (;;) {
    char kind = 0;
    if (!reader.byte(kind)) {
      return std::nullopt;
    }
    if (kind == 'E') {
      break;
    }
    if (kind == 'R') {
      std::string temporary;
      std::string final;
      if (!reader.text(temporary) || !reader.text(final)) {
        return std::nullopt;
      }
      plan.renames.emplace_back(std::move(temporary), std::move(final));
    } else if (kind == 'D') {
      std::string path;
      if (!reader.text(path)) {
        return std::nullopt;
      }
      plan.removals.push_back(std::move(path));
    } else {
      return std::nullopt;
    }
  }
  const size_t covered = magic.size() + reader.position();
  std::uint64_t stored = 0;
  if (!reader.number(stored, 8) || !reader.atEnd() || stored != checksum(bytes.substr(0, covered))) {
    return std::nullopt;
  }
  return plan;
}

Outcome applyJournal(const JournalPlan& plan) {
  std::set<std::string> folders;
  for (const auto& [temporary, final] : plan.renames) {
    struct stat status {};
    if (lstat(temporary.c_str(), &status) == 0) {
      if (Outcome renamed = renameEntry(temporary, final); !renamed) {
        return renamed;
      }
    }
    folders.insert(parentOf(final));
  }
  for (const std::string& path : plan.removals) {
    if (Outcome removed = removeEntry(path, true); !removed) {
      return removed;
    }
    folders.insert(parentOf(path));
  }
  for (const std::string& folder : folders) {
    if (Outcome synced = syncFolder(folder); !synced) {
      return synced;
    }
  }
  return Outcome::success();
}

}  // namespace profile::detail
