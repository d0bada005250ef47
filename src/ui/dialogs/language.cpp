/*
 * Picks the interface language from the environment and keeps one translator installed. The locale
 * is the first non-empty of LC_ALL, LC_MESSAGES and LANG; LANGUAGE's list decides first unless
 * that locale is plain, and the locale's prefix decides last. InstalledLanguage removes its
 * translator when it is destroyed.
 */
#include "ui/dialogs/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdlib>
#include <string_view>

namespace {

enum class Preference { English, Chinese, Other };

// Only the prefix counts: "en_GB.UTF-8" gives English, "zh_TW" gives Chinese, and "fr" or "" gives
// Other.
Preference preferenceOf(std::string_view name) {
  if (name.starts_with("en")) {
    return Preference::English;
  }
  if (name.starts_with("zh")) {
    return Preference::Chinese;
  }
  return Preference::Other;
}

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

UiLanguage languageFromEnvironment(const EnvironmentLookup& lookup) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty value counts as unset, so LC_ALL="" passes the choice on to LC_MESSAGES.
    if (const char* value = lookup(name); isSet(value)) {
      locale = value;
      break;
    }
  }
  // gettext reads LANGUAGE only when the locale is a real one: under C or POSIX it is ignored.
  const bool plainLocale = locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
  if (const char* list = lookup("LANGUAGE"); isSet(list) && !plainLocale) {
    std::string_view rest = list;
    // Example: LANGUAGE="fr:zh_CN:en" gives Chinese: "fr" is passed over and "zh_CN" decides
    // before "en" is reached.
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const Preference preference = preferenceOf(rest.substr(0, colon));
      if (preference != Preference::Other) {
        return preference == Preference::English ? UiLanguage::English : UiLanguage::Chinese;
      }
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  // Reached when LANGUAGE decides nothing; any locale not beginning with "en", empty and C
  // included, gives Chinese.
  return preferenceOf(locale) == Preference::English ? UiLanguage::English : UiLanguage::Chinese;
}

UiLanguage languageFromEnvironment() {
  return languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

InstalledLanguage::InstalledLanguage(UiLanguage language) {
  auto translator = std::make_unique<QTranslator>();
  const bool found = language == UiLanguage::English
                         ? translator->load(QStringLiteral(":/translations/quorvel_en.qm"))
                         : translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Installing fails only without an application object.
  if (found && QCoreApplication::installTranslator(translator.get())) {
    // The translator is kept only once it is installed; one that failed to load or install is
    // destroyed when the constructor ends.
    translator_ = std::move(translator);
  }
  // Without Qt's own Chinese the program's texts are still its Chinese ones; without the English
  // translation the program does not speak English.
  loaded_ = translator_ != nullptr || language != UiLanguage::English;
}

InstalledLanguage::~InstalledLanguage() {
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
  }
}
