// AccountStore: the groups and accounts on disk, worked as a cursor.
//
// A group is the profile file "data<N>.db" in the data folder; an account is the numbered section of
// its group's file. The store holds one current group (its file's path) and one current account
// number; most operations act on that pair, so callers select first and read or write second.
// Nothing is cached: every read and write goes straight to the profile files, and the four
// protected fields are enciphered and deciphered through the vault the store was given.
#pragma once

#include "platform/text.h"
#include "vault/password_vault.h"

class AccountStore {
 public:
  // `dataDirectory` ends with "/"; the store neither creates nor checks it. The vault is not owned
  // and must outlive the store.
  AccountStore(Text dataDirectory, PasswordVault& vault);
  AccountStore(const AccountStore&);
  AccountStore& operator=(const AccountStore&) = delete;
  virtual ~AccountStore();

  virtual void setCurrentAccount(int k);
  virtual int currentAccount() const;
  virtual void selectGroup(int n);
  virtual int groupCount() const;
  virtual Text groupName(int n);
  virtual void addGroup(const Text& name);
  virtual void renameGroup(const Text& name);
  virtual void deleteGroup(int n);
  virtual int accountCount() const;
  virtual void setAccountCount(int k);
  virtual void addAccount(const Text& name, const Text& id, const Text& password, const Text& email, const Text& info);
  virtual void deleteAccount();
  virtual void updateAccount(const Text& name, bool writeName, const Text& id, bool writeId, const Text& password,
                             bool writePassword, const Text& email, bool writeEmail, const Text& info, bool writeInfo);
  virtual Text accountName() const;
  virtual Text accountId() const;
  virtual Text accountPassword() const;
  virtual Text accountEmail() const;
  virtual Text accountInfo() const;

  // accountCount() bounded by what the current group's file holds: no more than its highest account
  // section, nor more than maxWalkedGap numbers beyond the number of account sections present (0
  // for a negative count). The walks over all accounts use it, so a damaged count or a section
  // numbered in the billions cannot send them through billions of numbers.
  virtual int presentAccountCount() const;
  // Leaves the store without a current group (after the last group was deleted): until a group is
  // selected again, reads give empty texts and 0 and writes do nothing.
  virtual void deselectGroup();
  // Used by compactAccounts. True when the current group's file holds the current account's section,
  // whatever its keys read.
  virtual bool accountExists() const;
  // Moves the current account's record to section `to` (its section renamed, every stored byte
  // kept, any of the five keys it lacks added empty), lowers the count as deleteAccount does, and
  // makes account `to` current. Nothing happens when a section `to` exists already.
  virtual void moveAccount(int to);

  const Text& dataDirectory() const { return dataDirectory_; }
  // The current group's file, empty until a group is first selected.
  const Text& groupFile() const { return groupFile_; }
  // The path of group n's file: dataDirectory + "data" + n + ".db".
  Text groupPath(int n) const;

 private:
  Text dataDirectory_;
  Text groupFile_;
  int accountNumber_ = 0;
  PasswordVault& vault_;
};

// Moves account `account` of group `sourceGroup` to the end of group `targetGroup`: its five fields
// are read (the protected ones deciphered), it is deleted from the source (leaving a gap there for
// compactAccounts to close), and added to the target (enciphered again). The target group is current
// afterwards. The target must not be the source, which would have the record added over a gap.
void moveAccountToGroup(AccountStore& store, int sourceGroup, int account, int targetGroup);

// How far presentAccountCount reaches beyond the number of account sections present: the empty rows
// a listing of a damaged file may show at most.
inline constexpr int maxWalkedGap = 1024;

// Renumbers the records of the current group to 1 … expected, keeping their order, and sets the
// count to expected. Only missing sections are gaps: a record is never written over, whatever its
// name reads. The walk ends once it has found `expected` records, or at the highest account section
// the file held when it began, so it always ends.
void compactAccounts(AccountStore& store, int expected);
