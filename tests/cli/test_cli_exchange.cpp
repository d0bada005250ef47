// quorvel-cli's export and import at their edges: a data folder with a group file that cannot be read
// exports nothing and names the file, to standard output or to a file; a group with a blank name in
// an import file gives its records to the group "Imported"; an import file beyond the bound is refused,
// and a malformed one in English, naming the line; `-o` writes a FIFO as a stream and refuses a
// device, leaving no regular file in their place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "exchange/exchange_files.h"
#include "malformed_import_files.h"

namespace {

using awkward::gb;

class CliExchange : public CliFixture {
 protected:
  CliExchange() {
    lay({{gb("邮箱"), {{gb("网易"), "alice", "pw1", "", ""}}}, {"Bank", {{"ICBC", "6222", "pw2", "", ""}}}}, "", true);
  }

  // Makes data2.db a link to a folder: it exists, counts as a group, and cannot be read.
  void breakSecondGroup() {
    std::filesystem::create_directory(folder.file("elsewhere"));
    std::filesystem::remove(groupFile2());
    std::filesystem::create_directory_symlink(folder.file("elsewhere"), groupFile2());
  }

  std::string groupFile2() const { return data + "/data2.db"; }
};

TEST_F(CliExchange, AnExportWithAGroupFileThatCannotBeReadWritesNothingAndNamesTheFile) {
  breakSecondGroup();
  const std::string said = "quorvel-cli: cannot read " + groupFile2() + ": Is a directory; nothing was exported\n";

  const Run toOutput = run({"export", "--format", "csv"});
  EXPECT_EQ(toOutput.status, cli::exitFailure);
  EXPECT_EQ(toOutput.out, "");
  EXPECT_TRUE(toOutput.err.ends_with(said)) << toOutput.err;

  const std::string file = folder.file("out.xml");
  TempFolder::write(file, "earlier export");
  const Run toFile = run({"export", "--format", "xml", "-o", file});
  EXPECT_EQ(toFile.status, cli::exitFailure);
  EXPECT_TRUE(toFile.err.ends_with(said)) << toFile.err;
  EXPECT_EQ(TempFolder::read(file), "earlier export");
  EXPECT_FALSE(std::filesystem::exists(folder.file("new.csv")));
  EXPECT_EQ(run({"export", "--format", "csv", "-o", folder.file("new.csv")}).status, cli::exitFailure);
  EXPECT_FALSE(std::filesystem::exists(folder.file("new.csv")));
}

TEST_F(CliExchange, AnExportToAFifoIsStreamedThroughItAndADeviceIsRefused) {
  const std::string fifo = folder.file("export.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end is open before the export starts, so the export's open does not wait for a
  // reader; the export is far smaller than a pipe's buffer, so its write does not wait either.
  const int reading = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reading, 0);
  const Run streamed = run({"export", "--format", "csv", "-o", fifo});
  std::string received;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(reading, buffer, sizeof buffer)) > 0) {
    received.append(buffer, static_cast<std::size_t>(got));
  }
  close(reading);
  EXPECT_EQ(streamed.status, 0) << streamed.err;
  EXPECT_EQ(received, run({"export", "--format", "csv"}).out);
  EXPECT_NE(received.find("ICBC"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo) << "no regular file in its place";

  // The device is reached through a link in the test's folder: a writer that replaced what the
  // name points at would replace the link, never the machine's /dev/null.
  const std::string device = folder.file("device");
  std::filesystem::create_symlink("/dev/null", device);
  const Run refused = run({"export", "--format", "csv", "-o", device});
  EXPECT_EQ(refused.status, cli::exitFailure);
  EXPECT_TRUE(refused.err.ends_with("cannot write " + device + ": Invalid argument\n")) << refused.err;
  EXPECT_TRUE(std::filesystem::is_symlink(device));
  EXPECT_EQ(std::filesystem::read_symlink(device), "/dev/null");
}

TEST_F(CliExchange, AnExportIntoTheDataFolderIsRefusedBeforeAnythingIsWritten) {
  const std::string inside = data + "/export.csv";
  const Run r = run({"export", "--format", "csv", "-o", inside});
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_EQ(r.err, "quorvel-cli: cannot write " + inside +
                       ": it lies in the data folder, which is copied with the program and would carry every "
                       "password in clear; export to a file elsewhere; nothing was exported\n");
  EXPECT_FALSE(std::filesystem::exists(inside));
}

TEST_F(CliExchange, AGroupWithABlankNameImportsIntoImported) {
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, "Group,Title\nRoot/ ,blank\nRoot/Bank,card\n");
  const Run r = run({"import", "--format", "csv", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Imported 2 records into 2 groups (1 created).\n"
            "1 group had a blank name; its records went to the group \"Imported\".\n");
  const std::vector<store::GroupOfRecords> after = contents();
  ASSERT_EQ(after.size(), 3U);
  EXPECT_EQ(after[1], (store::GroupOfRecords{"Bank", {{"ICBC", "6222", "pw2", "", ""}, {"card", "", "", "", ""}}}));
  EXPECT_EQ(after[2], (store::GroupOfRecords{"Imported", {{"blank", "", "", "", ""}}}));
}

TEST_F(CliExchange, AnImportFileBeyondTheBoundIsRefusedBeforeAnythingIsRead) {
  const std::string file = folder.file("large.csv");
  TempFolder::write(file, "");
  std::filesystem::resize_file(file, exchange::maxImportFileBytes + 1);  // sparse: no disk taken
  const Run r = run({"import", "--format", "csv", file});
  EXPECT_EQ(r.status, cli::exitFailure);
  EXPECT_EQ(r.err, "quorvel-cli: cannot read " + file + ": File too large\n");
}

TEST_F(CliExchange, AMalformedFileIsRefusedInEnglishNamingTheLine) {
  for (const MalformedImportFile& c : malformedImportFiles()) {
    const std::string file = folder.file(c.format == exchange::Format::Csv ? "bad.csv" : "bad.xml");
    TempFolder::write(file, c.file);
    const Run r = run({"import", "--format", c.format == exchange::Format::Csv ? "csv" : "xml", file});
    EXPECT_EQ(r.status, cli::exitFailure) << c.what;
    const std::string start = "quorvel-cli: " + file + ":" + std::to_string(c.line) + ": ";
    EXPECT_TRUE(r.err.starts_with(start)) << c.what << ": " << r.err;
    EXPECT_TRUE(r.err.ends_with("; nothing was imported\n")) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.englishHolds, start.size()), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
