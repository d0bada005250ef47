// The password gate over a damaged or hostile verifier file: every password is refused (the user can
// only cancel) unless the file still holds the whole right entry, nothing asks the first-run question
// again, and the verifier keeps every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "app/startup.h"
#include "profile/data_folder_names.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/data_folder.h"
#include "temp_folder.h"
#include "vault/password_vault.h"

namespace {

namespace fs = std::filesystem;

// The verifier entry written under "right", split into its header line, "key=" and the value text.
struct Entry {
  std::string header, key, value;
  // Reassembles the three parts with CRLF line ends, so a case can set the right entry among other
  // bytes.
  std::string whole() const { return header + "\r\n" + key + value + "\r\n"; }
};

// Writes a real verifier under "right" in a scratch folder, then cuts it at the first CRLF, at the
// first '=' after it, and at the CRLF after that. The key part keeps its '='. For example, with
// the header ending at 10 and '=' at 20, the key is bytes 12 to 20 and the value starts at 21.
Entry rightEntry() {
  TempFolder scratch;
  PasswordVault writer(scratch.file("verifier"));
  writer.setPassword("right");
  EXPECT_TRUE(writer.writeVerifier());
  const std::string bytes = TempFolder::read(scratch.file("verifier"));
  const size_t headerEnd = bytes.find("\r\n");
  const size_t equals = bytes.find('=', headerEnd);
  const size_t valueEnd = bytes.find("\r\n", equals);
  return {bytes.substr(0, headerEnd), bytes.substr(headerEnd + 2, equals + 1 - headerEnd - 2),
          bytes.substr(equals + 1, valueEnd - equals - 1)};
}

// Seeded, so every run of the test gets the same bytes. Each byte is the low 8 bits of one
// generator output.
std::string randomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(generator() & 0xFF);
  }
  return bytes;
}

struct VerifierCase {
  const char* what;
  std::string bytes;
  // Whether the gate should let the password "right" through with these verifier bytes.
  bool acceptsRight;
};

std::vector<VerifierCase> verifierCases() {
  const Entry right = rightEntry();
  // Keeps the right header and key but swaps in `value`, so only the value text is damaged.
  auto withValue = [&](const std::string& value) { return right.header + "\r\n" + right.key + value + "\r\n"; };
  std::string manySections;
  for (int k = 0; k < 5000; ++k) {
    manySections += "[" + std::to_string(k) + "]\r\nkey=" + std::to_string(k) + "\r\n";
  }
  // 2 MiB of 'x' with no line break anywhere.
  const std::string mb(2 * 1024 * 1024, 'x');
  std::string cutHeader = right.header;
  // Puts the byte 0xD6 before the header's last character, so the section name holds a byte
  // sequence cut off by that character.
  cutHeader.insert(cutHeader.size() - 1, "\xD6");
  return {
      {"random bytes", randomBytes(64 * 1024, 4), false},
      {"an empty file", "", false},
      {"nothing but NUL bytes", std::string(4096, '\0'), false},
      {"a NUL byte inside the first piece",
       withValue(right.value.substr(0, 1) + std::string(1, '\0') + right.value.substr(1)), false},
      {"a section name with a cut-off GBK sequence", cutHeader + "\r\n" + right.key + right.value + "\r\n", false},
      {"the value cut off inside a piece", withValue(right.value.substr(0, right.value.size() - 1)), false},
      {"a line of megabytes without any break", mb, false},
      {"the section without its key", right.header + "\r\n", false},
      {"the value -1", withValue("-1"), false},
      {"the value \"  7\"", withValue("  7"), false},
      {"the value 0x10", withValue("0x10"), false},
      {"the value FFFFFFFFFFFFFFFF", withValue("FFFFFFFFFFFFFFFF"), false},
      {"the value of thousands of commas", withValue(std::string(10000, ',')), false},
      {"the right value behind a piece FFFFFFFF", withValue("FFFFFFFF," + right.value), false},
      {"the whole entry after thousands of sections", manySections + right.whole(), true},
      {"the whole entry before a line of megabytes", right.whole() + mb, true},
      {"the whole entry between random bytes", randomBytes(4096, 5) + "\r\n" + right.whole() + randomBytes(4096, 6),
       true},
  };
}

class DamagedVerifierGateTest : public ::testing::Test {
 protected:
  // The application object must exist before the start-up builds any widget.
  DamagedVerifierGateTest() { widget_driver::application(); }
};

TEST_F(DamagedVerifierGateTest, RefusesEveryPasswordUnlessTheWholeRightEntryIsThere) {
  const QString retry = QStringLiteral("密码错误！请重新输入。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
  for (const VerifierCase& c : verifierCases()) {
    SCOPED_TRACE(c.what);
    // Each case gets its own run folder, so no case sees another's verifier.
    TempFolder run;
    fs::create_directory(run.file("data"));
    const std::string verifier = profile::verifierPathOf(run.path());
    TempFolder::write(verifier, c.bytes);

    store::DataFolder session(profile::dataDirectoryOf(run.path()));
    ScriptedPrompter prompter;
    // Four answers: empty, wrong, right, then cancel. A gate that accepts stops after the third
    // box. A gate that refuses shows all four boxes, the last one cancelled.
    prompter.answerPasswords({QString(), QStringLiteral("wrong"), QStringLiteral("right"), std::nullopt});
    Startup startup(run.path(), session, prompter);
    startup.run();

    if (c.acceptsRight) {
      ASSERT_EQ(prompter.prompts().size(), 3u) << "the right password passes";
      EXPECT_NE(startup.mainWindow(), nullptr);
      EXPECT_EQ(session.vault().masterPassword(), "right");
    } else {
      ASSERT_EQ(prompter.prompts().size(), 4u) << "no question, only password boxes until the cancel";
      for (const RecordedPrompt& prompt : prompter.prompts()) {
        EXPECT_EQ(prompt.kind, RecordedPrompt::Kind::Password);
      }
      // The last box follows refused entries, so it carries the retry text rather than the first
      // asking.
      EXPECT_EQ(prompter.prompts().back().text, retry);
      EXPECT_EQ(startup.mainWindow(), nullptr);
    }
    // The gate only reads the verifier: it must neither repair nor rewrite it, even when it is
    // damaged.
    EXPECT_TRUE(TempFolder::read(verifier) == c.bytes) << "the verifier keeps every byte";
  }
}

TEST_F(DamagedVerifierGateTest, AFolderInTheVerifiersPlaceRefusesEveryPasswordWithoutAQuestion) {
  TempFolder run;
  // create_directories makes the verifier's own path a folder, so there is a name in its place but
  // no file to read.
  fs::create_directories(profile::verifierPathOf(run.path()));
  store::DataFolder session(profile::dataDirectoryOf(run.path()));
  ScriptedPrompter prompter;
  // Empty, right, then cancel: all three must come as password boxes, because a folder cannot hold
  // the right entry.
  prompter.answerPasswords({QString(), QStringLiteral("right"), std::nullopt});
  Startup startup(run.path(), session, prompter);
  startup.run();
  ASSERT_EQ(prompter.prompts().size(), 3u);
  for (const RecordedPrompt& prompt : prompter.prompts()) {
    EXPECT_EQ(prompt.kind, RecordedPrompt::Kind::Password);
  }
  EXPECT_EQ(startup.mainWindow(), nullptr);
  // The folder is left in place, not replaced by a written verifier.
  EXPECT_TRUE(fs::is_directory(profile::verifierPathOf(run.path())));
}

}  // namespace
