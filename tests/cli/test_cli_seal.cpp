// quorvel-cli seal and unseal: the folder sealed under the master password the session asked for,
// read as before, its damaged key file told as such, given back its old bytes, and the folder line
// of --help telling which form it is in. These run at the program's own (tuned) cost.
#include <filesystem>
#include <map>

#include "cli_fixture.h"

namespace {

using CliSeal = SampleFolder;

std::map<std::string, std::string> filesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "quorvel.lock") {
      files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
    }
  }
  return files;
}

TEST_F(CliSeal, SealsReadsAndUnsealsUnderTheMasterPassword) {
  const auto before = filesOf(data);
  EXPECT_NE(run({"--help"}).out.find("Data folder: " + data + " (not sealed)\n"), std::string::npos);
  const Run sealed = run({"seal"}, withMaster());
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  EXPECT_TRUE(std::filesystem::exists(data + "/quorvel.key"));
  EXPECT_FALSE(std::filesystem::exists(data + "/data1.db"));
  EXPECT_NE(run({"--help"}).out.find("Data folder: " + data + " (sealed)\n"), std::string::npos);
  EXPECT_EQ(run({"seal"}, withMaster()).err, "quorvel-cli: the data folder " + data + " is sealed already\n");

  EXPECT_EQ(run({"ls", "Bank"}, withMaster()).out, "ICBC\t6222\n");
  EXPECT_EQ(run({"ls", "Bank"}, "wrong\n").err, "quorvel-cli: wrong master password\n");

  const Run unsealed = run({"unseal"}, withMaster());
  ASSERT_EQ(unsealed.status, 0) << unsealed.err;
  EXPECT_EQ(filesOf(data), before);
  EXPECT_EQ(run({"unseal"}, withMaster()).err, "quorvel-cli: the data folder " + data + " is not sealed\n");
}

TEST_F(CliSeal, ADamagedKeyFileIsToldAsSuchNeverAsAWrongPassword) {
  ASSERT_EQ(run({"seal"}, withMaster()).status, 0);
  std::string key = TempFolder::read(data + "/quorvel.key");
  key[100] ^= 1;
  TempFolder::write(data + "/quorvel.key", key);
  const Run r = run({"ls", "Bank"}, withMaster());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("quorvel.key"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("wrong master password"), std::string::npos) << r.err;
}

TEST_F(CliSeal, SealingRefusesAFolderWithoutAMasterPassword) {
  std::filesystem::remove_all(data);
  lay(sample, "", true);
  const Run r = run({"seal"}, "\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("needs a master password"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(data + "/quorvel.key"));
  EXPECT_TRUE(std::filesystem::exists(data + "/data1.db"));
}

}  // namespace
