// The program's windows under English: every window, menu, pop-up menu and toolbar that the user can
// open speaks English only, every English text fits the fixed place the design gives its control,
// and access keys stay usable: none shared within a menu or a window, none lost where the Chinese
// text had one.
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include "failing_operations.h"
#include "qt/no_session_bus.h"
#include "qt/shown_texts.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/language.h"
#include "ui/dialogs/password_generator_dialog.h"
#include "window_tour.h"

namespace {

using namespace ui_test;

// The texts of every view of the tour, in the order visited.
using TourTexts = std::vector<std::pair<QString, std::vector<ShownText>>>;

TourTexts textsOfTour() {
  TourTexts texts;
  ProgramSetting setting;
  tourWindows(setting, [&](const QString& view, QWidget& window) { texts.emplace_back(view, shownTexts(window)); });
  return texts;
}

TEST(EnglishWindows, NoWindowMenuOrToolbarShowsAChineseText) {
  widget_driver::application();
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  const TourTexts tour = textsOfTour();
  ASSERT_FALSE(tour.empty());
  for (const auto& [view, texts] : tour) {
    QStringList chinese;
    for (const ShownText& text : texts) {
      if (holdsCjk(text.text)) {
        chinese << describe(text);
      }
    }
    EXPECT_TRUE(chinese.isEmpty()) << view.toStdString() << ": " << chinese.size() << " Chinese texts"
                                   << asFailureLines(chinese);
  }
}

// What a text needs and what its control gives it, in pixels.
struct Room {
  int needed;
  int given;
};

bool placedByHand(const QWidget& widget) {
  return widget.parentWidget() != nullptr && widget.parentWidget()->layout() == nullptr;
}

// Whether `sibling` draws over part of `widget`: a visible control of the same parent whose rectangle
// meets the widget's (a label without text draws nothing).
bool covers(const QWidget& sibling, const QWidget& widget) {
  if (&sibling == &widget || !sibling.isVisible() || !sibling.geometry().intersects(widget.geometry())) {
    return false;
  }
  const auto* label = qobject_cast<const QLabel*>(&sibling);
  return label == nullptr || !label->text().isEmpty();
}

// How far a text may run from the left, or down from the top, of `widget` before a sibling covers it.
int roomBeforeCovered(const QWidget& widget, Qt::Orientation direction) {
  int room = direction == Qt::Horizontal ? widget.width() : widget.height();
  for (const QObject* object : widget.parentWidget()->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(object);
    if (sibling == nullptr || !covers(*sibling, widget)) {
      continue;
    }
    if (direction == Qt::Horizontal && sibling->x() > widget.x()) {
      room = std::min(room, sibling->x() - widget.x());
    } else if (direction == Qt::Vertical && sibling->y() > widget.y()) {
      room = std::min(room, sibling->y() - widget.y());
    }
  }
  return room;
}

// The width a label's text has: a left-aligned one runs under a control placed over its right part.
int labelWidth(const QLabel& label) {
  const QMargins margins = label.contentsMargins();
  const int frame = margins.left() + margins.right() + 2 * label.margin() + std::max(0, label.indent());
  const bool leftAligned = !(label.alignment() & (Qt::AlignRight | Qt::AlignHCenter));
  return (leftAligned ? roomBeforeCovered(label, Qt::Horizontal) : label.width()) - frame;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

// The lines a plain text box lays its text out in, once shown, up to its last line that holds text.
int laidOutLines(const QPlainTextEdit& box) {
  int lines = 0;
  int lastWithText = 0;
  for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
    lines += std::max(1, block.layout()->lineCount());
    if (!block.text().isEmpty()) {
      lastWithText = lines;
    }
  }
  return lastWithText;
}

// Every text of `window` that does not fit its place: "where "text": needs N px, has M".
QStringList misfitsIn(QWidget& window) {
  QStringList misfits;
  const auto check = [&](const QObject& control, const QString& text, const Room& room, const char* unit) {
    if (room.needed > room.given) {
      misfits << QStringLiteral("%1 \"%2\": needs %3 %5, has %4")
                     .arg(pathOf(window, control), text)
                     .arg(room.needed)
                     .arg(room.given)
                     .arg(QString::fromLatin1(unit));
    }
  };
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) {
      continue;
    }
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && placedByHand(*label)) {
      const QString text = label->text();
      if (text.isEmpty()) {
        continue;
      }
      if (label->wordWrap()) {
        check(*label, text, {label->heightForWidth(label->width()), label->height()}, "px of height");
      } else {
        check(*label, text, {widestLine(label->fontMetrics(), text), labelWidth(*label)}, "px");
      }
    } else if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr && placedByHand(*button)) {
      // Not sizeHint(): the style widens every captioned button to at least 80 pixels, wider than the
      // design's buttons of 60. The text needs its width and the button's margins and frame.
      const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      const QString text = withoutAccessKeyMarks(button->text());
      check(*button, text, {button->fontMetrics().horizontalAdvance(text) + margins, button->width()}, "px");
    } else if (auto* box = qobject_cast<QAbstractButton*>(widget);
               box != nullptr && (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)) &&
               placedByHand(*box)) {
      check(*box, box->text(), {box->sizeHint().width(), box->width()}, "px");
    } else if (auto* line = qobject_cast<QLineEdit*>(widget); line != nullptr && placedByHand(*line)) {
      // The frame on either side and the two pixels the edit keeps between frame and text.
      const int margins = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) + 4;
      const QString text = line->placeholderText();
      if (!text.isEmpty()) {
        check(*line, text, {line->fontMetrics().horizontalAdvance(text) + margins, line->width()}, "px");
      }
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget);
               text != nullptr && text->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
      // Without a scroll bar, what does not fit is never seen; nor is what a control placed below covers.
      const int height = std::min(text->viewport()->height(), roomBeforeCovered(*text, Qt::Vertical));
      check(*text, text->toPlainText().section(QLatin1Char('\n'), 0, 0) + QStringLiteral("…"),
            {laidOutLines(*text) * text->fontMetrics().lineSpacing(), height}, "px of height");
    } else if (auto* toolBar = qobject_cast<QToolBar*>(widget)) {
      // Every button in the toolbar itself, none pushed into its overflow menu.
      for (QAction* action : toolBar->actions()) {
        QWidget* item = toolBar->widgetForAction(action);
        if (action->isSeparator() || item == nullptr) {
          continue;
        }
        const int right = item->isVisible() ? item->geometry().right() + 1 : toolBar->width() + 1;
        check(*action, action->text(), {right, toolBar->width()}, "px of the toolbar");
      }
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
      for (QAction* action : bar->actions()) {
        const QRect place = bar->actionGeometry(action);
        const int right = place.isEmpty() ? bar->width() + 1 : place.right() + 1;
        const QObject& item = action->menu() != nullptr ? static_cast<const QObject&>(*action->menu()) : *action;
        check(item, action->text(), {right, bar->width()}, "px of the menu bar");
      }
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
      QHeaderView* header = table->horizontalHeader();
      const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int c = 0; c < table->columnCount(); ++c) {
        if (const QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
          check(*header, item->text(),
                {header->fontMetrics().horizontalAdvance(item->text()) + margins, header->sectionSize(c)}, "px");
        }
      }
    }
  }
  return misfits;
}

QStringList misfitsOfTour() {
  QStringList misfits;
  ProgramSetting setting;
  tourWindows(setting, [&](const QString& view, QWidget& window) {
    for (const QString& misfit : misfitsIn(window)) {
      misfits << view + QStringLiteral(": ") + misfit;
    }
  });
  return misfits;
}

// The misfits `misfitsOf` finds are none, first under the design's own texts, which were made for
// these places and so show the measure right, then under English.
void expectNoMisfitsInEitherLanguage(const std::function<QStringList()>& misfitsOf) {
  const QStringList chinese = misfitsOf();
  EXPECT_TRUE(chinese.isEmpty()) << "the design's own texts do not fit:" << asFailureLines(chinese);

  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  const QStringList misfits = misfitsOf();
  EXPECT_TRUE(misfits.isEmpty()) << misfits.size() << " English texts do not fit:" << asFailureLines(misfits);
}

TEST(EnglishWindows, EveryTextFitsThePlaceOfItsControlAsTheChineseOneDoes) {
  widget_driver::application();
  expectNoMisfitsInEitherLanguage(misfitsOfTour);
}

// Two states the tour does not pass through: the wizard whose conversion did not reach the disk, and
// the generator when the system gives no random numbers. No test can take the random numbers away,
// so that text is put into its label as the generator puts it.
const char* const kNoRandomNumbers = "无法取得系统的随机数，不能生成密码。";

QStringList misfitsOfRareStates() {
  QStringList misfits;
  ProgramSetting setting;
  setting.open();
  ProgramSetting::whileModal([&] { setting.trigger(MainCommand::ChangePassword); },
                             [&](QWidget& wizard) {
                               ProgramSetting::setText(wizard, "编辑框_密码1", QStringLiteral("new"));
                               ProgramSetting::setText(wizard, "编辑框_密码2", QStringLiteral("new"));
                               {
                                 const FailingOperations failing(ENOSPC, "write");
                                 ProgramSetting::click(wizard, "按钮_next");
                               }
                               for (const QString& misfit : misfitsIn(wizard)) {
                                 misfits << QStringLiteral("conversion failed: ") + misfit;
                               }
                               ProgramSetting::click(wizard, "按钮_next");
                             });
  PasswordGeneratorDialog generator;
  EXPECT_TRUE(widget_driver::showActive(generator));
  if (auto* strength = widget_driver::control<QLabel>(generator, "标签_强度")) {
    strength->setText(QCoreApplication::translate("PasswordGeneratorDialog", kNoRandomNumbers));
  }
  for (const QString& misfit : misfitsIn(generator)) {
    misfits << QStringLiteral("no random numbers: ") + misfit;
  }
  generator.close();
  return misfits;
}

TEST(EnglishWindows, TheTextsOfRareStatesFitTheirPlacesToo) {
  widget_driver::application();
  expectNoMisfitsInEitherLanguage(misfitsOfRareStates);

  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  EXPECT_FALSE(holdsCjk(QCoreApplication::translate("PasswordGeneratorDialog", kNoRandomNumbers)))
      << "the generator's text has its English";
}

// The items that share access keys in each view, by view and scope.
using KeyedItems = std::map<std::pair<QString, QString>, std::vector<ShownText>>;

KeyedItems keyedItems(const TourTexts& tour) {
  KeyedItems items;
  for (const auto& [view, texts] : tour) {
    for (const ShownText& text : texts) {
      if (!text.keyScope.isEmpty() && text.shown) {
        items[{view, text.keyScope}].push_back(text);
      }
    }
  }
  return items;
}

TEST(EnglishWindows, NoTwoItemsOfAMenuOrWindowShareAnAccessKeyAndNoneIsLost) {
  widget_driver::application();
  const KeyedItems chinese = keyedItems(textsOfTour());
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  const KeyedItems translated = keyedItems(textsOfTour());
  ASSERT_FALSE(translated.empty());

  // A menu of the main window is the same in every view of it: each fault is told once.
  std::set<QString> told;
  const auto tell = [&](const QString& fault) {
    if (told.insert(fault).second) {
      ADD_FAILURE() << fault.toStdString();
    }
  };
  for (const auto& [scope, items] : translated) {
    std::map<QChar, QStringList> byKey;
    for (const ShownText& item : items) {
      if (const QChar key = accessKeyOf(item.text); !key.isNull()) {
        byKey[key] << describe(item);
      }
    }
    for (const auto& [key, sharing] : byKey) {
      if (sharing.size() > 1) {
        tell(QStringLiteral("%1: the access key %2 is shared by%3")
                 .arg(scope.second, QString(key), QString::fromStdString(asFailureLines(sharing))));
      }
    }
  }

  for (const auto& [scope, items] : chinese) {
    const auto found = translated.find(scope);
    for (const ShownText& item : items) {
      if (accessKeyOf(item.text).isNull() || item.fromQt) {
        continue;
      }
      const ShownText* english = nullptr;
      if (found != translated.end()) {
        for (const ShownText& candidate : found->second) {
          if (candidate.where == item.where && candidate.kind == item.kind) {
            english = &candidate;
          }
        }
      }
      if (english == nullptr) {
        tell(QStringLiteral("%1 has an access key; its English is missing").arg(describe(item)));
      } else if (accessKeyOf(english->text).isNull()) {
        tell(QStringLiteral("%1 has an access key; its English \"%2\" has none").arg(describe(item), english->text));
      }
    }
  }
}

// Under English every item of the menu bar's menus and of the two pop-up menus, and every check box
// of the password generator, can be reached by its access key, whether or not the Chinese text of
// the design has one.
TEST(EnglishWindows, EveryMenuItemAndEveryCheckBoxHasAnAccessKey) {
  widget_driver::application();
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  QStringList keyless;
  const auto check = [&](const QString& where, const QString& text) {
    if (accessKeyOf(text).isNull()) {
      keyless << where + QStringLiteral(": ") + text;
    }
  };
  const auto checkItems = [&](const QMenu& menu) {
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) {
        check(menu.objectName(), action->text());
      }
    }
  };

  ProgramSetting setting;
  setting.open();
  MainWindow& window = *setting.window;
  for (const QAction* menu : window.menuBar()->actions()) {
    ASSERT_NE(menu->menu(), nullptr);
    checkItems(*menu->menu());
  }
  // A pop-up menu names its items while it is open.
  for (PopUpMenu* menu : {window.groupMenu(), window.accountMenu()}) {
    EXPECT_TRUE(ProgramSetting::whilePopUp([&] { menu->popUp(window.mapToGlobal(QPoint(40, 80)), true); },
                                           [&](QMenu& open) { checkItems(open); }));
  }
  PasswordGeneratorDialog generator;
  const QList<QCheckBox*> boxes = generator.findChildren<QCheckBox*>();
  EXPECT_FALSE(boxes.isEmpty());
  for (const QCheckBox* box : boxes) {
    check(box->objectName(), box->text());
  }
  EXPECT_TRUE(keyless.isEmpty()) << keyless.size() << " without an access key:" << asFailureLines(keyless);
}

// The fields of a record and the wizard are named in whole words, each fitting its place (the test
// above of every text's room): the password field as "Secret:", since "Password:" is wider than the
// 40 pixels the design gives the label.
TEST(EnglishWindows, TheFieldsOfARecordAndTheWizardAreNamedInWholeWords) {
  widget_driver::application();
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  ProgramSetting setting;
  setting.open();
  EXPECT_TRUE(ProgramSetting::whileModal([&] { setting.trigger(MainCommand::AddAccount); },
                                         [&](QWidget& dialog) {
                                           EXPECT_EQ(dialog.findChild<QLabel*>("标签5")->text(), "Name:");
                                           EXPECT_EQ(dialog.findChild<QLabel*>("标签1")->text(), "Login:");
                                           EXPECT_EQ(dialog.findChild<QLabel*>("标签3")->text(), "Secret:");
                                           dialog.close();
                                         }));
  PasswordGeneratorDialog generator;
  EXPECT_EQ(generator.findChild<QLabel*>("标签_生成的密码")->text(), "Secret:");
  // The wizard's title bar says what it is, not the program's name, wherever it is opened from.
  EXPECT_TRUE(ProgramSetting::whileModal([&] { setting.trigger(MainCommand::ChangePassword); },
                                         [&](QWidget& wizard) {
                                           EXPECT_EQ(wizard.windowTitle(), "Change Password");
                                           wizard.close();
                                         }));
  ChangePasswordWizard firstRun(setting.session, setting.prompter);
  EXPECT_EQ(firstRun.windowTitle(), "Change Password");
}

}  // namespace
