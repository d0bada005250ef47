// The language of the interface: chosen from the environment as gettext programs choose (LANGUAGE's
// list unless the locale is C or POSIX, then the first of LC_ALL, LC_MESSAGES and LANG), and the
// English translation installed only while its InstalledLanguage lives.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "qt/widget_driver.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/language.h"

namespace {

// Only the failure messages below use this, and any value other than English prints as "Chinese".
const char* nameOf(UiLanguage language) {
  return language == UiLanguage::English ? "English" : "Chinese";
}

// Each case is a complete environment. languageFromEnvironment gets it only through the lookup
// callback, so the test sets no real variable. A variable missing from the map counts as unset,
// while an empty string is a value that is set but empty.
TEST(Language, ChosenFromTheEnvironmentAsGettextChooses) {
  using Environment = std::map<std::string, std::string>;
  // For example, LANGUAGE "de::en_GB:zh" with LANG zh_CN expects English. "de" has no translation,
  // the empty entry is passed over, and "en_GB" stands for English with its region dropped, so the
  // choice is made before "zh" is reached.
  const struct {
    const char* name;
    Environment environment;
    UiLanguage expected;
  } cases[] = {
      {"nothing set", {}, UiLanguage::Chinese},
      {"an English locale", {{"LANG", "en_US.UTF-8"}}, UiLanguage::English},
      {"English without a region", {{"LANG", "en"}}, UiLanguage::English},
      {"British English", {{"LANG", "en_GB.UTF-8"}}, UiLanguage::English},
      {"a Chinese locale", {{"LANG", "zh_CN.UTF-8"}}, UiLanguage::Chinese},
      {"Chinese of Taiwan", {{"LANG", "zh_TW.UTF-8"}}, UiLanguage::Chinese},
      {"the C locale", {{"LANG", "C"}}, UiLanguage::Chinese},
      {"the POSIX locale", {{"LANG", "POSIX"}}, UiLanguage::Chinese},
      {"a language without a translation", {{"LANG", "de_DE.UTF-8"}}, UiLanguage::Chinese},
      {"LC_ALL beats LC_MESSAGES and LANG",
       {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
       UiLanguage::English},
      {"LC_ALL beats LC_MESSAGES and LANG, the other way",
       {{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}},
       UiLanguage::Chinese},
      {"LC_MESSAGES beats LANG", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, UiLanguage::English},
      {"LC_MESSAGES beats LANG, the other way",
       {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}},
       UiLanguage::Chinese},
      {"LC_ALL set to C beats an English LANG", {{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, UiLanguage::Chinese},
      {"LANGUAGE's first choice", {{"LANGUAGE", "en:zh"}, {"LANG", "zh_CN.UTF-8"}}, UiLanguage::English},
      {"LANGUAGE's first choice, the other way", {{"LANGUAGE", "zh:en"}, {"LANG", "en_US.UTF-8"}}, UiLanguage::Chinese},
      {"LANGUAGE passes over a language without a translation",
       {{"LANGUAGE", "fr:zh"}, {"LANG", "en_US.UTF-8"}},
       UiLanguage::Chinese},
      {"LANGUAGE passes over an empty entry and regions",
       {{"LANGUAGE", "de::en_GB:zh"}, {"LANG", "zh_CN.UTF-8"}},
       UiLanguage::English},
      {"LANGUAGE without any choice leaves it to the locale",
       {{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}},
       UiLanguage::English},
      {"LANGUAGE is ignored under the C locale", {{"LANGUAGE", "en"}, {"LANG", "C"}}, UiLanguage::Chinese},
      {"LANGUAGE is ignored under the POSIX locale", {{"LANGUAGE", "en"}, {"LC_ALL", "POSIX"}}, UiLanguage::Chinese},
      {"LANGUAGE is ignored when no locale is set", {{"LANGUAGE", "en"}}, UiLanguage::Chinese},
      {"LANGUAGE is ignored when LC_ALL is C",
       {{"LANGUAGE", "en"}, {"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}},
       UiLanguage::Chinese},
      {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, UiLanguage::English},
      {"an empty LC_MESSAGES counts as unset", {{"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, UiLanguage::English},
      {"an empty LANGUAGE counts as unset", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, UiLanguage::English},
      {"all of them empty", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}}, UiLanguage::Chinese},
  };
  // The order of the cases does not matter, because each call gets only its own map.
  for (const auto& c : cases) {
    // The lookup returns nullptr for a name the map lacks. Otherwise it returns a pointer into the
    // map's string, which stays valid for as long as `c` does.
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    // The function is called a second time only to name the language it chose in the failure
    // message.
    EXPECT_EQ(languageFromEnvironment(lookup), c.expected)
        << c.name << ": " << nameOf(languageFromEnvironment(lookup)) << " instead of " << nameOf(c.expected);
  }
}

// Widgets take their texts when they are built: one built while the English translation is installed
// speaks English, one built after it has gone speaks Chinese again.
TEST(Language, TheEnglishTranslationHoldsOnlyWhileItsObjectLives) {
  // This runs before any AboutWindow is built, because Qt needs an application object to exist
  // before a widget can be constructed.
  widget_driver::application();
  const std::string chinese = "关于 Quorvel";
  // Each AboutWindow here is a temporary, built and read at once. With no translation installed,
  // its title comes out in Chinese.
  EXPECT_EQ(AboutWindow().windowTitle().toStdString(), chinese);
  {
    // The translation is installed only while `english` lives in this block. The ASSERT makes a
    // translation that failed to load stop the test here, rather than show up as a wrong title.
    const InstalledLanguage english(UiLanguage::English);
    ASSERT_TRUE(english.loaded());
    EXPECT_EQ(AboutWindow().windowTitle().toStdString(), "About Quorvel");
  }
  // By this point the InstalledLanguage destructor has run, so a window built now takes the
  // Chinese texts again.
  EXPECT_EQ(AboutWindow().windowTitle().toStdString(), chinese);
}

}  // namespace
