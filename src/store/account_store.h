// AccountStore: the groups and accounts on disk, worked as a cursor.
//
// A group is the profile file "data<N>.db" in the data folder (profile/data_folder_names.h); an
// account is the numbered section of its group's file. The store holds one current group (its file's
// path) and one current account number; most operations act on that pair, so callers select first
// and read or write second.
// Nothing is cached: every read and write goes straight to the profile files, and the four
// protected fields are enciphered and deciphered through the vault the store was given.
//
// The cursor's writes report nothing themselves. Run inside a file transaction, as every command of
// account_commands.h runs them, a write that fails makes the transaction's commit fail with its
// error; that is where a failure is learnt. The compaction and moves between groups live in
// account_commands.h, re-keying in rekey.h.
#pragma once

#include <cstdint>

#include "platform/text.h"
#include "store/account_record.h"
#include "vault/password_vault.h"

namespace profile {
struct NumberedSectionsExtent;
}

class AccountStore {
 public:
  // `dataDirectory` ends with "/"; the store neither creates nor checks it. The vault is not owned
  // and must outlive the store.
  AccountStore(Text dataDirectory, PasswordVault& vault);
  AccountStore(const AccountStore&);
  AccountStore& operator=(const AccountStore&) = delete;
  ~AccountStore();

  void setCurrentAccount(int k);
  int currentAccount() const;
  void selectGroup(int n);
  int groupCount() const;
  // Group n's name. Selects group n first: the cursor is on group n afterwards (readGroupName does
  // not move it).
  Text groupName(int n);
  void addGroup(const Text& name);
  // addGroup for a caller that knows the number of groups already, `count`: an import adding
  // thousands of groups would otherwise count the folder's files once for each.
  void addGroup(const Text& name, int count);
  void renameGroup(const Text& name);
  void deleteGroup(int n);
  int accountCount() const;
  void setAccountCount(int k);
  void addAccount(const Text& name, const Text& id, const Text& password, const Text& email, const Text& info);
  void deleteAccount();
  // Deletes the current account's section as deleteAccount() does but leaves the count as it is: for
  // a command that sets the count itself afterwards (the compaction that follows a deletion or a
  // move).
  void removeAccountSection();
  Text accountName() const;
  Text accountId() const;
  Text accountPassword() const;
  Text accountEmail() const;
  Text accountInfo() const;

  // The fields of an account, as a mask of which ones writeAccount() writes. The four protected
  // ones are stored enciphered.
  static constexpr unsigned nameField = 1, idField = 2, passwordField = 4, emailField = 8, infoField = 16;
  static constexpr unsigned protectedFields = idField | passwordField | emailField | infoField;
  static constexpr unsigned allFields = nameField | protectedFields;

  // The fields of the current account that `fields` chooses, the protected ones deciphered, read with
  // one look at the file; the others are left empty.
  AccountRecord readAccount(unsigned fields = allFields) const;
  // Writes the fields of `record` that `fields` chooses over the current account (creating its
  // section when missing, leaving the count as it is); the others stay as stored. Nothing happens
  // before a group is selected.
  void writeAccount(const AccountRecord& record, unsigned fields = allFields);
  // addAccount with the fields of `record`.
  void addAccount(const AccountRecord& record);
  // Group n's name, without moving the cursor.
  Text readGroupName(int n) const;

  // accountCount() bounded by what the current group's file holds: no more than its highest account
  // section, nor more than maxWalkedGap numbers beyond the number of account sections present (0
  // for a negative count). The walks over all accounts use it, so a damaged count or a section
  // numbered in the billions cannot send them through billions of numbers.
  int presentAccountCount() const;
  // Leaves the store without a current group (after the last group was deleted): until a group is
  // selected again, reads give empty texts and 0 and writes do nothing.
  void deselectGroup();
  // True when the current group's file holds the current account's section, whatever its keys read.
  bool accountExists() const;
  // Moves the current account's record to section `to` (its section renamed, every stored byte
  // kept, any of the five keys it lacks added empty), lowers the count as deleteAccount does, and
  // makes account `to` current. Nothing happens when a section `to` exists already.
  void moveAccount(int to);

  // The current group's number: the N of the file it points at, 0 when there is none, and 0 for a
  // file outside the numbering.
  int currentGroup() const;

  // How many writes to group files the stores of this process have made so far: every write,
  // deletion and rename of a group file or of a record counts, whether it reached the disk or its
  // transaction was thrown away. Whatever keeps texts read from the group files (the search index)
  // still matches them for as long as this number has not changed since it read them.
  static std::uint64_t writeCount();

  const Text& dataDirectory() const { return dataDirectory_; }
  const PasswordVault& vault() const { return vault_; }
  // The current group's file, empty until a group is first selected.
  const Text& groupFile() const { return groupFile_; }
  // The path of group n's file: dataDirectory + "data" + n + ".db" (profile::groupPathIn).
  Text groupPath(int n) const;

 private:
  // Writes the fields of `record` chosen by `fields` into `section` of the current group's file, the
  // protected ones enciphered, with one write of the profile engine.
  void writeFields(const Text& section, const AccountRecord& record, unsigned fields);
  // presentAccountCount() of the current group's file, whose numbered sections are `sections`.
  int presentAccountCount(const profile::NumberedSectionsExtent& sections) const;

  Text dataDirectory_;
  Text groupFile_;
  int groupNumber_ = 0;
  int accountNumber_ = 0;
  PasswordVault& vault_;
};

// How far presentAccountCount reaches beyond the number of account sections present: the empty rows
// a listing of a damaged file may show at most.
inline constexpr int maxWalkedGap = 1024;
