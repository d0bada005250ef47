/*
 * Encodes, decodes, checks and carries out the commit record. The record is a header, then an 'R'
 * entry per rename and a 'D' entry per removal, each text prefixed by a 4-byte little-endian
 * length. After them come 'E' and an 8-byte hash of everything before it. decodeJournal accepts
 * either header and rejects a record that is torn, holds an unknown entry or has a mismatched
 * hash. confineToFolder reduces each entry to a plain name inside the folder. applyJournal then
 * renames and removes relative to an open handle on that folder, skipping what is already done, so
 * it can run again after a crash.
 */
#include "profile/journal.h"

#include "profile/data_folder_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace profile::detail {

using namespace platform;

namespace {

// The first form held absolute paths; the second holds names inside the record's folder.
constexpr std::string_view pathMagic = "QUORVEL-JOURNAL-1\n";
constexpr std::string_view magic = "QUORVEL-JOURNAL-2\n";

std::uint64_t checksum(std::string_view bytes) {
  // Each byte is XORed into the state, which is then multiplied, wrapping at 64 bits. A torn or
  // altered record is then very likely to fail the comparison in decodeJournal.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void putNumber(std::string& out, std::uint64_t number, int bytes) {
  // Little-endian, low byte first: 300 in 4 bytes gives 0x2C 0x01 0x00 0x00.
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((number >> (8 * i)) & 0xFF);
  }
}

void putText(std::string& out, std::string_view text) {
  // The length comes first, then the bytes themselves with no terminator.
  putNumber(out, text.size(), 4);
  out += text;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool number(std::uint64_t& value, int size) {
    // Comparing the remaining space, rather than at_ + size, stays in range because at_ never
    // passes the end.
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
    // A length field can claim up to 2^32-1 bytes; checking it against what remains stops a read
    // past the record.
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
  if (!bytes.starts_with(magic) && !bytes.starts_with(pathMagic)) {
    return std::nullopt;
  }
  // Both headers are the same length, so skipping magic.size() bytes fits either one.
  Reader reader(bytes.substr(magic.size()));
  JournalPlan plan;
  for (;;) {
    char kind = 0;
    // Running out before 'E' means a torn record, and nothing in it is done.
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
  // covered spans the header and every entry through 'E', the same bytes encodeJournal hashed.
  const size_t covered = magic.size() + reader.position();
  std::uint64_t stored = 0;
  // The hash must follow directly and end the record, so trailing bytes reject it too.
  if (!reader.number(stored, 8) || !reader.atEnd() || stored != checksum(bytes.substr(0, covered))) {
    return std::nullopt;
  }
  return plan;
}

bool journalMayName(std::string_view name) {
  return isRecordFileName(name);
}

namespace {

// The name inside `folder` that `entry` stands for, or nothing when it stands for no plain name
// there: a name holding "/" must be an absolute path directly inside `folder` (the first form).
std::optional<std::string> nameInside(const std::string& entry, const std::string& folder) {
  // A plain name is kept as is. With folder /d, "/d/x.db" becomes "x.db", while "/e/x.db" and
  // "sub/x.db" are refused.
  std::string name = entry;
  if (entry.find('/') != std::string::npos) {
    if (!entry.starts_with('/') || parentOf(normalizePath(entry)) != folder) {
      return std::nullopt;
    }
    name = std::string(nameOf(normalizePath(entry)));
  }
  // ".", ".." and NUL bytes are refused so the name cannot point at the folder itself or its
  // parent.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return name;
}

}  // namespace

std::optional<JournalPlan> confineToFolder(const JournalPlan& plan, const std::string& folder) {
  JournalPlan confined;
  for (const auto& [temporary, final] : plan.renames) {
    std::optional<std::string> from = nameInside(temporary, folder);
    std::optional<std::string> to = nameInside(final, folder);
    // A rename must start from a temporary file name and land on a name journalMayName allows, and
    // each removal too. One bad entry rejects the whole plan.
    if (!from || !to || !temporaryFileNames.matches(*from) || !journalMayName(*to)) {
      return std::nullopt;
    }
    confined.renames.emplace_back(std::move(*from), std::move(*to));
  }
  for (const std::string& removal : plan.removals) {
    std::optional<std::string> name = nameInside(removal, folder);
    if (!name || !journalMayName(*name)) {
      return std::nullopt;
    }
    confined.removals.push_back(std::move(*name));
  }
  return confined;
}

Outcome applyJournal(const JournalPlan& plan, const std::string& folder) {
  // The folder handle keeps every fstatat, renameat and unlinkat relative to this one folder.
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) {
    return Outcome::failure(errno, "open " + folder);
  }
  const auto done = [&](Outcome outcome) {
    close(directory);
    return outcome;
  };
  const auto inside = [&](const std::string& name) { return folder + "/" + name; };
  for (const auto& [temporary, final] : plan.renames) {
    struct stat status {};
    // Skipping a missing temporary lets recovery replay a plan that a crash cut short.
    if (fstatat(directory, temporary.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // renamed already
    }
    // announce() is called before each step, and its failure stops the plan at that step.
    if (Outcome announced = announce("rename", inside(final)); !announced) {
      return done(announced);
    }
    if (renameat(directory, temporary.c_str(), directory, final.c_str()) != 0) {
      return done(Outcome::failure(errno, "rename " + inside(temporary) + " to " + inside(final)));
    }
  }
  for (const std::string& name : plan.removals) {
    if (Outcome announced = announce("unlink", inside(name)); !announced) {
      return done(announced);
    }
    // ENOENT counts as done: the file was removed in an earlier run or was never there.
    if (unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT) {
      return done(Outcome::failure(errno, "remove " + inside(name)));
    }
  }
  if (Outcome announced = announce("sync", folder); !announced) {
    return done(announced);
  }
  // Some file systems cannot sync a folder at all; what they hold is as durable as they make it.
  if (fsync(directory) != 0 && errno != EINVAL && errno != EROFS) {
    return done(Outcome::failure(errno, "sync " + folder));
  }
  return done(Outcome::success());
}

}  // namespace profile::detail
