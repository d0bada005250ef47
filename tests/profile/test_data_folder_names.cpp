// The names of the program's files, as other programs and earlier copies of this one find them on
// disk: the data folder and the layout file in the program's folder, the verifier, the groups and the
// lock in the data folder, and the hidden names that recovery throws away.
#include "profile/data_folder_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DataFolderNames, EveryPathIsSpeltAsOnDisk) {
  const struct {
    Text path;
    const char* expected;
  } cases[] = {
      {profile::dataDirectoryOf("/opt/q"), "/opt/q/data/"},
      {profile::verifierPathOf("/opt/q"), "/opt/q/data/bsFsSs.EDU"},
      {profile::layoutPathOf("/opt/q"), "/opt/q/config.ini"},
      {profile::verifierPathIn("/d/"), "/d/bsFsSs.EDU"},
      {profile::lockPathIn("/d/"), "/d/quorvel.lock"},
      {profile::groupPathIn("/d/", 12), "/d/data12.db"},
      {Text(profile::journalFileName), ".quorvel-journal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.path, c.expected);
  }
}

TEST(DataFolderNames, GroupsAndLeftoversAreKnownByTheirNames) {
  for (const char* group : {"data1.db", "data.db", "database.db", "data12x.db"}) {
    EXPECT_TRUE(profile::isGroupFileName(group)) << group;
  }
  for (const char* other : {"Data3.db", "xdata4.db", "data5.dbx", "data6.db.tmp", "bsFsSs.EDU", "quorvel.lock"}) {
    EXPECT_FALSE(profile::isGroupFileName(other)) << other;
  }
  const platform::TemporaryNames& temporary = profile::temporaryFileNames;
  const std::string made = platform::temporaryPathIn("/d", temporary);
  EXPECT_EQ(made.rfind("/d/.quorvel-", 0), 0U) << made;
  EXPECT_TRUE(temporary.matches(std::string(platform::nameOf(made)))) << made;
  EXPECT_TRUE(temporary.matches(".quorvel-1-1.tmp"));
  for (const char* other : {".quorvel-journal", ".quorvel-.tmp", "quorvel-1.tmp", "data1.db"}) {
    EXPECT_FALSE(temporary.matches(other)) << other;
  }
}

}  // namespace
