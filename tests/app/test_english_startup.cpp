// The start-up's prompts under English: the first-run question, the password gate's first and
// second asking, a data folder another program holds, and a data folder that cannot be used all
// speak English in their text and caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/startup.h"
#include "platform/instance_lock.h"
#include "profile/data_folder_names.h"
#include "qt/code_page_text.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/data_folder.h"
#include "temp_folder.h"
#include "ui/dialogs/language.h"
#include "vault/password_vault.h"

namespace {

namespace fs = std::filesystem;

// A run folder whose verifier holds `password`.
void prepareVerifier(const TempFolder& folder, const char* password) {
  // create_directory returns false without error when the data folder already exists.
  fs::create_directory(profile::dataDirectoryOf(folder.path()));
  PasswordVault writer(profile::verifierPathOf(folder.path()));
  writer.setPassword(password);
  ASSERT_TRUE(writer.writeVerifier());
}

TEST(EnglishStartup, EveryPromptOfTheStartUpSpeaksEnglish) {
  widget_driver::application();
  // Installs the English translation for the rest of the test. If it did not load, every prompt
  // would fail, so the test stops first.
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());

  // Shared by the cases so the third can hold the data folder's lock. It is released after every
  // run, so later cases find the folder free.
  platform::InstanceLock other;
  const struct {
    const char* name;
    std::size_t prompts;
    std::function<void(const TempFolder&, ScriptedPrompter&)> prepare;
  } cases[] = {
      {"the first-run question", 1,
       [](const TempFolder&, ScriptedPrompter& prompter) { prompter.answerMessages({PromptAnswer::No}); }},
      {"the password gate, a wrong password, then cancelled", 2,
       [](const TempFolder& folder, ScriptedPrompter& prompter) {
         prepareVerifier(folder, "secret");
         prompter.answerPasswords({QStringLiteral("wrong"), std::nullopt});
       }},
      {"a data folder another program holds", 1,
       [&other](const TempFolder& folder, ScriptedPrompter&) {
         // An empty password opens without a gate, so the only prompt is about the held lock.
         prepareVerifier(folder, "");
         ASSERT_TRUE(other.acquire(profile::lockPathIn(profile::dataDirectoryOf(folder.path()))));
       }},
      {"a data folder that cannot be used", 1,
       [](const TempFolder& folder, ScriptedPrompter&) { TempFolder::write(folder.file("data"), "not a folder"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ScriptedPrompter prompter;
    // Prepared before DataFolder and Startup are built, so they see the folder as the case leaves
    // it.
    c.prepare(folder, prompter);
    store::DataFolder session(profile::dataDirectoryOf(folder.path()));
    Startup startup(folder.path(), session, prompter);
    startup.run();
    other.release();

    // One prompt for the question, the lock and the unusable folder, and two for the wrong
    // password followed by the cancel.
    EXPECT_EQ(prompter.prompts().size(), c.prompts);
    for (const RecordedPrompt& prompt : prompter.prompts()) {
      EXPECT_TRUE(speaksNoChinese(prompt));
    }
  }
}

}  // namespace
