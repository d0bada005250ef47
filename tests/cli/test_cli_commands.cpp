// quorvel-cli's commands on a data folder: listing, showing, searching, adding, exporting and
// importing (test_cli_folder.cpp opens the folder for them).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli_fixture.h"
#include "exchange/csv_writer.h"
#include "exchange/keepass_xml_reader.h"
#include "folder_snapshot.h"
#include "platform/code_page.h"
#include "profile/data_folder_names.h"
#include "search_cases.h"
#include "store/password_generator.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroups;

using CliCommands = SampleFolder;

TEST_F(CliCommands, ListsGroupsAndTheRecordsOfAGroup) {
  // With no group named, `ls` prints the group names one per line, in the folder's order. Given a
  // group, it prints each record as name, tab, id.
  EXPECT_EQ(run({"ls"}, withMaster()).out, "邮箱\nBank\n");
  const Run records = run({"ls", "邮箱"}, withMaster());
  EXPECT_EQ(records.status, 0);
  EXPECT_EQ(records.out, "网易\talice\nGmail\tbob\n");
  const Run missing = run({"ls", "Nope"}, withMaster());
  // An unknown group is an error: exit status cli::exitFailure and a message on standard error,
  // not an empty listing.
  EXPECT_EQ(missing.status, cli::exitFailure);
  EXPECT_EQ(missing.err, "quorvel-cli: no group named Nope\n");
}

TEST_F(CliCommands, ShowsARecordWithItsPasswordOnlyWhenAsked) {
  // Without --show-password the password line holds a placeholder. The notes are printed as
  // stored, so their line break carries on after "Notes: ".
  const Run hidden = run({"show", "邮箱", "网易"}, withMaster());
  EXPECT_EQ(hidden.status, 0);
  EXPECT_EQ(hidden.out,
            "Group: 邮箱\nName: 网易\nId: alice\nPassword: (hidden; --show-password shows it)\nEmail: "
            "alice@163.com\nNotes: 第一行\n第二行\n");
  const Run shown = run({"show", "Bank", "ICBC", "--show-password"}, withMaster());
  // An empty e-mail still gets its "Email: " line, so every field always has a line of its own.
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

using CliSearch = CliFixture;

// Each case builds a folder holding one record in group "g". The field chosen by c.field holds
// c.stored and the other four hold "-".
TEST_F(CliSearch, FindsByTheRulesOfTheWindowsSearch) {
  using namespace search_cases;
  for (const SearchCase& c : kSearchCases) {
    SCOPED_TRACE(c.what);
    std::string fields[5] = {"-", "-", "-", "-", "-"};
    fields[c.field] = c.stored;
    const AccountRecord record{fields[0], fields[1], fields[2], fields[3], fields[4]};
    // The folder is cleared and laid again so that each case searches only its own record.
    std::filesystem::remove_all(data);
    lay({{"g", {record}}});
    // Typed on the command line in UTF-8, as a terminal gives it.
    const Run r = run({"search", platform::toUtf8(c.typed)});
    EXPECT_EQ(r.status, c.matches ? 0 : cli::exitFailure) << r.err;
    // The output is UTF-8, so the stored name and id pass through platform::toUtf8 before the
    // comparison.
    EXPECT_EQ(r.out,
              c.matches ? "g\t" + platform::toUtf8(record.name) + "\t" + platform::toUtf8(record.id) + "\n" : "");
  }
}

// Each argument is a well-known kind of invalid UTF-8: a lone 0xFF byte, the overlong two-byte
// form \xC0\x80, and \xED\xBF\xBF, which encodes a surrogate. Each is refused with a message that
// names the argument, never repaired.
TEST_F(CliCommands, AReadingArgumentThatIsNotUtf8IsRefusedBeforeAnythingIsAsked) {
  // Once its stray bytes were dropped, "邮\xff箱" would have read as another text.
  const struct {
    std::vector<std::string> args;
    std::string refused;
  } cases[] = {
      {{"ls", "邮\xff箱"}, "the group is not valid UTF-8"},
      {{"show", "邮箱", "网\xC0\x80易"}, "the name is not valid UTF-8"},
      {{"search", "\xED\xBF\xBF"}, "the search text is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    const Run r = run(c.args, withMaster());
    EXPECT_EQ(r.status, cli::exitFailure) << c.refused;
    EXPECT_EQ(r.out, "") << c.refused;
    EXPECT_EQ(r.err, "quorvel-cli: " + c.refused + "\n");
    // No prompts shows the bad argument is refused before the master password is read.
    EXPECT_TRUE(r.prompts.empty()) << c.refused;
  }
}

TEST_F(CliCommands, AGroupFileThatCannotBeReadFailsTheReadingNamingIt) {
  // A group file that is a link to a folder exists, counts as a group, and cannot be read: every
  // reading command fails naming it rather than show the other groups as if they were all.
  const std::string groupFile = data + "/data2.db";
  // data2.db is swapped for a symlink to a directory. It still counts as a group file, but reading
  // it fails with EISDIR, shown as "Is a directory".
  std::filesystem::create_directory(folder.file("elsewhere"));
  std::filesystem::remove(groupFile);
  std::filesystem::create_directory_symlink(folder.file("elsewhere"), groupFile);
  // These cover every reading command: both forms of `ls`, `show` and `search`.
  const std::vector<std::string> commands[] = {{"ls"}, {"ls", "邮箱"}, {"show", "邮箱", "网易"}, {"search", "a"}};
  for (const std::vector<std::string>& args : commands) {
    const Run r = run(args, withMaster());
    // args.back() tells the failing command apart in the test output.
    EXPECT_EQ(r.status, cli::exitFailure) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
    EXPECT_EQ(r.err, "quorvel-cli: cannot read " + groupFile + ": Is a directory\n") << args.back();
  }
}

TEST_F(CliCommands, AddsARecordWithAPasswordReadLikeTheMasterPassword) {
  // The first input line is the master password. The next line, 卡密码, is read as the new record's
  // password.
  const Run added =
      run({"add", "Bank", "新卡", "--id", "9558", "--email", "me@x.cn", "--notes", "a\nb"}, withMaster("卡密码\n"));
  ASSERT_EQ(added.status, 0) << added.err;
  ExchangeGroups expected = sample;
  // expected[1] is the Bank group. The "a\nb" given in --notes is stored with a CRLF line break,
  // "a\r\nb".
  expected[1].records.push_back({gb("新卡"), "9558", gb("卡密码"), "me@x.cn", "a\r\nb"});
  EXPECT_EQ(contents(master), expected);

  // With --generate 12 no record password is read from input; one of 12 characters is made
  // instead.
  const Run generated = run({"add", "Bank", "generated", "--id", "x", "--generate", "12"}, withMaster());
  ASSERT_EQ(generated.status, 0) << generated.err;
  const AccountRecord made = contents(master)[1].records.back();
  EXPECT_EQ(made.password.size(), 12U);
  // find_first_not_of gives npos only when every character of the password is in the alphabet for
  // generatedPasswordRules(12).
  EXPECT_EQ(made.password.find_first_not_of(passwordAlphabet(cli::generatedPasswordRules(12))), std::string::npos);
}

TEST_F(CliCommands, AnAddThatCannotBeDoneChangesNothing) {
  // A single snapshot serves every case, since each refused add must leave the folder exactly as
  // laid.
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
      // The rules of a typed record, as the account dialog holds them.
      {{"add", "Bank", "", "--id", ""}, withMaster("pw\n"), "quorvel-cli: the name is empty; nothing was added\n"},
      {{"add", "Bank", "n", "--id", ""},
       withMaster("pw\n"),
       "quorvel-cli: the account (--id) is empty; nothing was added\n"},
      {{"add", "Bank", "n", "--id", "i"}, withMaster("\n"), "quorvel-cli: the password is empty; nothing was added\n"},
      {{"add", "Bank", "two\nlines", "--id", "i"},
       withMaster("pw\n"),
       "quorvel-cli: the name holds a character Quorvel's files cannot keep; nothing was added\n"},
      {{"add", "Bank", "n", "--id", "i"},
       withMaster(std::string("p\0w\n", 4)),
       "quorvel-cli: the password holds a character Quorvel's files cannot keep; nothing was added\n"},
  };
  for (const auto& c : cases) {
    // In the case given "wrong\n" the master password fails, so it is refused before any record
    // checks.
    const Run r = run(c.args, c.input);
    EXPECT_EQ(r.status, cli::exitFailure) << c.err;
    EXPECT_EQ(r.err, c.err);
    // The lock file is made by the first writer that takes the lock; nothing else appears or changes.
    FolderSnapshot after = snapshotOf(data);
    // Only the lock file may differ: it is created by whichever writer first takes the lock.
    after.erase("quorvel.lock");
    EXPECT_TRUE(after == before) << c.err;
  }
}

TEST_F(CliCommands, ExportsEveryRecordToStandardOutputOrAPrivateFile) {
  // The CSV export goes to standard output and must equal csvOf(sample). The clear-text warning
  // goes to standard error.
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
  // Masking with 0777 keeps only the permission bits, so the file must be readable and writable by
  // its owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0600U);

  // The parent folder "missing" does not exist, so the write fails and the message names the path.
  const Run unwritable = run({"export", "--format", "xml", "-o", folder.file("missing/out.xml")}, withMaster());
  EXPECT_EQ(unwritable.status, cli::exitFailure);
  EXPECT_NE(unwritable.err.find("cannot write " + folder.file("missing/out.xml")), std::string::npos);
}

TEST_F(CliCommands, FolderAndFileNamesAreTakenAsTheFileSystemSpellsThem) {
  // Names on the command line are the file system's bytes (UTF-8), not text in the records' code page.
  const std::string chosen = folder.file("文档");
  // The data folder is moved under a folder with a non-ASCII name, so the --data path and the
  // output path are both UTF-8 bytes.
  std::filesystem::create_directory(chosen);
  std::filesystem::rename(data, chosen + "/data");
  const std::string file = chosen + "/导出.csv";
  std::istringstream in(withMaster());
  std::ostringstream out;
  std::ostringstream err;
  // Both answer readers take the next line of the same stream, so the master password is simply
  // the first line of input.
  const cli::AnswerReader reader = [&](const std::string&) { return cli::readLine(in); };
  cli::CliIo io{in, out, err, reader, reader};
  // runCli is called directly with --data naming the parent folder; the data folder itself is
  // chosen/data.
  ASSERT_EQ(cli::runCli({"--data", chosen, "export", "--format", "csv", "-o", file}, io), 0) << err.str();
  EXPECT_EQ(TempFolder::read(file), exchange::csvOf(sample));

  // A message names the folder as it was given.
  std::ostringstream none;
  cli::CliIo quiet{in, out, none, reader, reader};
  // The data folder is missing, so the message gives the folder as typed with "/data" appended.
  EXPECT_EQ(cli::runCli({"--data", folder.file("无"), "ls"}, quiet), cli::exitFailure);
  EXPECT_EQ(none.str(), "quorvel-cli: no data folder at " + folder.file("无") +
                            "/data: nothing to read yet (add or import creates it)\n");
}

TEST_F(CliCommands, ImportsAfterWhatIsThereAndSaysWhatItLeftOut) {
  const std::string file = folder.file("in.csv");
  // The "Root/" prefix of the group column is dropped: Bank gets a new record and Travel becomes a
  // new group.
  TempFolder::write(file,
                    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n"
                    "\"Root/Bank\",\"new\",\"id\",\"pw\",\"https://bank\",\"\"\n"
                    "\"Root/Travel\",\"😀\",\"\",\"\",\"\",\"\"\n");
  const Run r = run({"import", "--format", "csv", file}, withMaster());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Imported 2 records into 2 groups (1 created).\n"
            "1 value with no field of its own (URL, TOTP, custom fields) was added to the notes.\n"
            "1 text holds characters GBK cannot hold; it is stored as GB18030, which older copies of Quorvel "
            "show wrongly.\n");
  ExchangeGroups expected = sample;
  expected[1].records.push_back({"new", "id", "pw", "", "URL: https://bank"});
  // The emoji is the one text counted as needing GB18030.
  expected.push_back({"Travel", {{gb("😀"), "", "", "", ""}}});
  EXPECT_EQ(contents(master), expected);
}

TEST_F(CliCommands, TheImportSummaryCountsInTheSingularAndThePlural) {
  const std::string header = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n";
  const struct {
    std::string rows;
    std::string summary;
  } cases[] = {
      {"\"Root/Bank\",\"a\",\"\",\"\",\"\",\"\"\n", "Imported 1 record into 1 group (0 created).\n"},
      {"\"Root/Bank\",\"a\",\"\",\"\",\"u1\",\"\"\n\"Root/Bank\",\"b\",\"\",\"\",\"u2\",\"\"\n",
       "Imported 2 records into 1 group (0 created).\n"
       "2 values with no field of their own (URL, TOTP, custom fields) were added to the notes.\n"},
      {"\"Root/X\",\"a\",\"\",\"\",\"\",\"\"\n\"Root/Y\",\"😀\",\"\",\"\",\"\",\"\"\n\"Root/"
       "Y\",\"😀\",\"\",\"\",\"\",\"\"\n",
       "Imported 3 records into 2 groups (2 created).\n"
       "2 texts hold characters GBK cannot hold; they are stored as GB18030, which older copies of Quorvel show "
       "wrongly.\n"},
  };
  const std::string file = folder.file("in.csv");
  for (const auto& c : cases) {
    // Every case rewrites the same file and imports into the same folder. So later cases count
    // groups that earlier ones made, and "Root/Bank" already exists here.
    TempFolder::write(file, header + c.rows);
    const Run r = run({"import", "--format", "csv", file}, withMaster());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.summary);
  }
}

TEST_F(CliCommands, AMalformedFileImportsNothing) {
  const FolderSnapshot before = snapshotOf(data);
  const std::string file = folder.file("bad.xml");
  TempFolder::write(file, "<KeePassFile>\n<Root>\n<Group>\n</Root>\n");
  const Run r = run({"import", "--format", "xml", file}, withMaster());
  EXPECT_EQ(r.status, cli::exitFailure);
  // rfind with position 0 is a starts-with check for the file and line prefix.
  EXPECT_EQ(r.err.rfind("quorvel-cli: " + file + ":4: ", 0), 0U) << r.err;
  EXPECT_NE(r.err.find("; nothing was imported"), std::string::npos) << r.err;
  // The folder snapshot is unchanged, so a failed parse writes nothing to the data folder.
  EXPECT_TRUE(snapshotOf(data) == before);

  const Run missing = run({"import", "--format", "xml", folder.file("none.xml")}, withMaster());
  // A missing import file is reported with the system's error text after the path.
  EXPECT_EQ(missing.err, "quorvel-cli: cannot read " + folder.file("none.xml") + ": No such file or directory\n");
}

}  // namespace
