// The round trip through the real KeePassXC (Debian's keepassxc-cli), run as a user's script runs it:
// 1,000 records in 10 groups made of every awkward text are exported by the built quorvel-cli with
// the master password piped in, turned into a KeePassXC database by keepassxc-cli import, exported
// again by keepassxc-cli as XML and as CSV, and each export imported into an empty data folder.
// Every record comes back byte for byte; KeePassXC's CSV export writes no custom fields, so the
// e-mail address, kept by the XML leg, is the one field the CSV leg cannot carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "folder_snapshot.h"

namespace {

using exchange::ExchangeGroups;

class KeePassXcRoundTrip : public CliFixture {
 protected:
  // Runs `script` with /bin/sh in the temporary folder, PW and CLI set; its error output is kept in
  // a log shown when it fails.
  ::testing::AssertionResult sh(const std::string& script) {
    const std::string log = folder.file("sh.log");
    const std::string command =
        "cd '" + folder.path() + "' && CLI='" QUORVEL_CLI_PATH "' PW='" + master + "' sh -c '" + script + "' 2>" + log;
    const int status = std::system(command.c_str());
    if (status == 0) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << script << "\nfailed with " << status << ":\n" << TempFolder::read(log);
  }

  // A data folder at `path` that holds nothing yet but the verifier of the master password.
  void emptyFolderWithMaster(const std::string& path) {
    std::filesystem::create_directories(path);
    PasswordVault verifier(path + "/bsFsSs.EDU");
    verifier.setPassword(awkward::gb(master));
    ASSERT_TRUE(verifier.writeVerifier());
  }

  ExchangeGroups contentsOf(const std::string& path) {
    PasswordVault reader(path + "/bsFsSs.EDU");
    reader.setPassword(awkward::gb(master));
    AccountStore readerStore(path + "/", reader);
    return recordsOfFolder(readerStore);
  }

  const std::string master = "主密码 pw";
};

TEST_F(KeePassXcRoundTrip, EveryRecordComesBackByteForByte) {
  ASSERT_TRUE(
      sh("command -v keepassxc-cli >/dev/null || { echo keepassxc-cli is missing: run "
         "scripts/install-deps.sh; exit 1; }"));
  const ExchangeGroups original = awkward::groupsOf(1000, 10);
  lay(original, master);

  // What a user's script does: the master password piped in, the export on standard output.
  ASSERT_TRUE(sh("echo \"$PW\" | \"$CLI\" --data . export --format xml > out.xml"));
  ASSERT_TRUE(sh("printf \"kp\\nkp\\n\" | keepassxc-cli import -q -p -t 100 out.xml db.kdbx"));
  ASSERT_TRUE(sh("echo kp | keepassxc-cli export -q -f xml db.kdbx > back.xml"));
  ASSERT_TRUE(sh("echo kp | keepassxc-cli export -q -f csv db.kdbx > back.csv"));

  emptyFolderWithMaster(folder.file("from-xml/data"));
  ASSERT_TRUE(sh("echo \"$PW\" | \"$CLI\" --data from-xml import --format xml back.xml > xml.txt"));
  EXPECT_TRUE(
      TempFolder::read(folder.file("xml.txt")).starts_with("Imported 1000 records into 10 groups (10 created).\n"))
      << TempFolder::read(folder.file("xml.txt"));
  const ExchangeGroups fromXml = contentsOf(folder.file("from-xml/data"));
  EXPECT_TRUE(fromXml == original);
  // Written the same way under the same password, the group files are the same bytes too.
  FolderSnapshot originalFiles = snapshotOf(data), xmlFiles = snapshotOf(folder.file("from-xml/data"));
  originalFiles.erase("quorvel.lock");
  xmlFiles.erase("quorvel.lock");
  EXPECT_TRUE(xmlFiles == originalFiles);

  emptyFolderWithMaster(folder.file("from-csv/data"));
  ASSERT_TRUE(sh("echo \"$PW\" | \"$CLI\" --data from-csv import --format csv back.csv > /dev/null"));
  ExchangeGroups withoutEmail = original;
  for (exchange::ExchangeGroup& group : withoutEmail) {
    for (AccountRecord& record : group.records) {
      record.email.clear();
    }
  }
  EXPECT_TRUE(contentsOf(folder.file("from-csv/data")) == withoutEmail);
}

}  // namespace
