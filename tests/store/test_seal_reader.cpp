// A reader written in another language from README's description alone (tests/store/sealed_reader.py,
// Python with PyNaCl) reads what the program seals: the description is exact. It runs on a key file
// at the program's least cost and on sealed group and verifier files, and refuses as the program does
// a wrong password, a damaged key file, and a sealed file altered or renamed; and it opens a whole
// folder the program sealed into the very files, and records, the program had before. Skipped, saying why,
// where the system's Python has no PyNaCl (scripts/install-deps.sh installs python3-nacl).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <filesystem>
#include <map>
#include <vector>

#include "committed_writes.h"
#include "seal_fixture.h"
#include "store/data_folder.h"
#include "store/file_seal.h"
#include "store/seal_commands.h"
#include "store/seal_key_file.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

using namespace store;

namespace {

// A sealed folder the program made, at its least cost, under a password in the program's code page.
class SealedReader : public ::testing::Test {
 protected:
  TempFolder folder;
  const Text password = "\xd6\xf7\xc3\xdc\xc2\xeb pw";
  const std::string group = "[data]\r\nn=1\r\n[\xb7\xd6\xd7\xe9\x31]\r\nname=\xd2\xf8\xd0\xd0\r\n";
  const std::string verifier = "[verify]\r\nv=0123\r\n";

  static void SetUpTestSuite() {
    const std::string probe = std::string(QUORVEL_PYTHON3) + " -c 'import nacl.bindings, nacl.pwhash' 2>/dev/null";
    pythonHasNacl = std::system(probe.c_str()) == 0;
  }

  void SetUp() override {
    if (!pythonHasNacl) {
      GTEST_SKIP() << "the system's python3 (" << QUORVEL_PYTHON3
                   << ") has no PyNaCl: install python3-nacl (scripts/install-deps.sh does) to run the sealed reader";
    }
    SecretKey dataKey;
    FolderIdentity identity;
    std::string keyFile;
    ASSERT_TRUE(createKeyFile(password, minimumSealCost, dataKey, identity, keyFile));
    TempFolder::write(folder.file("quorvel.key"), keyFile);
    std::string sealed;
    ASSERT_TRUE(sealBytes(dataKey, identity, "data1.qvs", group, sealed));
    TempFolder::write(folder.file("data1.qvs"), sealed);
    ASSERT_TRUE(sealBytes(dataKey, identity, "bsFsSs.qvs", verifier, sealed));
    TempFolder::write(folder.file("bsFsSs.qvs"), sealed);
  }

  struct Read {
    int status = -1;
    std::string output;
  };

  // The reader's exit status and output on the sealed file `name`, with `typed` on its standard input.
  Read readWithReader(const std::string& name, const std::string& typed) {
    TempFolder::write(folder.file("typed"), typed + "\n");
    const std::string command = std::string(QUORVEL_PYTHON3) + " " + QUORVEL_SEALED_READER + " " + folder.path() + " " +
                                name + " < " + folder.file("typed") + " > " + folder.file("read") + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::read(folder.file("read"))};
  }

  static bool pythonHasNacl;
};

bool SealedReader::pythonHasNacl = false;

TEST_F(SealedReader, ReadsWhatTheProgramSealed) {
  Read read = readWithReader("data1.qvs", password);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.output, group);
  read = readWithReader("bsFsSs.qvs", password);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.output, verifier);
}

TEST_F(SealedReader, RefusesWhatTheProgramRefuses) {
  // Its exit statuses: 2 a wrong password, 3 a damaged key file, 4 a damaged or altered sealed file.
  EXPECT_EQ(readWithReader("data1.qvs", "pw").status, 2);

  const std::string keyFile = TempFolder::read(folder.file("quorvel.key"));
  std::string damagedKey = keyFile;
  damagedKey[30] ^= 1;  // the salt
  TempFolder::write(folder.file("quorvel.key"), damagedKey);
  EXPECT_EQ(readWithReader("data1.qvs", password).status, 3);
  TempFolder::write(folder.file("quorvel.key"), keyFile);

  std::string altered = TempFolder::read(folder.file("data1.qvs"));
  TempFolder::write(folder.file("data2.qvs"), altered);
  EXPECT_EQ(readWithReader("data2.qvs", password).status, 4);
  altered[40] ^= 1;
  TempFolder::write(folder.file("data1.qvs"), altered);
  EXPECT_EQ(readWithReader("data1.qvs", password).status, 4);
}

// Every file of `folder` but the lock, with its bytes.
std::map<std::string, std::string> filesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "quorvel.lock") {
      files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
    }
  }
  return files;
}

// Every group's name and every record's five fields under `password`.
std::vector<std::string> recordsIn(const std::string& data, const Text& password) {
  PasswordVault vault(data + "bsFsSs.EDU");
  vault.setPassword(password);
  AccountStore accounts(data, vault);
  return recordLinesOf(accounts);
}

TEST_F(SealedReader, OpensAWholeFolderTheProgramSealedIntoItsOldFiles) {
  const std::string data = folder.path() + "/whole/";
  std::vector<std::string> records;
  std::map<std::string, std::string> before;
  {
    store::DataFolder session(data);
    session.setSealCosts(minimumSealCost, minimumSealCost);
    ASSERT_TRUE(session.open(store::FolderAccess::Write));
    ASSERT_TRUE(session.setFirstPassword(password));
    committed(session.store(), [&] {
      for (const char* group : {"home", "\xb9\xa4\xd7\xf7", "bank"}) {
        session.store().addGroup(group);
        for (const char* name : {"one", "\xd2\xf8\xd0\xd0", "three"}) {
          session.store().addAccount(std::string(name) + group, "id", "pw-" + std::string(name), "e@x",
                                     "info\r\nline");
        }
      }
    });
    records = recordsIn(data, password);
    before = filesOf(data);
    ASSERT_TRUE(store::sealFolder(session, password));
  }
  const std::string output = folder.path() + "/opened";
  std::filesystem::create_directory(output);
  TempFolder::write(folder.file("typed"), password + "\n");
  const std::string command = std::string(QUORVEL_PYTHON3) + " " + QUORVEL_SEALED_READER + " " + data + " --all " +
                              output + " < " + folder.file("typed") + " 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(filesOf(output), before);
  EXPECT_EQ(recordsIn(output + "/", password), records);
}

}  // namespace
