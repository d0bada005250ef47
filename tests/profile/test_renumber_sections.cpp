// Renumbering the numbered sections of a file in one go, as the compaction of a group does: each
// renamed where it stands with every line it holds, the keys it lacks added empty, nothing written
// over, and the sections beyond the count, the other names and later duplicates treated as a rename
// one by one would treat them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "profile/file_transaction.h"
#include "profile/profile.h"
#include "temp_folder.h"

namespace {

// The keys every renamed section must hold, in this order. A moved section that lacks one gets it
// with an empty value after its last key, as "name=" after "id=4" shows; a section with no keys
// gets both, name first.
const std::vector<Text> keys = {"name", "id"};

// Sections whose names are whole numbers are taken in the order of their numbers, and the first
// `count` become 1 to `count`. Take "[5]" and "[2]" with count 2: "[2]" becomes "[1]" and "[5]"
// becomes "[2]", and each keeps its place in the file. The names "07" and "a" are not treated as
// numbers. `renamed` holds the new numbers of only the sections that moved.
TEST(RenumberSections, RenamesTheFirstSectionsWhereTheyStandAndAddsTheKeysTheyLack) {
  const struct {
    const char* what;
    std::string before;
    int count;
    std::string after;
    std::vector<int> renamed;
  } cases[] = {
      {"gaps closed",
       "[info]\r\nn=2\r\n[1]\r\nname=a\r\nid=1\r\n[3]\r\nname=c\r\nid=3\r\n",
       2,
       "[info]\r\nn=2\r\n[1]\r\nname=a\r\nid=1\r\n[2]\r\nname=c\r\nid=3\r\n",
       {2}},
      {"order of the numbers, not of the file",
       "[5]\r\nname=e\r\nid=5\r\n[2]\r\nname=b\r\nid=2\r\n",
       2,
       "[2]\r\nname=e\r\nid=5\r\n[1]\r\nname=b\r\nid=2\r\n",
       {1, 2}},
      {"keys added after the last key, blank lines and comments kept",
       "[4]\r\n;note\r\nid=4\r\n\r\n[6]\r\n",
       2,
       "[1]\r\n;note\r\nid=4\r\nname=\r\n\r\n[2]\r\nname=\r\nid=\r\n",
       {1, 2}},
      {"a section in its place gets no key", "[1]\r\n[3]\r\nid=3", 2, "[1]\r\n[2]\r\nid=3\r\nname=\r\n", {2}},
      {"beyond the count nothing moves",
       "[2]\r\nname=b\r\nid=2\r\n[4]\r\nname=d\r\nid=4\r\n",
       1,
       "[1]\r\nname=b\r\nid=2\r\n[4]\r\nname=d\r\nid=4\r\n",
       {1}},
      {"a count beyond the sections", "[7]\r\nname=g\r\nid=7\r\n", 1000, "[1]\r\nname=g\r\nid=7\r\n", {1}},
      {"other names stay",
       "[07]\r\nx=1\r\n[a]\r\n[9]\r\nname=i\r\nid=9\r\n",
       3,
       "[07]\r\nx=1\r\n[a]\r\n[1]\r\nname=i\r\nid=9\r\n",
       {1}},
      {"a later duplicate goes",
       "[3]\r\nname=c\r\nid=3\r\n[1]\r\nname=a\r\nid=1\r\n[3]\r\nname=dup\r\n",
       2,
       "[2]\r\nname=c\r\nid=3\r\n[1]\r\nname=a\r\nid=1\r\n",
       {2}},
      {"nothing to move", "[1]\r\nname=a\r\n", 1, "[1]\r\nname=a\r\n", {}},
      {"no count", "[2]\r\nname=b\r\n", 0, "[2]\r\nname=b\r\n", {}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string path = folder.file("data1.db");
    TempFolder::write(path, c.before);
    // It starts with a stray -1, so the expected lists, including the empty ones, prove that the
    // call replaces the vector's contents instead of adding to them.
    std::vector<int> renamed = {-1};
    EXPECT_TRUE(profile::renumberSections(path, c.count, keys, &renamed)) << c.what;
    EXPECT_EQ(TempFolder::read(path), c.after) << c.what;
    EXPECT_EQ(renamed, c.renamed) << c.what;
  }
}

TEST(RenumberSections, WorksInTheTransactionsViewAndRefusesABadKey) {
  TempFolder folder;
  const std::string path = folder.file("data1.db");
  const std::string before = "[2]\r\nname=b\r\nid=2\r\n";
  TempFolder::write(path, before);
  {
    // Inside the open transaction the rename is visible to readValue, but the bytes on disk do not
    // change.
    profile::FileTransaction transaction(folder.path());
    ASSERT_TRUE(profile::renumberSections(path, 1, keys));
    EXPECT_EQ(profile::readValue(path, "1", "name"), "b");
    EXPECT_EQ(TempFolder::read(path), before) << "not before the commit";
  }
  // The transaction was destroyed without a commit, so the pending rename is dropped.
  EXPECT_EQ(TempFolder::read(path), before) << "the transaction was thrown away";

  // A key holding '=' could not be written as a key line. The call fails with EINVAL and leaves
  // the file's bytes as they were.
  const Outcome badKey = profile::renumberSections(path, 1, {"bad=key"});
  EXPECT_EQ(badKey.error, EINVAL);
  EXPECT_EQ(TempFolder::read(path), before);

  // A missing file counts as success with nothing to renumber, and the call does not create it.
  EXPECT_TRUE(profile::renumberSections(folder.file("absent.db"), 3, keys));
  EXPECT_FALSE(std::filesystem::exists(folder.file("absent.db")));
}

}  // namespace
