// quorvel-cli's commands on a data folder: listing, showing, searching, adding, exporting and
// importing, the master password read from standard input, and the lock that keeps writers off a
// folder the program holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "exchange/csv_writer.h"
#include "exchange/keepass_xml_reader.h"
#include "folder_snapshot.h"
#include "platform/instance_lock.h"
#include "profile/data_folder_names.h"
#include "store/password_generator.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

const std::string master = "主 密码";

const ExchangeGroups sample{
    {gb("邮箱"),
     {{gb("网易"), "alice", "pw1", "alice@163.com", gb("第一行\r\n第二行")}, {"Gmail", "bob", "pw2", "", ""}}},
    {"Bank", {{"ICBC", "6222", gb("密"), "", "PIN in the drawer"}}},
};

class CliCommands : public CliFixture {
 protected:
  CliCommands() { lay(sample, master); }
  // Standard input carrying the master password as its first line.
  static std::string withMaster(const std::string& more = "") { return master + "\n" + more; }
};

TEST_F(CliCommands, ListsGroupsAndTheRecordsOfAGroup) {
  EXPECT_EQ(run({"ls"}, withMaster()).out, "邮箱\nBank\n");
  const Run records = run({"ls", "邮箱"}, withMaster());
  EXPECT_EQ(records.status, 0);
  EXPECT_EQ(records.out, "网易\talice\nGmail\tbob\n");
  const Run missing = run({"ls", "Nope"}, withMaster());
  EXPECT_EQ(missing.status, cli::exitFailure);
  EXPECT_EQ(missing.err, "quorvel-cli: no group named Nope\n");
}

TEST_F(CliCommands, TheMasterPasswordIsTheFirstLineOfInput) {
  const struct {
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {withMaster(), 0, ""},
      {master + "\r\n", 0, ""},
      {"wrong\n" + master + "\n", 1, "quorvel-cli: wrong master password\n"},
      {"", 1, "quorvel-cli: the data folder has a master password and none was given\n"},
  };
  for (const auto& c : cases) {
    const Run r = run({"ls", "Bank"}, c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    EXPECT_EQ(r.out, c.status == 0 ? "ICBC\t6222\n" : "") << c.input;
  }
}

TEST_F(CliCommands, AFolderWithoutPasswordAsksForNone) {
  std::filesystem::remove_all(data);
  lay(sample);
  EXPECT_EQ(run({"ls", "Bank"}).out, "ICBC\t6222\n");
}

TEST_F(CliCommands, ShowsARecordWithItsPasswordOnlyWhenAsked) {
  const Run hidden = run({"show", "邮箱", "网易"}, withMaster());
  EXPECT_EQ(hidden.status, 0);
  EXPECT_EQ(hidden.out,
            "Group: 邮箱\nName: 网易\nId: alice\nPassword: PROTECTED\nEmail: alice@163.com\nNotes: 第一行\n第二行\n");
  const Run shown = run({"show", "Bank", "ICBC", "--show-password"}, withMaster());
  EXPECT_EQ(shown.out, "Group: Bank\nName: ICBC\nId: 6222\nPassword: 密\nEmail: \nNotes: PIN in the drawer\n");
  const Run missing = run({"show", "Bank", "Nope"}, withMaster());
  EXPECT_EQ(missing.status, cli::exitFailure);
  EXPECT_EQ(missing.err, "quorvel-cli: no record named Nope in group Bank\n");
}

TEST_F(CliCommands, SearchesNameIdEmailAndNotesOfEveryGroup) {
  const struct {
    std::string text;
    std::string out;
  } cases[] = {
      {"gmail", "邮箱\tGmail\tbob\n"},                  // the name, whatever the case
      {"6222", "Bank\tICBC\t6222\n"},                   // the id
      {"163.COM", "邮箱\t网易\talice\n"},               // the e-mail
      {"第二", "邮箱\t网易\talice\n"},                  // the notes
      {"ic", "邮箱\t网易\talice\nBank\tICBC\t6222\n"},  // several groups
  };
  for (const auto& c : cases) {
    const Run r = run({"search", c.text}, withMaster());
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(r.out, c.out) << c.text;
  }
  // Passwords are not searched.
  const Run none = run({"search", "pw1"}, withMaster());
  EXPECT_EQ(none.status, cli::exitFailure);
  EXPECT_EQ(none.out, "");
}

TEST_F(CliCommands, AddsARecordWithAPasswordReadLikeTheMasterPassword) {
  const Run added =
      run({"add", "Bank", "新卡", "--id", "9558", "--email", "me@x.cn", "--notes", "a\nb"}, withMaster("卡密码\n"));
  ASSERT_EQ(added.status, 0) << added.err;
  ExchangeGroups expected = sample;
  expected[1].records.push_back({gb("新卡"), "9558", gb("卡密码"), "me@x.cn", "a\r\nb"});
  EXPECT_EQ(contents(master), expected);

  const Run generated = run({"add", "Bank", "generated", "--id", "x", "--generate", "12"}, withMaster());
  ASSERT_EQ(generated.status, 0) << generated.err;
  const AccountRecord made = contents(master)[1].records.back();
  EXPECT_EQ(made.password.size(), 12U);
  EXPECT_EQ(made.password.find_first_not_of(store::generatedAlphabet), std::string::npos);
}

TEST_F(CliCommands, AnAddThatCannotBeDoneChangesNothing) {
  const FolderSnapshot before = snapshotOf(data);
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{"add", "Nope", "n", "--id", "i"}, withMaster("pw\n"), "quorvel-cli: no group named Nope; nothing was added\n"},
      {{"add", "Bank", "n", "--id", "i"},
       withMaster(),
       "quorvel-cli: no password given for the new record; nothing "
       "was added\n"},
      {{"add", "Bank", "n", "--id", "i"}, "wrong\n", "quorvel-cli: wrong master password\n"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.args, c.input);
    EXPECT_EQ(r.status, cli::exitFailure);
    EXPECT_EQ(r.err, c.err);
  }
  // The lock file is made by the first writer that takes the lock; nothing else appears or changes.
  FolderSnapshot after = snapshotOf(data);
  after.erase("quorvel.lock");
  EXPECT_TRUE(after == before);
}

TEST_F(CliCommands, ExportsEveryRecordToStandardOutputOrAPrivateFile) {
  const Run csv = run({"export", "--format", "csv"}, withMaster());
  ASSERT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, exchange::csvOf(sample));
  EXPECT_NE(csv.err.find("warning: the export holds every password in clear text"), std::string::npos) << csv.err;

  const std::string file = folder.file("out.xml");
  const Run xml = run({"export", "--format", "xml", "-o", file}, withMaster());
  ASSERT_EQ(xml.status, 0) << xml.err;
  EXPECT_EQ(xml.out, "");
  EXPECT_EQ(exchange::readKeePassXml(TempFolder::read(file)).groups, sample);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);

  const Run unwritable = run({"export", "--format", "xml", "-o", folder.file("missing/out.xml")}, withMaster());
  EXPECT_EQ(unwritable.status, cli::exitFailure);
  EXPECT_NE(unwritable.err.find("cannot write " + folder.file("missing/out.xml")), std::string::npos);
}

TEST_F(CliCommands, FolderAndFileNamesAreTakenAsTheFileSystemSpellsThem) {
  // Names on the command line are the file system's bytes (UTF-8), not text in the records' code page.
  const std::string chosen = folder.file("文档");
  std::filesystem::create_directory(chosen);
  std::filesystem::rename(data, chosen + "/data");
  const std::string file = chosen + "/导出.csv";
  std::istringstream in(withMaster());
  std::ostringstream out;
  std::ostringstream err;
  cli::CliIo io{in, out, err, [&](const std::string&) { return cli::readLine(in); }};
  ASSERT_EQ(cli::runCli({"--data", chosen, "export", "--format", "csv", "-o", file}, io), 0) << err.str();
  EXPECT_EQ(TempFolder::read(file), exchange::csvOf(sample));

  // A message names the folder as it was given.
  std::ostringstream none;
  cli::CliIo quiet{in, out, none, [&](const std::string&) { return cli::readLine(in); }};
  EXPECT_EQ(cli::runCli({"--data", folder.file("无"), "ls"}, quiet), cli::exitFailure);
  EXPECT_EQ(none.str(), "quorvel-cli: no data folder at " + folder.file("无") + "/data\n");
}

TEST_F(CliCommands, ImportsAfterWhatIsThereAndSaysWhatItLeftOut) {
  const std::string file = folder.file("in.csv");
  TempFolder::write(file,
                    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n"
                    "\"Root/Bank\",\"new\",\"id\",\"pw\",\"https://bank\",\"\"\n"
                    "\"Root/Travel\",\"😀\",\"\",\"\",\"\",\"\"\n");
  const Run r = run({"import", "--format", "csv", file}, withMaster());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Imported 2 records into 2 groups (1 created).\n"
            "1 values with no field of their own (URL, TOTP, custom fields) were added to the notes.\n"
            "1 texts hold characters GBK cannot hold; they are stored as GB18030, which older copies of Quorvel "
            "show wrongly.\n");
  ExchangeGroups expected = sample;
  expected[1].records.push_back({"new", "id", "pw", "", "URL: https://bank"});
  expected.push_back({"Travel", {{gb("😀"), "", "", "", ""}}});
  EXPECT_EQ(contents(master), expected);
}

TEST_F(CliCommands, AMalformedFileImportsNothing) {
  const FolderSnapshot before = snapshotOf(data);
  const std::string file = folder.file("bad.xml");
  TempFolder::write(file, "<KeePassFile>\n<Root>\n<Group>\n</Root>\n");
  const Run r = run({"import", "--format", "xml", file}, withMaster());
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_EQ(r.err.rfind("quorvel-cli: " + file + ":4: ", 0), 0U) << r.err;
  EXPECT_NE(r.err.find("; nothing was imported"), std::string::npos) << r.err;
  EXPECT_TRUE(snapshotOf(data) == before);

  const Run missing = run({"import", "--format", "xml", folder.file("none.xml")}, withMaster());
  EXPECT_EQ(missing.err, "quorvel-cli: cannot read " + folder.file("none.xml") + ": No such file or directory\n");
}

TEST_F(CliCommands, AnImportIntoAFolderNotYetMadeMakesIt) {
  std::filesystem::remove_all(data);
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const Run r = run({"import", "--format", "csv", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(contents(), sample);
  EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(CliCommands, ReadsBesideTheProgramButWritesOnlyWhenItHoldsTheLock) {
  platform::InstanceLock program;
  ASSERT_TRUE(program.acquire(profile::lockPathIn(data + "/")));
  EXPECT_EQ(run({"ls", "Bank"}, withMaster()).out, "ICBC\t6222\n");
  EXPECT_EQ(run({"export", "--format", "csv"}, withMaster()).status, 0);

  const FolderSnapshot before = snapshotOf(data);
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, exchange::csvOf(sample));
  const std::string refusal =
      "quorvel-cli: Quorvel is running on the data folder " + data + " (it holds its lock); nothing was changed\n";
  const Run import = run({"import", "--format", "csv", file}, withMaster());
  EXPECT_EQ(import.status, cli::exitFailure);
  EXPECT_EQ(import.err, refusal);
  const Run add = run({"add", "Bank", "n", "--id", "i", "--generate"}, withMaster());
  EXPECT_EQ(add.status, cli::exitFailure);
  EXPECT_EQ(add.err, refusal);
  EXPECT_TRUE(snapshotOf(data) == before);

  program.release();
  EXPECT_EQ(run({"add", "Bank", "n", "--id", "i", "--generate"}, withMaster()).status, 0);
}

TEST_F(CliCommands, AMissingFolderIsNoFolderToRead) {
  std::filesystem::remove_all(data);
  const Run r = run({"ls"});
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_EQ(r.err, "quorvel-cli: no data folder at " + data + "\n");
  EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
