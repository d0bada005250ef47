// The data folder's side of an export: every record read out through one snapshot, or nothing, and
// the file named, when a group file cannot be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "../store/store_fixture.h"
#include "awkward_records.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "exchange/keepass_xml_reader.h"
#include "exchange/store_exchange.h"
#include "folder_records.h"
#include "profile/profile.h"
#include "store/account_commands.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroup;
using exchange::ExchangeGroups;

class StoreExchange : public StoreFixture {
 protected:
  // Every test in this fixture runs with this master password set on the fixture's vault.
  StoreExchange() { vault.setPassword(gb("主密码")); }

  // Each group is added before its records, which go to store.groupCount(), the number of the
  // group just added. Groups are numbered from 1, as groupFile(1) below is the first group.
  void lay(const ExchangeGroups& groups) {
    for (const ExchangeGroup& group : groups) {
      ASSERT_TRUE(store::addGroup(store, group.name));
      for (const AccountRecord& record : group.records) {
        ASSERT_TRUE(store::addAccount(store, store.groupCount(), record));
      }
    }
  }
};

// The empty group, added last, is exported in its place with no records and counts among the 5
// groups. The last check shows that exporting leaves the folder's records as they were.
TEST_F(StoreExchange, ExportsEveryGroupAndRecordInOrder) {
  const ExchangeGroups groups = awkward::groupsOf(40, 4);
  lay(groups);
  ASSERT_TRUE(store::addGroup(store, "empty"));
  ExchangeGroups expected = groups;
  expected.push_back({"empty", {}});

  exchange::ExportedFolder csv;
  ASSERT_TRUE(exchange::exportFolder(store, exchange::Format::Csv, csv));
  EXPECT_EQ(csv.bytes, exchange::csvOf(expected));
  EXPECT_EQ(csv.groups, 5);
  EXPECT_EQ(csv.records, 40);
  exchange::ExportedFolder xml;
  ASSERT_TRUE(exchange::exportFolder(store, exchange::Format::KeePassXml, xml));
  EXPECT_EQ(exchange::readKeePassXml(xml.bytes).groups, expected);
  EXPECT_EQ(recordsOfFolder(store), expected);
}

// With section "2" deleted, the read passes over it, so "three" follows "one". records is 2, the
// count of records read, not the 3 the file states.
TEST_F(StoreExchange, TheExportPassesOverTheGapsOfADamagedFile) {
  lay({{"g", {{"one", "", "", "", ""}, {"two", "", "", "", ""}, {"three", "", "", "", ""}}}});
  ASSERT_TRUE(profile::deleteSection(groupFile(1), "2"));  // the count still says 3
  exchange::ExportedFolder exported;
  ASSERT_TRUE(exchange::exportFolder(store, exchange::Format::Csv, exported));
  const ExchangeGroups read = exchange::readCsv(exported.bytes).groups;
  ASSERT_EQ(read.size(), 1U);
  ASSERT_EQ(read[0].records.size(), 2U);
  EXPECT_EQ(read[0].records[1].name, "three");
  EXPECT_EQ(exported.records, 2);
}

// The second group's file fails with EISDIR in both formats, and the export gives no bytes at all,
// not even the first group alone.
TEST_F(StoreExchange, AGroupFileThatCannotBeReadFailsTheExportNamingIt) {
  lay({{"Mail", {{"one", "", "", "", ""}}}, {"Bank", {{"two", "", "", "", ""}}}});
  // A group file that is a link to a folder exists, counts as a group, and cannot be read.
  std::filesystem::create_directory(data + "elsewhere");
  std::filesystem::remove(groupFile(2));
  std::filesystem::create_directory_symlink(data + "elsewhere", groupFile(2));
  for (const exchange::Format format : {exchange::Format::Csv, exchange::Format::KeePassXml}) {
    exchange::ExportedFolder exported;
    const Outcome outcome = exchange::exportFolder(store, format, exported);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.error, EISDIR);
    EXPECT_EQ(outcome.what, groupFile(2));
    EXPECT_TRUE(exported.bytes.empty());
  }
}

}  // namespace
