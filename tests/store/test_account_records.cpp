// Account records: adding, reading, updating and deleting the numbered sections of a group file, with
// the four protected fields stored as encrypted value texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "committed_writes.h"
#include "profile/profile.h"
#include "store_fixture.h"

namespace {

// Each test starts with the master password set and one group added in a transaction. `stored`
// reads a key straight from the group file, so a test sees the value text exactly as written and
// not the text the store decrypts.
class AccountRecords : public StoreFixture {
 protected:
  AccountRecords() {
    vault.setPassword("master");
    committed(store, [&] { store.addGroup("group"); });
  }
  std::string stored(const std::string& section, const std::string& key) {
    return profile::readValue(store.groupFile(), section, key);
  }
};

TEST_F(AccountRecords, AddingToAGroupWithoutCountWritesSectionOne) {
  // The cursor points past the group's accounts on purpose. Adding still writes section 1, because
  // a group without "n" has a count of 0.
  store.setCurrentAccount(9);
  committed(store, [&] { store.addAccount("mail", "alice", "s3cret", "a@b.cn", "\xb1\xb8\xd7\xa2"); });  // 备注
  EXPECT_EQ(store.accountCount(), 1);
  EXPECT_EQ(store.currentAccount(), 9);  // adding does not move the cursor
  EXPECT_EQ(sectionsOf(store.groupFile()), (std::vector<std::string>{"info", "1"}));

  // The name is plain; the other four are value texts under the master password.
  EXPECT_EQ(stored("1", "name"), "mail");
  // The equality holds only because the vault gives the same value text for the same text under
  // the same password.
  EXPECT_EQ(stored("1", "id"), vault.encryptText("alice"));
  EXPECT_NE(stored("1", "id"), "alice");
  // The fifth field is stored under the key "cptinfo".
  EXPECT_EQ(stored("1", "cptinfo"), vault.encryptText("\xb1\xb8\xd7\xa2"));

  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountName(), "mail");
  EXPECT_EQ(store.accountId(), "alice");
  EXPECT_EQ(store.accountPassword(), "s3cret");
  EXPECT_EQ(store.accountEmail(), "a@b.cn");
  EXPECT_EQ(store.accountInfo(), "\xb1\xb8\xd7\xa2");
}

TEST_F(AccountRecords, AccountsAppendInOrder) {
  addAccounts({"a1", "a2", "a3"});
  EXPECT_EQ(accountNames(), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(stored("info", "n"), "3");
  EXPECT_EQ(stored("info", "name"), "group");
}

TEST_F(AccountRecords, EmptyFieldsAreStoredWithEmptyValues) {
  committed(store, [&] { store.addAccount("only a name", "", "", "", ""); });
  const std::string bytes = TempFolder::read(store.groupFile());
  // Empty fields still get their keys, and their values stay empty instead of becoming value
  // texts. The keys come in a fixed order, each ended by CRLF.
  EXPECT_NE(bytes.find("[1]\r\nname=only a name\r\nid=\r\npassword=\r\nemail=\r\ncptinfo=\r\n"), std::string::npos)
      << bytes;
  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountEmail(), "");
  EXPECT_EQ(store.accountInfo(), "");
}

TEST_F(AccountRecords, LongFieldsAndEveryByteComeBackWhole) {
  std::string info;
  // i % 255 runs from 0 to 254, so the bytes run from 1 to 255. They include 10 and 13, which the
  // value text must carry without splitting the line.
  for (int i = 0; i < 20000; ++i) {
    info += static_cast<char>(1 + i % 255);  // every byte but zero, CR and LF included
  }
  committed(store, [&] { store.addAccount("long", "id", "pw", "", info); });
  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountInfo(), info);
}

TEST_F(AccountRecords, ReadsFollowTheVaultsCurrentPassword) {
  addAccounts({"a1"});
  store.setCurrentAccount(1);
  // Under another password the four protected fields no longer read back as written. The plain
  // name still does.
  vault.setPassword("other");
  EXPECT_NE(store.accountId(), "id-a1");
  EXPECT_EQ(store.accountName(), "a1");
  vault.setPassword("master");
  EXPECT_EQ(store.accountId(), "id-a1");
}

TEST_F(AccountRecords, CountParsesLikeADecimalNumber) {
  const struct {
    const char* stored;
    int count;
  } cases[] = {{"", 0}, {"12", 12}, {"  7 accounts", 7}, {"x3", 0}, {"-2", -2}, {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    EXPECT_TRUE(profile::writeValue(store.groupFile(), "info", "n", c.stored));
    EXPECT_EQ(store.accountCount(), c.count) << '"' << c.stored << '"';
  }
  // A negative count is written as it is, with no clamping.
  committed(store, [&] { store.setAccountCount(-5); });
  EXPECT_EQ(stored("info", "n"), "-5");
}

TEST_F(AccountRecords, DeletingLowersTheCountAndLeavesAGap) {
  addAccounts({"a1", "a2", "a3", "a4", "a5"});
  store.setCurrentAccount(2);
  committed(store, [&] { store.deleteAccount(); });
  EXPECT_EQ(store.accountCount(), 4);
  // The cursor stays on 2. That section is gone, so its name reads empty. Sections 3 to 5 keep
  // their numbers, which leaves a gap.
  EXPECT_EQ(store.currentAccount(), 2);
  EXPECT_EQ(sectionsOf(store.groupFile()), (std::vector<std::string>{"info", "1", "3", "4", "5"}));
  EXPECT_EQ(store.accountName(), "");
}

TEST_F(AccountRecords, DeletingWithoutCountKeepsItAtZeroAndStillRemovesTheSection) {
  for (const char* count : {"", "0", "-3"}) {
    store.setCurrentAccount(1);
    // The section is written without "n" being raised, so the count comes only from the value set
    // on the next line.
    committed(store, [&] { store.writeAccount({"stray", "", "", "", ""}, AccountStore::nameField); });
    EXPECT_TRUE(profile::writeValue(store.groupFile(), "info", "n", count));
    committed(store, [&] { store.deleteAccount(); });
    // With a count of "", "0" or "-3", deleting writes 0 instead of going lower, yet section 1 is
    // still removed.
    EXPECT_EQ(stored("info", "n"), "0") << '"' << count << '"';
    EXPECT_EQ(sectionsOf(store.groupFile()), (std::vector<std::string>{"info"}));
  }
}

TEST_F(AccountRecords, WriteWritesExactlyTheChosenFields) {
  addAccounts({"a1"});
  store.setCurrentAccount(1);
  const std::string before = TempFolder::read(store.groupFile());
  // A field mask of 0 writes nothing, so the file keeps every byte.
  committed(store, [&] { store.writeAccount({"x", "x", "x", "x", "x"}, 0); });
  EXPECT_EQ(TempFolder::read(store.groupFile()), before);

  committed(store, [&] {
    // Only the fields in the mask are written; the "ignored" values never reach the file.
    store.writeAccount({"ignored", "new id", "ignored", "new mail", "ignored"},
                       AccountStore::idField | AccountStore::emailField);
  });
  EXPECT_EQ(store.accountName(), "a1");
  EXPECT_EQ(store.accountId(), "new id");
  EXPECT_EQ(store.accountPassword(), "pw-a1");
  EXPECT_EQ(store.accountEmail(), "new mail");
  EXPECT_EQ(store.accountInfo(), "info of a1");
  EXPECT_EQ(store.accountCount(), 1);

  // With no mask all five fields are written, so the empty id replaces "new id" and is stored as
  // an empty value.
  committed(store, [&] { store.writeAccount({"renamed", "", "p", "", "i"}); });
  EXPECT_EQ(store.accountName(), "renamed");
  EXPECT_EQ(store.accountId(), "");
  EXPECT_EQ(stored("1", "id"), "");
  EXPECT_EQ(store.accountPassword(), "p");
  EXPECT_EQ(store.accountInfo(), "i");
}

TEST_F(AccountRecords, ReadReadsExactlyTheChosenFields) {
  committed(store, [&] { store.addAccount("a1", "id", "pw", "mail", "info"); });
  store.setCurrentAccount(1);
  EXPECT_EQ(store.readAccount(), (AccountRecord{"a1", "id", "pw", "mail", "info"}));
  // protectedFields selects id, password, email and info but not name. Fields left out of the mask
  // come back empty.
  EXPECT_EQ(store.readAccount(AccountStore::protectedFields), (AccountRecord{"", "id", "pw", "mail", "info"}));
  EXPECT_EQ(store.readAccount(AccountStore::nameField | AccountStore::emailField),
            (AccountRecord{"a1", "", "", "mail", ""}));
  EXPECT_EQ(store.readAccount(0), AccountRecord{});
  store.setCurrentAccount(2);
  // The cursor names no section, so every field reads empty.
  EXPECT_EQ(store.readAccount(), AccountRecord{});
}

TEST_F(AccountRecords, UpdatingAMissingSectionCreatesItWithoutTouchingTheCount) {
  store.setCurrentAccount(4);
  committed(store, [&] { store.writeAccount({"n4", "id", "", "", ""}, AccountStore::nameField | AccountStore::idField); });
  // A write at cursor 4 creates section [4], but only adding raises "n", so the count stays 0.
  EXPECT_EQ(store.accountCount(), 0);
  EXPECT_EQ(store.accountName(), "n4");
  EXPECT_EQ(store.accountId(), "id");
}

TEST_F(AccountRecords, NamesThatAProfileReaderWouldTrimComeBack) {
  for (const std::string& name : {std::string(" "), std::string("  padded  "), std::string("\"quoted\"")}) {
    committed(store, [&] { store.addAccount(name, "", "", "", ""); });
    // The account just added is the last one, so its number equals the count.
    store.setCurrentAccount(store.accountCount());
    EXPECT_EQ(store.accountName(), name);
  }
}

// A write of the cursor outside a file transaction could fail unnoticed or be cut half-way by a
// crash; the program never makes one, and a debug build stops at the first.
TEST_F(AccountRecords, AWriteOutsideAFileTransactionStopsADebugBuild) {
  // The threadsafe style runs each death statement in a fresh copy of the test binary instead of a
  // plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // These calls are not wrapped in committed, so no transaction is open. A debug build must die
  // with this message, while other builds just run the call.
  EXPECT_DEBUG_DEATH(store.addAccount("mail", "alice", "s3cret", "", ""), "outside a file transaction");
  EXPECT_DEBUG_DEATH(store.renameGroup("renamed"), "outside a file transaction");
}

}  // namespace
