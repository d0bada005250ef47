// The language the interface speaks. The texts in the code are the program's Chinese ones and need
// no translation; English comes from the translation compiled into the program (translations/*.ts).
//
// The choice follows the locale the way gettext programs do: LANGUAGE, a colon-separated list of
// preferences, is read first unless the locale is C or POSIX; then the first of LC_ALL, LC_MESSAGES
// and LANG that is set. A preference beginning with "en" gives English, one beginning with "zh" gives
// Chinese, any other is passed over; when none decides, the program speaks Chinese.
#pragma once

#include <QTranslator>
#include <functional>
#include <memory>

class QCoreApplication;

enum class UiLanguage { Chinese, English };

// The variable's value, or null when it is not set (std::getenv's contract).
using EnvironmentLookup = std::function<const char*(const char*)>;

UiLanguage languageFromEnvironment(const EnvironmentLookup& lookup);
UiLanguage languageFromEnvironment();  // the process's own environment

// The translator of one language, installed into the application while this object lives; widgets
// take their texts when they are built, so it is made before any of them. English installs the
// program's own translation; Chinese installs Qt's Chinese texts for its own widgets (the line edits'
// pop-up menu, the file dialog) when the system has them, and changes none of the program's texts.
class InstalledLanguage {
 public:
  explicit InstalledLanguage(UiLanguage language);
  ~InstalledLanguage();
  InstalledLanguage(const InstalledLanguage&) = delete;
  InstalledLanguage& operator=(const InstalledLanguage&) = delete;

  // False when English was asked for and its translation could not be loaded or installed (there
  // is no application object yet); the program then speaks Chinese.
  bool loaded() const { return loaded_; }

 private:
  std::unique_ptr<QTranslator> translator_;  // null when none was installed
  bool loaded_ = false;
};
