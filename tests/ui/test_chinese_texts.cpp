// The program's own Chinese under a Chinese or a C locale: the language chosen from such an
// environment installs nothing that changes a text of the program, so every window, menu and
// toolbar reads exactly as it does with no translation at all, the design's texts among them.
#include <cstdlib>
#include <map>
#include <string>

#include <QFileInfo>
#include <QLibraryInfo>

#include "qt/no_session_bus.h"
#include "qt/shown_texts.h"
#include "ui/dialogs/language.h"
#include "window_tour.h"

namespace {

using namespace ui_test;

// Every text of the tour as "view | where [kind]: text", with the data folder's temporary path named
// <folder> and the password generator's password, drawn afresh each time, named <drawn>. Qt's own items of a line
// edit's pop-up menu are left out: Chinese brings Qt's Chinese for them, which is the point of installing it.
QStringList textsOfTour() {
  QStringList texts;
  ProgramSetting setting;
  const QString folder = QString::fromStdString(setting.folder.path());
  tourWindows(setting, [&](const QString& view, QWidget& window) {
    for (ShownText text : shownTexts(window)) {
      if (text.fromQt) {
        continue;
      }
      if (text.kind == ShownText::Kind::Content && text.where.endsWith(QStringLiteral("编辑框_生成的密码"))) {
        text.text = QStringLiteral("<drawn>");
      }
      QString entry = view + QStringLiteral(" | ") + describe(text);
      texts << entry.replace(folder, QStringLiteral("<folder>"));
    }
  });
  return texts;
}

// The entries of `texts` that `others` does not hold.
QStringList missingFrom(const QStringList& texts, const QStringList& others) {
  QStringList missing;
  for (const QString& text : texts) {
    if (!others.contains(text)) {
      missing << text;
    }
  }
  return missing;
}

TEST(ChineseTexts, AChineseOrCLocaleShowsExactlyTheTextsBuiltWithoutTranslation) {
  widget_driver::application();
  const QStringList untranslated = textsOfTour();
  ASSERT_FALSE(untranslated.isEmpty());
  // The design's own texts, as the windows hold them.
  for (const char* text :
       {"main window | MainWindow › QMenuBar › 菜单_程序 [menu item]: \"程序(&P)\"",
        "About window | 关于窗口 [title]: \"关于 Quorvel\"", "move dialog | 移动窗口 › 按钮_确定 [caption]: \"确定\"",
        "account dialog, add | 帐号窗口 › 标签5 [caption]: \"名称：\""}) {
    EXPECT_TRUE(untranslated.contains(QString::fromUtf8(text))) << text;
  }

  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
  } cases[] = {
      {"LANG=C", {{"LANG", "C"}}},
      {"LANG=zh_CN.UTF-8", {{"LANG", "zh_CN.UTF-8"}}},
      {"LANGUAGE=en under LC_ALL=C", {{"LANGUAGE", "en"}, {"LC_ALL", "C"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UiLanguage language = languageFromEnvironment([&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    ASSERT_EQ(language, UiLanguage::Chinese);
    const InstalledLanguage installed(language);
    EXPECT_TRUE(installed.loaded());
    const QStringList texts = textsOfTour();
    EXPECT_EQ(texts.size(), untranslated.size());
    const QStringList changed = missingFrom(untranslated, texts);
    EXPECT_TRUE(changed.isEmpty()) << "texts changed:" << asFailureLines(changed)
                                   << "\ninto:" << asFailureLines(missingFrom(texts, untranslated));
  }
}

// What installing Chinese is for: Qt's own items of a line edit's pop-up menu in Chinese, where the
// system has Qt's Chinese translation.
TEST(ChineseTexts, ChineseBringsQtsOwnChineseForALineEditsPopUpMenu) {
  widget_driver::application();
  const QString qtChinese = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
  if (!QFileInfo::exists(qtChinese)) {
    GTEST_SKIP() << "no " << qtChinese.toStdString();
  }
  const InstalledLanguage chinese(UiLanguage::Chinese);
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  ASSERT_FALSE(menu->actions().isEmpty());
  EXPECT_TRUE(holdsCjk(menu->actions().constFirst()->text())) << menu->actions().constFirst()->text().toStdString();
}

}  // namespace
