// The profile-file engine: reading a value, writing a value, deleting, renaming and renumbering
// sections of a profile file. Every persistent value of the program goes through these functions;
// the file format itself is described in profile_document.h.
//
// Names: leading bytes of value 32 or less and trailing blanks of the path, section and key given do
// not count. A write refuses (fails with EINVAL, changing nothing) any input that would break the
// file's structure or not read back: CR or LF anywhere, an empty section or key, one beginning with
// ";", "[" or a control byte, "]" in a section, "=" in a key.
//
// Values round-trip exactly: a value with a leading or trailing blank, or wrapped in a pair of the
// same quote, is stored inside one more pair of double quotes. Files are replaced atomically (a synced
// temporary file renamed over the old one) with mode 0600, and a write that changes nothing leaves
// the file as it was. Parsed files are cached and checked against their stamp on every read. While a
// file transaction is open on the thread (file_transaction.h), everything happens in the
// transaction's view, and a failed write, deletion or rename makes the transaction's commit fail.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"

namespace profile {

namespace detail {
class ProfileDocument;
}

// The value of `key` in `section` of the file at `path`, whole and byte for byte as written. An
// empty name, a missing file, section or key all give the empty text; a read never creates a file.
// A file that cannot be read reads as missing here and in the look-ups below; a reader that must
// tell the two apart reads the file through readProfile().
Text readValue(const Text& path, const Text& section, const Text& key);

// Stores `value` under `key` in `section`, creating the file (not its folder) and the section when
// missing. Fails, leaving the file as it was, when a name or value would break the file's structure
// (EINVAL) or when the file cannot be written; the outcome names the file.
[[nodiscard]] Outcome writeValue(const Text& path, const Text& section, const Text& key, const Text& value);

// The values of `keys` in `section` of the file at `path`, each as readValue gives it, with one look
// at the file and one look-up of the section: found[i] receives the value of keys[i] (`found` is as
// long as `keys`). The values are copies, and the file is not held: a write after it changes the
// file where it stands.
void readValues(const Text& path, std::string_view section, std::span<const std::string_view> keys,
                std::span<Text> found);

// writeValue of values[i] under keys[i], for every i in order (`values` is as long as `keys`), with
// one look at the file and one look-up of the section: the fields of one record. Fails, changing
// nothing, when any name or value would break the file's structure (EINVAL) or when the file cannot
// be written; with no keys it does nothing.
[[nodiscard]] Outcome writeValues(const Text& path, std::string_view section, std::span<const std::string_view> keys,
                                  std::span<const std::string_view> values);

// Removes every occurrence of `section` with all its keys. A missing section or file is success and
// creates nothing.
[[nodiscard]] Outcome deleteSection(const Text& path, const Text& section);

// Renames `from` to `to` with every key and value it holds. A missing `from` or file changes nothing
// and succeeds; fails, changing nothing, when `to` is present already (EEXIST) or not a valid name.
[[nodiscard]] Outcome renameSection(const Text& path, const Text& from, const Text& to);

// Renumbers the sections of the file at `path` named by numbers (numberedSections below): the first
// `count` of them, in ascending order, are named 1 … count where they stand, every key and byte
// going with them, as renameSection would rename each (a section is never written over), and each
// one renamed is given every key of `keys` it lacks, with the empty value. The sections beyond the
// first `count` keep their names. One look at the file for all of them: the compaction of a group
// of thousands of records. `renamed` (when given) receives the new numbers of the renamed
// sections, ascending. A missing file changes nothing and succeeds; fails, changing nothing, when a
// key is not a valid name (EINVAL) or the file cannot be written.
[[nodiscard]] Outcome renumberSections(const Text& path, int count, const std::vector<Text>& keys,
                                       std::vector<int>* renamed = nullptr);

// Whether the file at `path` holds `section` (looked up as a read looks it up), with or without
// keys. Never creates a file.
bool sectionExists(const Text& path, const Text& section);

// The numbers n, ascending, for which the file holds a section named by the decimal digits of n
// ("7", never "07" or "+7"); empty when it holds none or does not exist. Walks over numbered
// sections use it to go by what is really there.
std::vector<int> numberedSections(const Text& path);
// The same numbers into `sections`, failing as readProfile() does for a file that exists but cannot
// be read (`sections` then empty). Hands out no reading, so a later change of the file in a
// transaction needs no copy of it.
Outcome numberedSections(const Text& path, std::vector<int>& sections);

// How many numbers numberedSections(path) gives and the highest of them (0 when there is none),
// without making the list: what bounds a walk over the numbered sections.
struct NumberedSectionsExtent {
  std::size_t count = 0;
  int highest = 0;
};
NumberedSectionsExtent numberedSectionsExtent(const Text& path);

// The highest of numberedSections(path), or 0 when there is none.
int highestNumberedSection(const Text& path);

// One profile file as a single read found it: its values, or nothing when the file was missing.
// Holds the parsed file, so its look-ups cost no further look at the disk; a later change of the
// file is not seen. Look-ups take names as readValue does.
class ProfileReading {
 public:
  ProfileReading();
  ~ProfileReading();
  ProfileReading(const ProfileReading&);
  ProfileReading& operator=(const ProfileReading&);

  // False for a file that was missing, and before the first read.
  bool exists() const { return document_ != nullptr; }
  Text value(const Text& section, const Text& key) const;
  // The values of `keys` in `section`, each as value() reads it, with one look-up of the section:
  // found[i] is the value of keys[i] (`found` is as long as `keys`). Views into the file this
  // reading holds, which never changes under it: they last until the reading is assigned or goes.
  void values(std::string_view section, std::span<const std::string_view> keys,
              std::span<std::string_view> found) const;
  bool hasSection(const Text& section) const;
  // As numberedSections(path) below.
  std::vector<int> numberedSections() const;

 private:
  friend Outcome readProfile(const Text& path, ProfileReading& reading);
  friend Outcome readProfiles(const std::vector<Text>& paths, std::vector<ProfileReading>& readings);
  std::shared_ptr<const detail::ProfileDocument> document_;
};

// Reads the file at `path` once, as the calling thread sees it (its open transaction's view, or the
// disk). A missing file is a success with nothing in it; a file that exists but cannot be read (no
// permission, a folder in its place, an I/O error) is a failure with the system's error, `what`
// being "read " followed by the path. `reading` is replaced either way.
Outcome readProfile(const Text& path, ProfileReading& reading);

// readProfile() for each of `paths` in order, `readings` getting one reading for each: the same
// readings, and the same failure (that of the first file in order that fails, `readings` then
// holding nothing). The files a folder's codec opens (folder_codec.h) are opened a few ahead, on a
// second thread, while this one parses those before them, so that a sealed folder read whole costs
// little more than the same folder in the old format.
Outcome readProfiles(const std::vector<Text>& paths, std::vector<ProfileReading>& readings);

// Forgets every parsed file, so the next read of each parses it again.
void forgetParsedProfiles();

}  // namespace profile
