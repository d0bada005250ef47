// AccountSearch: finding accounts across every group by any part of their name, identifier, e-mail
// address or notes: the one searcher of the main window's search field (at every keystroke) and of
// quorvel-cli's search, so both find the same accounts for the same text.
//
// The first search reads every record of every group once (store::readFolder, which moves no
// cursor) and keeps the texts deciphered in memory; later searches only filter those texts. Whenever
// a store of this process has written to a group file since the texts were read
// (AccountStore::writeCount), the next search reads them again: a search never shows a record that
// has since been changed, moved, renamed or deleted. Passwords are never deciphered, read into the
// index nor searched. A group file that cannot be read fails the search, naming the file.
//
// Matching: the typed text must occur in one field as a whole run of characters. ASCII letters match
// without regard to case; every other byte matches only itself, and the second byte of a double-byte
// character is never folded, whatever ASCII letter its value is (so a full-width letter finds only
// itself). Texts are in the program's code page (GB18030): a match starts only where a character
// starts, never inside a double-byte or four-byte character, so a Chinese text matches only the same
// characters.
//
// The deciphered texts stay in memory until clear(), which overwrites them before letting them go,
// or the object's end, which does the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "platform/text.h"
#include "store/account_store.h"

namespace store {

// One account found: where it is (numbers 1-based, as in the files) and what a list shows of it.
// The texts are views into the index: valid until the next find() or clear().
struct SearchHit {
  int group = 0;
  int account = 0;
  std::string_view groupName;
  std::string_view name;
  std::string_view id;
};

class AccountSearch {
 public:
  // Reads the folder of `store`, never moving its cursor; `store` and its vault must outlive the
  // search.
  explicit AccountSearch(const AccountStore& store);
  AccountSearch(const AccountSearch&) = delete;
  AccountSearch& operator=(const AccountSearch&) = delete;
  ~AccountSearch();

  // Sets `hits` to the accounts whose name, identifier, e-mail address or notes hold `typed` (in the
  // code page; see Matching above), in the order of their groups, then of their numbers; none for an
  // empty `typed`. Reads the index first when there is none or the group files have been written
  // since it was read. When a group file cannot be read, `hits` is empty, no index is kept and the
  // outcome names the file (the next search tries again). Call it outside any open file transaction,
  // so that it reads what is on disk.
  Outcome find(std::string_view typed, std::vector<SearchHit>& hits);

  // Overwrites every text the index holds and drops the index; the next find() reads the files again.
  void clear();

  // Whether an index is held, current or not.
  bool holdsIndex() const { return built_; }
  // Whether the index (when one is held) still matches the group files.
  bool isCurrent() const { return built_ && builtAt_ == AccountStore::writeCount(); }

 private:
  // One record: its place, then its fields, each a stretch of plain_ and of folded_ (the same stretch
  // in both). Name, identifier, e-mail address and notes lie one after the other from `begin`.
  struct Entry {
    int group = 0;
    int account = 0;
    std::size_t begin = 0;
    std::uint32_t sizes[4] = {0, 0, 0, 0};
  };
  // A group's name: a stretch of plain_.
  struct GroupName {
    std::size_t begin = 0;
    std::size_t size = 0;
  };

  Outcome build();
  void append(std::string_view plain);

  const AccountStore& store_;
  bool built_ = false;
  std::uint64_t builtAt_ = 0;
  // Every text of the index as read, and the same with ASCII letters in lower case.
  Text plain_;
  Text folded_;
  std::vector<GroupName> groups_;
  std::vector<Entry> entries_;
};

}  // namespace store
