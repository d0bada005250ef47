// Where the program keeps its files: everything beside the executable.
#include "app/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, EverythingLivesBesideTheExecutable) {
  EXPECT_EQ(app::dataDirectoryOf("/opt/q"), "/opt/q/data/");
  EXPECT_EQ(app::verifierPathOf("/opt/q"), "/opt/q/data/bsFsSs.EDU");
  EXPECT_EQ(app::layoutPathOf("/opt/q"), "/opt/q/config.ini");
}

}  // namespace
