// A data folder as the Windows program leaves it (CRLF lines, GBK names, values enciphered under the
// password "abc" by an independent RC4 implementation) opens and reads correctly, and writing into it
// keeps every byte that was not changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "committed_writes.h"
#include "store_fixture.h"

namespace {

const std::string work = "\xb9\xa4\xd7\xf7";                          // 工作
const std::string bank = "\xd2\xf8\xd0\xd0";                          // 银行
const std::string mailbox = "\xd3\xca\xcf\xe4";                       // 邮箱
const std::string note = "\xb1\xb8\xd7\xa2\xa3\xba\xd6\xdc\xc4\xa9";  // 备注：周末

// A value is comma-separated hex bytes with no leading zero (D, C, 3), and every line ends in
// CRLF. The tests compare these bytes exactly, so none may change.
const std::string verifierFile =
    "[\xb9\xd8\xd3\xda\xd1\xa7\xd0\xa3\xca\xd5\xb7\xd1\xb2\xb9\xbf\xce]\r\n"
    "\xce\xaa\xc9\xb6\xbd\xcc\xd3\xfd\xbe\xd6\xd7\xdd\xc8\xdd\xd1\xa7\xd0\xa3\xc2\xd2\xb2\xb9\xbf\xce="
    "A3,60,E8,EB,54,51,53,87,7B,D8,D,20,62,D9,86,5C,31,81,F0,57,4E,90,22,7F,47,D3\r\n";

// An [info] section with the group's name and its record count n, then one section per record.
// Record 2's name "bank" is plain ASCII, and its empty fields have nothing after "=".
const std::string group1 = "[info]\r\nname=" + work +
                           "\r\nn=2\r\n"
                           "[1]\r\nname=" +
                           mailbox +
                           "\r\nid=1,FB,4D,64,E5\r\npassword=13,A4,47,75,E5,C2\r\nemail=1,D7,46,29,E3,D8\r\n"
                           "cptinfo=D1,2F,F3,A5,23,C,4C,94,3,B6\r\n"
                           "[2]\r\nname=bank\r\nid=2,F8,46\r\npassword=18\r\nemail=\r\ncptinfo=\r\n";

// With no n line, group 2 reads as having no records.
const std::string group2 = "[info]\r\nname=" + bank + "\r\n";

class WindowsDataFolder : public StoreFixture {
 protected:
  // Writes the three files the store reads, into the data folder StoreFixture provides, before
  // each test.
  WindowsDataFolder() {
    TempFolder::write(data + "bsFsSs.EDU", verifierFile);
    TempFolder::write(data + "data1.db", group1);
    TempFolder::write(data + "data2.db", group2);
  }
};

TEST_F(WindowsDataFolder, OpensWithItsPasswordOnly) {
  EXPECT_TRUE(vault.verifierExists());
  // The empty password, a change of case, a prefix and a longer text are all refused, so only the
  // exact "abc" passes.
  for (const char* wrong : {"", "ABC", "ab", "abcd"}) {
    vault.setPassword(wrong);
    EXPECT_FALSE(vault.checkPassword()) << wrong;
  }
  vault.setPassword("abc");
  EXPECT_TRUE(vault.checkPassword());
}

TEST_F(WindowsDataFolder, ReadsGroupsAndRecords) {
  vault.setPassword("abc");
  // accountCount is checked right after each groupName: 0 after group 2 and 2 after group 1, so it
  // follows the group last named.
  ASSERT_EQ(store.groupCount(), 2);
  EXPECT_EQ(store.groupName(2), bank);
  EXPECT_EQ(store.accountCount(), 0);
  EXPECT_EQ(store.groupName(1), work);
  ASSERT_EQ(store.accountCount(), 2);

  store.setCurrentAccount(1);
  EXPECT_EQ(store.accountName(), mailbox);
  EXPECT_EQ(store.accountId(), "alice");
  EXPECT_EQ(store.accountPassword(), "s3cret");
  EXPECT_EQ(store.accountEmail(), "a@b.cn");
  EXPECT_EQ(store.accountInfo(), note);

  store.setCurrentAccount(2);
  EXPECT_EQ(store.accountName(), "bank");
  EXPECT_EQ(store.accountId(), "bob");
  EXPECT_EQ(store.accountPassword(), "x");
  EXPECT_EQ(store.accountEmail(), "");
  EXPECT_EQ(store.accountInfo(), "");
}

TEST_F(WindowsDataFolder, WritesTheSameValueTextsAndKeepsTheRest) {
  vault.setPassword("abc");
  store.selectGroup(1);
  store.setCurrentAccount(1);
  // Writing back what was read changes no byte.
  committed(store, [&] { store.writeAccount(store.readAccount()); });
  EXPECT_EQ(TempFolder::read(data + "data1.db"), group1);
  EXPECT_TRUE(vault.writeVerifier());
  EXPECT_EQ(TempFolder::read(data + "bsFsSs.EDU"), verifierFile);

  // The new record's id "alice" is written as the same bytes as record 1's id. The count n=2
  // becomes n=3, and section [3] is appended with empty fields as "password=" and so on.
  committed(store, [&] { store.addAccount("x", "alice", "", "", ""); });
  std::string expected = group1;
  expected.replace(expected.find("n=2"), 3, "n=3");
  expected += "[3]\r\nname=x\r\nid=1,FB,4D,64,E5\r\npassword=\r\nemail=\r\ncptinfo=\r\n";
  EXPECT_EQ(TempFolder::read(data + "data1.db"), expected);
}

TEST_F(WindowsDataFolder, DeletingTheFirstGroupRenumbersTheSecond) {
  vault.setPassword("abc");
  // Group 2's file becomes data1.db byte for byte, so a group file holds no number of its own.
  committed(store, [&] { store.deleteGroup(1); });
  EXPECT_EQ(store.groupCount(), 1);
  EXPECT_EQ(TempFolder::read(data + "data1.db"), group2);
}

}  // namespace
