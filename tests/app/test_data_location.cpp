// Which folder the program keeps its files in: --data, the user's folder of an installed copy, the
// executable's folder of a portable one; and the command line that chooses it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "store/data_folder.h"
#include "temp_folder.h"

namespace {

using store::DataLocationKind;

// One expected outcome of chooseDataLocation. The cases fill the inputs in this order: --data,
// start folder, executable folder, bindir, XDG_DATA_HOME and home.
struct LocationCase {
  const char* what;
  store::DataLocationInputs in;
  DataLocationKind kind;
  const char* folder;
};

TEST(DataLocation, ChoosesChosenInstalledOrPortableFolder) {
  // The cases show the rules. Installed only when the executable folder equals bindir, ignoring a
  // trailing slash. Portable otherwise, including when bindir is empty. A relative XDG_DATA_HOME
  // is ignored. No home gives an empty folder. --data beats both, losing its trailing slash and
  // being joined to the start folder when relative ("/" and "q" give "/q").
  const LocationCase cases[] = {
      {"build folder: portable",
       {"", "/home/u", "/src/q/build", "/usr/local/bin", "", "/home/u"},
       DataLocationKind::Portable,
       "/src/q/build"},
      {"unpacked archive: portable",
       {"", "/home/u", "/home/u/quorvel-1.1", "/usr/bin", "/x", "/home/u"},
       DataLocationKind::Portable,
       "/home/u/quorvel-1.1"},
      {"staged in a DESTDIR: portable",
       {"", "/", "/tmp/stage/usr/bin", "/usr/bin", "", "/root"},
       DataLocationKind::Portable,
       "/tmp/stage/usr/bin"},
      {"no bindir known: portable", {"", "/", "/usr/bin", "", "", "/home/u"}, DataLocationKind::Portable, "/usr/bin"},
      {"installed, default XDG folder",
       {"", "/tmp", "/usr/bin", "/usr/bin", "", "/home/u"},
       DataLocationKind::Installed,
       "/home/u/.local/share/quorvel"},
      {"installed, bindir given with a slash",
       {"", "/tmp", "/usr/local/bin", "/usr/local/bin/", "", "/home/u/"},
       DataLocationKind::Installed,
       "/home/u/.local/share/quorvel"},
      {"installed, XDG_DATA_HOME set",
       {"", "/tmp", "/usr/bin", "/usr/bin", "/data/u/", "/home/u"},
       DataLocationKind::Installed,
       "/data/u/quorvel"},
      {"installed, relative XDG_DATA_HOME ignored",
       {"", "/tmp", "/usr/bin", "/usr/bin", "rel", "/home/u"},
       DataLocationKind::Installed,
       "/home/u/.local/share/quorvel"},
      {"installed as root: still the home folder",
       {"", "/", "/usr/bin", "/usr/bin", "", "/root"},
       DataLocationKind::Installed,
       "/root/.local/share/quorvel"},
      {"installed, no home at all", {"", "/", "/usr/bin", "/usr/bin", "", ""}, DataLocationKind::Installed, ""},
      {"--data absolute beats installed",
       {"/srv/q/", "/tmp", "/usr/bin", "/usr/bin", "/x", "/home/u"},
       DataLocationKind::Chosen,
       "/srv/q"},
      {"--data relative to the start folder",
       {"mine", "/home/u/work", "/src/q/build", "/usr/bin", "", "/home/u"},
       DataLocationKind::Chosen,
       "/home/u/work/mine"},
      {"--data relative, started in /", {"q", "/", "/usr/bin", "/usr/bin", "", ""}, DataLocationKind::Chosen, "/q"},
  };
  for (const LocationCase& c : cases) {
    const store::DataLocation location = store::chooseDataLocation(c.in);
    EXPECT_EQ(location.kind, c.kind) << c.what;
    EXPECT_EQ(location.folder, c.folder) << c.what;
  }
}

// What parseCommandLine should give for `args` after the program name. `help` and `data` are
// checked only when no error is expected.
struct ArgsCase {
  std::vector<const char*> args;
  bool help;
  const char* data;
  const char* error;
};

TEST(DataLocation, ReadsTheCommandLine) {
  // -h counts as --help and still reads --data. A repeated --data is an error, though the later
  // folder is the one kept. An empty --data= is treated like a missing folder.
  const ArgsCase cases[] = {
      {{}, false, "", ""},
      {{"--help"}, true, "", ""},
      {{"-h", "--data", "/d"}, true, "/d", ""},
      {{"--data", "rel/d"}, false, "rel/d", ""},
      {{"--data=/d"}, false, "/d", ""},
      {{"--data"}, false, "", "--data needs a folder"},
      {{"--data="}, false, "", "--data needs a folder"},
      {{"--data", "/a", "--data", "/b"}, false, "/b", "--data is given more than once"},
      {{"--verbose"}, false, "", "unknown argument: --verbose"},
      {{"file.db"}, false, "", "unknown argument: file.db"},
  };
  for (const ArgsCase& c : cases) {
    // The program name is prepended so the cases list only the arguments.
    std::vector<const char*> argv{"quorvel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::CommandLine line = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    // The first argument, or "(none)", labels each failure.
    const std::string what = argv.size() > 1 ? argv[1] : "(none)";
    EXPECT_EQ(line.error, c.error) << what;
    if (line.error.empty()) {
      EXPECT_EQ(line.help, c.help) << what;
      EXPECT_EQ(line.dataDirectory, c.data) << what;
    }
  }
}

TEST(DataLocation, HelpNamesTheFolderInUseAndItsKind) {
  const std::string help = app::helpText("quorvel", {DataLocationKind::Installed, "/home/u/.local/share/quorvel"});
  EXPECT_NE(help.find("--data DIR"), std::string::npos);
  EXPECT_NE(help.find("Data folder: /home/u/.local/share/quorvel (installed copy"), std::string::npos);
}

// Every level created on the way gets mode 0700. Calling it again on the existing folder succeeds,
// and a path below a plain file fails with ENOTDIR.
TEST(DataLocation, CreatesMissingParentsOwnerOnly) {
  TempFolder temp;
  const std::string folder = temp.file("share/deeper/quorvel");
  ASSERT_TRUE(store::createFolderPath(folder));
  for (const std::string& made : {temp.file("share"), temp.file("share/deeper"), folder}) {
    // Zero-initialised so a failed stat leaves no stale mode to compare.
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_TRUE(store::createFolderPath(folder)) << "an existing folder is fine";

  TempFolder::write(temp.file("file"), "x");
  EXPECT_EQ(store::createFolderPath(temp.file("file/below")).error, ENOTDIR);
}

}  // namespace
