// The files of an export and an import: an import file read whole within its bound, or refused
// naming it; an export file written whole and readable by its owner only, or not at all, and never
// inside the data folder, however the path spells it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "exchange/exchange_files.h"
#include "failing_operations.h"
#include "temp_folder.h"

namespace {

// A successful read replaces what the string held instead of adding to it. Each refusal names the
// path as given and leaves the string empty: a missing file gives ENOENT, a folder EISDIR, a file
// one byte past maxImportFileBytes EFBIG, and /dev/null EINVAL.
TEST(ImportFile, IsReadWholeOrRefusedNamingIt) {
  TempFolder folder;
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, "Title\nx\n");
  std::string bytes = "left over";
  ASSERT_TRUE(exchange::readImportFile(file, bytes));
  EXPECT_EQ(bytes, "Title\nx\n");

  const std::string large = folder.file("large.xml");
  TempFolder::write(large, "");
  std::filesystem::resize_file(large, exchange::maxImportFileBytes + 1);  // sparse: no disk taken
  const struct {
    std::string path;
    int error;
  } refused[] = {
      {folder.file("none.csv"), ENOENT},
      {folder.path(), EISDIR},
      {large, EFBIG},
      {"/dev/null", EINVAL},
  };
  for (const auto& c : refused) {
    bytes = "left over";
    const Outcome outcome = exchange::readImportFile(c.path, bytes);
    EXPECT_EQ(outcome.error, c.error) << c.path;
    EXPECT_EQ(outcome.what, c.path);
    EXPECT_TRUE(bytes.empty()) << c.path;
  }
}

// The old file was 0644 yet the new one is 0600, so the write sets the mode and does not take it
// from the file it replaces. Next the write, the sync and the rename each fail in turn with
// ENOSPC, and every time the file keeps the last content that was written whole.
TEST(ExportFile, IsWrittenWholeAndReadableByItsOwnerOnly) {
  TempFolder folder;
  const std::string path = folder.file("out.xml");
  TempFolder::write(path, "old content");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(exchange::writeExportFile(path, "new content", folder.file("data")));
  EXPECT_EQ(TempFolder::read(path), "new content");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);

  for (const char* operation : {"write", "sync", "rename"}) {
    FailingOperations failing(ENOSPC, operation);
    const Outcome outcome = exchange::writeExportFile(path, "newer content", folder.file("data"));
    EXPECT_EQ(outcome.error, ENOSPC) << operation;
    EXPECT_EQ(TempFolder::read(path), "new content") << operation;
  }
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// These paths reach the data folder through a symlinked folder, "..", "//." and a link to a group
// file, so the answer follows where a path resolves, not how it is spelled. "data2" shares the
// prefix "data" yet lies outside, and out-again leads back out of the folder.
TEST(ExportFile, IsRefusedInsideTheDataFolderHoweverThePathSpellsIt) {
  TempFolder folder;
  const std::string data = folder.file("data");
  std::filesystem::create_directories(data + "/inner");
  std::filesystem::create_directory(folder.file("data2"));
  std::filesystem::create_directory_symlink(data, folder.file("into-data"));
  std::filesystem::create_directory_symlink(folder.path(), data + "/out-again");
  TempFolder::write(data + "/data1.db", "[info]\r\nname=g\r\n");
  std::filesystem::create_symlink(data + "/data1.db", folder.file("link-to-group"));
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {data + "/export.csv", true},
      {data + "/inner/export.xml", true},
      {data + "/data1.db", true},
      {data + "//./export.csv", true},
      {folder.file("into-data") + "/export.csv", true},
      {folder.file("data2") + "/../data/export.csv", true},
      {folder.file("link-to-group"), true},
      {data, true},
      {folder.file("data2") + "/export.csv", false},
      {folder.file("export.csv"), false},
      {data + "/out-again/export.csv", false},
      {data + "/missing-folder/export.csv", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(exchange::liesInDataFolder(c.path, data), c.inside);
    // Only the inside paths are written: each write is refused with EPERM and names the path after
    // "write ".
    if (c.inside) {
      const Outcome written = exchange::writeExportFile(c.path, "every password", data);
      EXPECT_EQ(written.error, EPERM);
      EXPECT_EQ(written.what, "write " + c.path);
    }
  }
  // After all the refusals, the group file that link-to-group points to still holds its bytes, and
  // no export file has appeared.
  EXPECT_EQ(TempFolder::read(data + "/data1.db"), "[info]\r\nname=g\r\n");
  EXPECT_FALSE(std::filesystem::exists(data + "/export.csv"));
  EXPECT_FALSE(std::filesystem::exists(data + "/inner/export.xml"));
}

}  // namespace
