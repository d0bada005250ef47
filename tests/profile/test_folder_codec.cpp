// The profile engine through a folder's codec: files land on disk in the codec's form under its names,
// read back as written, are sealed for their target even as temporary files (no content ever reaches
// the disk in the engine's form), are written again under their new name when renamed, are counted by
// the engine's names, and take the place of a file in the engine's own form. Many files read together
// (their opening on a second thread) give what reading each gives, fail as the first failing file
// does, and leave the engine usable whatever the codec throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
  // A codec that throws, instead of opening, the file stored as `throwsFor`.
  explicit BoxCodec(std::string throwsFor = "") : throwsFor_(std::move(throwsFor)) {}

  Text diskNameOf(std::string_view name) const override {
    return name.starts_with("data") && name.ends_with(".db") ? Text(name.substr(0, name.size() - 3)) + ".box" : Text();
  }
  Text nameOf(std::string_view diskName) const override {
    return diskName.starts_with("data") && diskName.ends_with(".box")
               ? Text(diskName.substr(0, diskName.size() - 4)) + ".db"
               : Text();
  }
  Outcome open(std::string_view diskName, std::string& bytes, std::string_view& plain) const override {
    if (diskName == throwsFor_) {
      throw std::runtime_error("no memory for " + throwsFor_);
    }
    const std::string header = "BOX " + std::string(diskName) + "\n";
    if (!bytes.starts_with(header)) {
      return Outcome::failure(EBADMSG, "open " + std::string(diskName) + " (damaged or altered)");
    }
    std::reverse(bytes.begin() + static_cast<long>(header.size()), bytes.end());
    plain = std::string_view(bytes).substr(header.size());
    return Outcome::success();
  }
  Outcome seal(std::string_view diskName, std::string_view plain, std::string& bytes) const override {
    bytes = "BOX " + std::string(diskName) + "\n" + std::string(plain.rbegin(), plain.rend());
    return Outcome::success();
  }

 private:
  std::string throwsFor_;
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

// ---- Many files read together ----

// data1.db … data8.db in the codec's form, data5.db missing, each holding its own value; other.ini
// beside them in the engine's form.
class ReadTogether : public FolderCodecTest {
 protected:
  ReadTogether() {
    for (int n = 1; n <= 8; ++n) {
      paths.push_back(dir + "data" + std::to_string(n) + ".db");
      if (n != 5) {
        EXPECT_TRUE(profile::writeValue(paths.back(), "s", "k", "value " + std::to_string(n)));
      }
    }
    paths.push_back(dir + "other.ini");
    EXPECT_TRUE(profile::writeValue(paths.back(), "s", "k", "other"));
    profile::forgetParsedProfiles();
  }

  // What readProfile() gives for each path: "missing", or the value of s/k.
  static std::vector<std::string> readOneByOne(const std::vector<std::string>& paths) {
    std::vector<std::string> seen;
    for (const std::string& path : paths) {
      profile::ProfileReading reading;
      EXPECT_TRUE(profile::readProfile(path, reading)) << path;
      seen.push_back(reading.exists() ? reading.value("s", "k") : "missing");
    }
    return seen;
  }
  static std::vector<std::string> readTogether(const std::vector<std::string>& paths) {
    std::vector<profile::ProfileReading> readings;
    EXPECT_TRUE(profile::readProfiles(paths, readings));
    EXPECT_EQ(readings.size(), paths.size());
    std::vector<std::string> seen;
    seen.reserve(readings.size());
    for (const profile::ProfileReading& reading : readings) {
      seen.push_back(reading.exists() ? reading.value("s", "k") : "missing");
    }
    return seen;
  }

  std::vector<std::string> paths;
};

TEST_F(ReadTogether, GivesWhatReadingEachGives) {
  const std::vector<std::string> expected = {"value 1", "value 2", "value 3", "value 4", "missing",
                                             "value 6", "value 7", "value 8", "other"};
  // From the disk, then from the parse cache.
  EXPECT_EQ(readTogether(paths), expected);
  EXPECT_EQ(readTogether(paths), expected);
  // A file changed since (racy: read again and compared), one gone, one come.
  ASSERT_TRUE(profile::writeValue(paths[1], "s", "k", "changed"));
  std::filesystem::remove(dir + "data3.box");
  ASSERT_TRUE(profile::writeValue(paths[4], "s", "k", "value 5"));
  const std::vector<std::string> changed = {"value 1", "changed", "missing", "value 4", "value 5",
                                            "value 6", "value 7", "value 8", "other"};
  EXPECT_EQ(readTogether(paths), changed);
  profile::forgetParsedProfiles();
  EXPECT_EQ(readTogether(paths), changed);
  EXPECT_EQ(readOneByOne(paths), changed);
  EXPECT_TRUE(readTogether({}).empty());
}

TEST_F(ReadTogether, FailsAsTheFirstFileThatFailsToBeRead) {
  const auto damage = [&](int n) { TempFolder::write(dir + "data" + std::to_string(n) + ".box", "BOX elsewhere\n"); };
  const struct {
    const char* name;
    std::vector<int> damaged;
    bool otherIsAFolder;
    std::size_t failing;  // the index in paths of the file the failure is that of
  } cases[] = {
      {"the third damaged", {3}, false, 2},
      {"the third and the sixth damaged", {3, 6}, false, 2},
      {"the first damaged", {1, 2, 3, 4, 6, 7, 8}, false, 0},
      {"the last damaged", {8}, false, 7},
      {"a folder in place of a file in the engine's form, after a damaged one", {7}, true, 6},
      {"a folder in place of a file in the engine's form", {}, true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder copy;
    const std::string saved = copy.path() + "/data";
    std::filesystem::copy(temp.path(), saved, std::filesystem::copy_options::recursive);
    for (const int n : c.damaged) {
      damage(n);
    }
    if (c.otherIsAFolder) {
      std::filesystem::remove(dir + "other.ini");
      std::filesystem::create_directory(dir + "other.ini");
    }
    profile::forgetParsedProfiles();
    profile::ProfileReading alone;
    const Outcome expected = profile::readProfile(paths[c.failing], alone);
    ASSERT_FALSE(expected);
    for (bool cached : {false, true}) {
      if (!cached) {
        profile::forgetParsedProfiles();
      }
      std::vector<profile::ProfileReading> readings(2);
      const Outcome read = profile::readProfiles(paths, readings);
      EXPECT_EQ(read.error, expected.error);
      EXPECT_EQ(read.what, expected.what);
      EXPECT_TRUE(readings.empty());
    }
    std::filesystem::remove_all(temp.path());
    std::filesystem::copy(saved, temp.path(), std::filesystem::copy_options::recursive);
  }
  // A path that names no file at all fails after the files before it are read.
  std::vector<std::string> withEmpty = paths;
  withEmpty.insert(withEmpty.begin() + 2, "");
  std::vector<profile::ProfileReading> readings;
  const Outcome read = profile::readProfiles(withEmpty, readings);
  EXPECT_EQ(read.error, ENOENT);
  EXPECT_EQ(read.what, "read ");
  damage(1);
  profile::forgetParsedProfiles();
  EXPECT_EQ(profile::readProfiles(withEmpty, readings).error, EBADMSG);
}

TEST_F(ReadTogether, SeesTheOpenTransactionsChanges) {
  profile::FileTransaction transaction(dir);
  ASSERT_TRUE(profile::writeValue(paths[2], "s", "k", "in the transaction"));
  ASSERT_TRUE(profile::writeValue(paths[4], "s", "k", "new in the transaction"));
  EXPECT_EQ(readTogether(paths),
            (std::vector<std::string>{"value 1", "value 2", "in the transaction", "value 4", "new in the transaction",
                                      "value 6", "value 7", "value 8", "other"}));
}

TEST_F(ReadTogether, ACodecThatThrowsLeavesTheEngineUsable) {
  for (const char* throwing : {"data1.box", "data4.box", "data8.box"}) {
    SCOPED_TRACE(throwing);
    profile::setFolderCodec(dir, std::make_shared<BoxCodec>(throwing));
    std::vector<profile::ProfileReading> readings;
    EXPECT_THROW(static_cast<void>(profile::readProfiles(paths, readings)), std::runtime_error);
    profile::setFolderCodec(dir, std::make_shared<BoxCodec>());
    EXPECT_EQ(readTogether(paths)[7], "value 8");
    EXPECT_TRUE(profile::writeValue(paths[7], "s", "k", "value 8"));
  }
}

TEST_F(ReadTogether, ReadsBesideWritesOnAnotherThread) {
  std::thread writer([&] {
    for (int round = 0; round < 40; ++round) {
      const std::string& path = paths[static_cast<std::size_t>(round % 8)];
      EXPECT_TRUE(profile::writeValue(path, "s", "k", "round " + std::to_string(round)));
    }
  });
  for (int round = 0; round < 40; ++round) {
    profile::forgetParsedProfiles();
    for (const std::string& value : readTogether(paths)) {
      EXPECT_TRUE(value.starts_with("value ") || value.starts_with("round ") || value == "missing" || value == "other")
          << value;
    }
  }
  writer.join();
  EXPECT_EQ(readTogether(paths), readOneByOne(paths));
}

}  // namespace
