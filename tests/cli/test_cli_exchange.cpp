// quorvel-cli's export and import at their edges: a data folder with a group file that cannot be read
// exports nothing and names the file, to standard output or to a file; a group with a blank name in
// an import file gives its records to the group "Imported"; an import file beyond the bound is refused,
// and a malformed one in English, naming the line.
#include <gtest/gtest.h>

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
    lay({{gb("邮箱"), {{gb("网易"), "alice", "pw1", "", ""}}}, {"Bank", {{"ICBC", "6222", "pw2", "", ""}}}});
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

TEST_F(CliExchange, AGroupWithABlankNameImportsIntoImported) {
  const std::string file = folder.file("in.csv");
  TempFolder::write(file, "Group,Title\nRoot/ ,blank\nRoot/Bank,card\n");
  const Run r = run({"import", "--format", "csv", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Imported 2 records into 2 groups (1 created).\n"
            "1 groups had a blank name; their records went to the group \"Imported\".\n");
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
