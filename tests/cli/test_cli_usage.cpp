// quorvel-cli's command line: help, version, generated passwords, and the usage errors that end with
// status 2 before anything is read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli_fixture.h"
#include "store/password_generator.h"

namespace {

using CliUsage = CliFixture;

// Each help and version form, including help asked after a command, must end with status 0 and
// write nothing on standard error.
TEST_F(CliUsage, HelpAndVersion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"ls", "--help"}, {"--version"}}) {
    const Run r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
  const Run help = run({"--help"});
  // The help must list each command with its arguments exactly as written here, so renaming an
  // option means changing this list too.
  for (const char* command :
       {"ls [GROUP]", "show GROUP NAME [--show-password]", "search TEXT",
        "add GROUP NAME [--id ID] [--email E] [--notes N] [--generate [LENGTH]]", "export --format xml|csv [-o FILE]",
        "import --format xml|csv FILE", "generate [--length N]", "passwd [--yes]", "--data DIR"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
  // Values on a command line can be read by every user while the command runs: the help says so.
  EXPECT_NE(help.out.find("Values given as arguments (--id, --email, --notes) can be read by every user"),
            std::string::npos);
  // The version line is compared whole, newline included.
  EXPECT_EQ(run({"--version"}).out, "quorvel-cli (Quorvel) 1.1\n");
}

TEST_F(CliUsage, GeneratesPasswordsOfLettersAndDigits) {
  const Run standard = run({"generate"});
  ASSERT_EQ(standard.status, 0);
  // The output is the password and one newline, so its size is the default length plus one.
  EXPECT_EQ(standard.out.size(), static_cast<std::size_t>(PasswordRules::defaultLength) + 1);
  const Run longer = run({"generate", "--length", "64"});
  ASSERT_EQ(longer.status, 0);
  ASSERT_EQ(longer.out.size(), 65U);
  // Both the "--length N" and "--length=N" forms are accepted, and 8 and 128, the ends of the
  // allowed range, are both valid, each giving a length plus one.
  EXPECT_EQ(run({"generate", "--length=8"}).out.size(), 9U);
  EXPECT_EQ(run({"generate", "--length=128"}).out.size(), 129U);
  // The alphabet comes from the rules the command builds for a length, so the output is checked
  // against exactly the characters it draws from: letters and digits only.
  const std::string alphabet = passwordAlphabet(cli::generatedPasswordRules(64));
  EXPECT_EQ(alphabet, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  // Only the first 64 characters are checked; the 65th is the newline.
  EXPECT_EQ(longer.out.substr(0, 64).find_first_not_of(alphabet), std::string::npos) << longer.out;
  // A second default run must give another password: equal output would mean each run does not
  // draw a fresh one.
  EXPECT_NE(run({"generate"}).out, standard.out);
  // No data folder is needed, and none is made.
  EXPECT_FALSE(std::filesystem::exists(data));
}

// One refused command line: its arguments and the message expected after "quorvel-cli: ".
struct UsageError {
  std::vector<std::string> args;
  std::string says;
};

TEST_F(CliUsage, UsageErrorsEndWithStatusTwoAndTouchNothing) {
  // The cases show that options are checked per command, not globally (--show-password and --yes
  // are refused for ls), and that the --generate length of add obeys the same 8-to-128 rule as
  // generate.
  const std::vector<UsageError> cases = {
      {{}, "no command given"},
      {{"list"}, "unknown command: list"},
      {{"ls", "--show-password"}, "unknown option for ls: --show-password"},
      {{"--bogus", "ls"}, "unknown option: --bogus"},
      {{"ls", "a", "b"}, "ls: too many arguments"},
      {{"ls", "--data"}, "--data needs a folder"},
      {{"show", "group"}, "show: missing arguments"},
      {{"search"}, "search: missing arguments"},
      {{"add", "group", "name", "--id"}, "--id needs a value"},
      {{"add", "g", "n", "--id", "i", "--generate", "0"}, "the length must be a number from 8 to 128: 0"},
      {{"add", "g", "n", "--id", "i", "--generate=7"}, "the length must be a number from 8 to 128: 7"},
      {{"passwd", "new"}, "passwd: too many arguments"},
      {{"ls", "--yes"}, "unknown option for ls: --yes"},
      {{"export"}, "export: --format xml|csv is required"},
      {{"export", "--format", "json"}, "--format must be xml or csv"},
      {{"export", "--format", "xml", "-o"}, "-o needs a file"},
      {{"import", "--format", "csv"}, "import: missing arguments"},
      {{"generate", "--length", "abc"}, "the length must be a number from 8 to 128: abc"},
      {{"generate", "--length", "5000"}, "the length must be a number from 8 to 128: 5000"},
      {{"generate", "--length=7"}, "the length must be a number from 8 to 128: 7"},
      {{"generate", "--length", "129"}, "the length must be a number from 8 to 128: 129"},
  };
  for (const UsageError& c : cases) {
    const Run r = run(c.args);
    EXPECT_EQ(r.status, cli::exitUsage) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    // Every usage error ends with the hint to try --help on its own line.
    EXPECT_EQ(r.err, "quorvel-cli: " + c.says + "\nTry 'quorvel-cli --help'.\n");
  }
  // No case creates the data folder, so every usage error is caught before the folder is touched.
  EXPECT_FALSE(std::filesystem::exists(data));
}

// Each case spells out its own --data: an empty value and a repeated option are both refused with
// status 2.
TEST_F(CliUsage, TheDataOptionIsReadAsTheWindowProgramReadsIt) {
  // An empty DIR would otherwise stand for no --data at all, and the command would go to the
  // default folder; two would leave one of them unused.
  const std::vector<UsageError> cases = {
      {{"--data", "", "ls"}, "--data needs a folder"},
      {{"--data=", "ls"}, "--data needs a folder"},
      {{"ls", "--data"}, "--data needs a folder"},
      {{"--data", folder.path(), "--data=" + folder.path(), "ls"}, "--data is given more than once"},
      {{"--data", folder.path(), "ls", "--data", folder.file("other")}, "--data is given more than once"},
  };
  for (const UsageError& c : cases) {
    const Run r = runAsGiven(c.args);
    EXPECT_EQ(r.status, cli::exitUsage) << c.says;
    EXPECT_EQ(r.err, "quorvel-cli: " + c.says + "\nTry 'quorvel-cli --help'.\n");
  }
  EXPECT_FALSE(std::filesystem::exists(data));
  // A single --data in the "--data=DIR" form is accepted, so the refusals above come from the
  // empty or repeated values and not from the form.
  EXPECT_EQ(runAsGiven({"--data=" + folder.path(), "generate"}).status, 0);
}

}  // namespace
