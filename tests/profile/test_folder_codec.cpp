// The profile engine through a folder's codec: files land on disk in the codec's form under its names,
// read back as written, are sealed for their target even as temporary files (no content ever reaches
// the disk in the engine's form), are written again under their new name when renamed, are counted by
// the engine's names, and take the place of a file in the engine's own form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "profile/file_operations.h"
#include "profile/file_transaction.h"
#include "profile/folder_codec.h"
#include "profile/profile.h"
#include "temp_folder.h"

namespace {

// "data<N>.db" kept as "data<N>.box": the content reversed behind a header naming the disk file, so
// that a file under another name does not open.
class BoxCodec : public profile::FolderCodec {
 public:
  Text diskNameOf(std::string_view name) const override {
    return name.starts_with("data") && name.ends_with(".db") ? Text(name.substr(0, name.size() - 3)) + ".box" : Text();
  }
  Text nameOf(std::string_view diskName) const override {
    return diskName.starts_with("data") && diskName.ends_with(".box")
               ? Text(diskName.substr(0, diskName.size() - 4)) + ".db"
               : Text();
  }
  Outcome open(std::string_view diskName, std::string_view bytes, std::string& plain) const override {
    const std::string header = "BOX " + std::string(diskName) + "\n";
    if (!bytes.starts_with(header)) {
      return Outcome::failure(EBADMSG, "open " + std::string(diskName) + " (damaged or altered)");
    }
    plain.assign(bytes.rbegin(), bytes.rend() - static_cast<long>(header.size()));
    return Outcome::success();
  }
  Outcome seal(std::string_view diskName, std::string_view plain, std::string& bytes) const override {
    bytes = "BOX " + std::string(diskName) + "\n" + std::string(plain.rbegin(), plain.rend());
    return Outcome::success();
  }
};

const std::string secret = "plain-value";

// Fails the test when any file of the folder holds `secret` as the engine wrote it.
std::string watchedFolder;
int checkNoPlainFile(const char*) {
  for (const auto& entry : std::filesystem::directory_iterator(watchedFolder)) {
    EXPECT_EQ(TempFolder::read(entry.path().string()).find(secret), std::string::npos) << entry.path();
  }
  return 0;
}

class FolderCodecTest : public ::testing::Test {
 protected:
  FolderCodecTest() { profile::setFolderCodec(dir, std::make_shared<BoxCodec>()); }
  ~FolderCodecTest() override {
    platform::setFileOperationHook(nullptr);
    profile::setFolderCodec(dir, nullptr);
  }

  TempFolder temp;
  const std::string dir = temp.path() + "/";
};

TEST_F(FolderCodecTest, FilesLieOnDiskInTheCodecsFormAndReadBack) {
  ASSERT_TRUE(profile::writeValue(dir + "data1.db", "s", "k", secret));
  EXPECT_FALSE(std::filesystem::exists(dir + "data1.db"));
  EXPECT_EQ(TempFolder::read(dir + "data1.box").rfind("BOX data1.box\n", 0), 0U);
  EXPECT_TRUE(profile::exists(dir + "data1.db"));
  profile::forgetParsedProfiles();
  EXPECT_EQ(profile::readValue(dir + "data1.db", "s", "k"), secret);
  // Other files are left in the engine's form.
  ASSERT_TRUE(profile::writeValue(dir + "other.ini", "s", "k", "v"));
  EXPECT_TRUE(std::filesystem::exists(dir + "other.ini"));
}

TEST_F(FolderCodecTest, NoTemporaryFileOrJournalHoldsTheContent) {
  watchedFolder = temp.path();
  platform::setFileOperationHook(checkNoPlainFile);
  profile::FileTransaction transaction(dir);
  ASSERT_TRUE(profile::writeValue(dir + "data1.db", "s", "k", secret));
  ASSERT_TRUE(profile::writeValue(dir + "data2.db", "s", "k", secret));
  ASSERT_TRUE(profile::writeValue(dir + "data3.db", "s", "k", secret));
  ASSERT_TRUE(transaction.commit());
  platform::setFileOperationHook(nullptr);
  profile::forgetParsedProfiles();
  EXPECT_EQ(profile::readValue(dir + "data3.db", "s", "k"), secret);
}

TEST_F(FolderCodecTest, ARenamedFileIsWrittenAgainUnderItsNewName) {
  ASSERT_TRUE(profile::writeValue(dir + "data3.db", "s", "k", "three"));
  {
    profile::FileTransaction transaction(dir);
    ASSERT_TRUE(profile::renameNoReplace(dir + "data3.db", dir + "data2.db"));
    ASSERT_TRUE(transaction.commit());
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "data3.box"));
  EXPECT_EQ(TempFolder::read(dir + "data2.box").rfind("BOX data2.box\n", 0), 0U);
  // Outside a transaction as well.
  ASSERT_TRUE(profile::renameNoReplace(dir + "data2.db", dir + "data1.db"));
  EXPECT_EQ(TempFolder::read(dir + "data1.box").rfind("BOX data1.box\n", 0), 0U);
  profile::forgetParsedProfiles();
  EXPECT_EQ(profile::readValue(dir + "data1.db", "s", "k"), "three");
}

TEST_F(FolderCodecTest, AFileUnderAnotherNameDoesNotOpen) {
  ASSERT_TRUE(profile::writeValue(dir + "data1.db", "s", "k", "one"));
  std::filesystem::rename(dir + "data1.box", dir + "data2.box");
  profile::ProfileReading reading;
  const Outcome read = profile::readProfile(dir + "data2.db", reading);
  EXPECT_EQ(read.error, EBADMSG);
  EXPECT_NE(read.what.find(dir + "data2.box"), std::string::npos) << read.what;
}

TEST_F(FolderCodecTest, FilesAreCountedByTheEnginesNames) {
  ASSERT_TRUE(profile::writeValue(dir + "data1.db", "s", "k", "one"));
  ASSERT_TRUE(profile::writeValue(dir + "data2.db", "s", "k", "two"));
  TempFolder::write(dir + "data7.db", "[s]\r\n");  // in the engine's own form: not one of the folder's
  int count = 0;
  ASSERT_TRUE(profile::countFiles(dir, [](std::string_view n) { return n.ends_with(".db"); }, count));
  EXPECT_EQ(count, 2);
}

TEST_F(FolderCodecTest, AFileWrittenInTheCodecsFormTakesThePlaceOfOneInTheEnginesForm) {
  profile::setFolderCodec(dir, nullptr);
  ASSERT_TRUE(profile::writeValue(dir + "data1.db", "s", "k", "one"));
  ASSERT_TRUE(profile::writeValue(dir + "data2.db", "s", "k", "two"));
  profile::FileTransaction transaction(dir);
  ASSERT_TRUE(profile::rewriteInTransaction(dir + "data1.db"));
  ASSERT_TRUE(profile::rewriteInTransaction(dir + "data2.db"));
  ASSERT_TRUE(profile::writeRawFile(dir + "marker", "raw bytes"));
  profile::setFolderCodec(dir, std::make_shared<BoxCodec>());
  ASSERT_TRUE(transaction.commit());
  EXPECT_FALSE(std::filesystem::exists(dir + "data1.db"));
  EXPECT_FALSE(std::filesystem::exists(dir + "data2.db"));
  EXPECT_EQ(TempFolder::read(dir + "marker"), "raw bytes");
  profile::forgetParsedProfiles();
  EXPECT_EQ(profile::readValue(dir + "data2.db", "s", "k"), "two");
}

}  // namespace
