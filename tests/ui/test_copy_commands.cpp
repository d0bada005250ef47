// Copying without showing, in the real main window: Ctrl+B and Ctrl+C, the 帐号 menu's and the pop-up
// menu's items and the view dialog's keys and menu put the identifier or the password on the clipboard
// with the password-manager hint; the notice says for how long, as config.ini's [options] sets it;
// the copy goes when its time is up and when the program ends, and another copy made meanwhile stays.
// Whatever is copied or cut out of the account dialog's protected boxes goes the same way. (What
// another X client sees, PRIMARY included, is in test_clipboard_x11.cpp.)
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "main_window_test_support.h"
#include "qt/prompt_check.h"
#include "ui/dialogs/secret_clipboard.h"

namespace {

using namespace ui_test;

// Every test seeds and reads this one application clipboard, so a value left by one case is what
// the next case sees unless it is reset first.
QClipboard& clipboard() {
  return *QGuiApplication::clipboard();
}

class CopyCommandsTest : public MainWindowTest {
 protected:
  // Each test starts from an empty clipboard, so nothing copied by an earlier test or outside the
  // program can pass for a copy made here.
  CopyCommandsTest() { clipboard().clear(); }

  // Group 1 with accounts A, B and C.
  void openWithAGroup() {
    // Rows 0, 1 and 2 are A, B and C; the cases below expect B's identifier and password to read
    // id-B and pw-B.
    addGroup("一", {"A", "B", "C"});
    openWindow();
  }
  // Every test that calls this writes the file before opening the window, whose keeping time is
  // then checked against it.
  void writeConfig(const std::string& bytes) { TempFolder::write(profile::layoutPathOf(folder.path()), bytes); }
  // A hidden notice reads as an empty string, so comparing with QString() means no notice is
  // shown, whatever text the label still holds.
  QString notice() const {
    const QLabel* label = window->clipboardNotice();
    return label->isVisible() ? label->text() : QString();
  }
  // The bytes offered under the password-manager hint's type; a copy made through the secret
  // clipboard offers "secret" here.
  static QByteArray hint() { return clipboard().mimeData()->data(kPasswordManagerHint); }
};

TEST_F(CopyCommandsTest, KeysAndMenuItemsCopyTheLowestSelectedAccountsIdOrPasswordWithTheHint) {
  openWithAGroup();
  const struct {
    const char* what;
    std::function<void()> copy;
    QString copied;
    QString notice;
  } cases[] = {
      {"Ctrl+B", [&] { pressKey(*window, Qt::Key_B, Qt::ControlModifier); }, "id-B", "帐号已复制，20 秒后从剪贴板清除"},
      {"Ctrl+C", [&] { pressKey(*window, Qt::Key_C, Qt::ControlModifier); }, "pw-B", "密码已复制，20 秒后从剪贴板清除"},
      {"帐号 › 复制帐号", [&] { trigger(MainCommand::CopyId); }, "id-B", "帐号已复制，20 秒后从剪贴板清除"},
      {"pop-up 复制密码",
       [&] {
         // The right click lands on the centre of row 1's second cell, so the pop-up menu acts on
         // B, as the keys do.
         EXPECT_TRUE(chooseInPopUp(accountList(), accountList().visualItemRect(accountList().item(1, 1)).center(),
                                   MainCommand::CopyPassword));
       },
       "pw-B", "密码已复制，20 秒后从剪贴板清除"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeding "before" means a copy that did nothing shows as "before", not as the previous case's
    // pw-B or id-B.
    clipboard().setText("before");
    // Rows 2 and 1 are selected in that order; every case expects B, the lowest selected row, not
    // C, the last one selected.
    selectAccountRows({2, 1});
    accountList().setFocus();
    c.copy();
    EXPECT_EQ(clipboard().text(), c.copied);
    EXPECT_EQ(hint(), "secret");
    EXPECT_EQ(notice(), c.notice);
    // The label's tooltip carries the same sentence as its text.
    EXPECT_EQ(window->clipboardNotice()->toolTip(), c.notice);
  }
  // Across all four ways, copying with a selection never asks the user anything.
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(CopyCommandsTest, WithoutASelectionTheKeysAndTheMenuBarPromptAndCopyNothing) {
  openWithAGroup();
  clipboard().setText("before");
  for (const auto& copy : std::vector<std::function<void()>>{[&] { pressKey(*window, Qt::Key_C, Qt::ControlModifier); },
                                                             [&] { pressKey(*window, Qt::Key_B, Qt::ControlModifier); },
                                                             [&] { trigger(MainCommand::CopyPassword); }}) {
    // Clearing before each way makes the count of one prompt belong to that way alone.
    prompter.clear();
    copy();
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_TRUE(
        isMessageBox(prompter.prompts()[0], "请选择一个帐号！", "警告", PromptIcon::Warning, PromptButtons::Ok));
  }
  EXPECT_EQ(clipboard().text(), "before");
  EXPECT_EQ(notice(), QString());
}

// Traced cases: no file, -3, "soon" or the key under [winfo] all give the default of 20 seconds; "
// 45 " is read as 45 despite its spaces; 0 keeps the copy with no time, so the notice drops its
// "，N 秒后…" part.
TEST_F(CopyCommandsTest, TheKeepingTimeComesFromTheOptionsOfConfigIniWhichAClosingLeavesAlone) {
  const struct {
    const char* config;
    long long seconds;
    QString notice;
  } cases[] = {
      {nullptr, 20, "密码已复制，20 秒后从剪贴板清除"},
      {"[options]\r\nclipboard.seconds=5\r\n", 5, "密码已复制，5 秒后从剪贴板清除"},
      {"[options]\r\nclipboard.seconds= 45 \r\n", 45, "密码已复制，45 秒后从剪贴板清除"},
      {"[options]\r\nclipboard.seconds=0\r\n", 0, "密码已复制"},
      {"[options]\r\nclipboard.seconds=-3\r\n", 20, "密码已复制，20 秒后从剪贴板清除"},
      {"[options]\r\nclipboard.seconds=soon\r\n", 20, "密码已复制，20 秒后从剪贴板清除"},
      {"[winfo]\r\nclipboard.seconds=5\r\n", 20, "密码已复制，20 秒后从剪贴板清除"},
  };
  addGroup("一", {"A"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config != nullptr ? c.config : "no config.ini");
    // Removing the file first keeps a previous case's config.ini from carrying over; the first
    // case runs with no file at all.
    std::filesystem::remove(profile::layoutPathOf(folder.path()));
    if (c.config != nullptr) {
      writeConfig(c.config);
    }
    openWindow();
    EXPECT_EQ(window->clipboard().keep(), std::chrono::seconds(c.seconds));
    selectAccountRows({0});
    pressKey(*window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(notice(), c.notice);
    // After the close, the file must still hold the written text verbatim, whatever else it then
    // holds.
    window->close();
    if (c.config != nullptr) {
      EXPECT_NE(TempFolder::read(profile::layoutPathOf(folder.path())).find(c.config), std::string::npos);
    }
    // The window is destroyed before the next case opens a fresh one that reads the new file.
    window.reset();
  }
}

// With a keeping time of one second, the copy must leave the clipboard on its own, and not before
// that second has passed.
TEST_F(CopyCommandsTest, TheCopyGoesWhenItsTimeIsUpAndTheNoticeWithIt) {
  writeConfig("[options]\r\nclipboard.seconds=1\r\n");
  openWithAGroup();
  selectAccountRows({0});
  QElapsedTimer sinceCopy;
  sinceCopy.start();
  pressKey(*window, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(clipboard().text(), "pw-A");
  EXPECT_EQ(notice(), "密码已复制，1 秒后从剪贴板清除");
  const QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!clipboard().text().isEmpty() && !deadline.hasExpired()) {
    // Waiting for events, at most 50 ms at a time, lets the program's clearing timer fire; the
    // 30-second deadline is only a bound for a copy that never goes.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(clipboard().text(), "");
  EXPECT_GE(sinceCopy.elapsed(), 1000) << "not before its time";
  EXPECT_EQ(notice(), QString());
}

// The program's end takes its copy away only while the clipboard still holds it; once the user
// copies something else, the notice goes at once and the user's text outlives the program.
TEST_F(CopyCommandsTest, TheCopyGoesWithTheProgramButAnotherCopyStays) {
  addGroup("一", {"A"});
  const struct {
    const char* what;
    bool copiedAgain;
    std::function<void()> end;
  } cases[] = {
      {"the window goes", false, [&] { window.reset(); }},
      {"程序 › 退出", false, [&] { trigger(MainCommand::Exit); }},
      {"the window goes after another copy", true, [&] { window.reset(); }},
      {"程序 › 退出 after another copy", true, [&] { trigger(MainCommand::Exit); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openWindow();
    selectAccountRows({0});
    pressKey(*window, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(clipboard().text(), "pw-A");
    if (c.copiedAgain) {
      clipboard().setText("copied by the user");
      EXPECT_EQ(notice(), QString());
    }
    c.end();
    // The window is reset in every case, so the Exit cases are also checked after it is gone;
    // resetting an already empty pointer does nothing.
    window.reset();
    EXPECT_EQ(clipboard().text(), c.copiedAgain ? "copied by the user" : "");
  }
}

// Without a selection, the dialog's Ctrl+B and Ctrl+C copy the whole identifier and password; with
// text selected in the focused box, Ctrl+C copies only that text, and the identifier box's pop-up
// menu is the dialog's own.
TEST_F(CopyCommandsTest, TheViewDialogCopiesByKeyAndByItsMenuAndLeavesSelectedTextToTheBox) {
  openWithAGroup();
  selectAccountRows({1});
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::ViewAccount); },
                         [&](QWidget& dialog) {
                           auto* name = dialog.findChild<QLineEdit*>("编辑框_名称");
                           auto* id = dialog.findChild<QLineEdit*>("编辑框_帐号");
                           ASSERT_TRUE(widget_driver::showActive(dialog));
                           // Pending events are processed so that the focus has settled on the
                           // name box before it is checked.
                           QApplication::processEvents();
                           ASSERT_EQ(QApplication::focusWidget(), name);
                           pressKey(dialog, Qt::Key_B, Qt::ControlModifier);
                           EXPECT_EQ(clipboard().text(), "id-B");
                           pressKey(dialog, Qt::Key_C, Qt::ControlModifier);
                           EXPECT_EQ(clipboard().text(), "pw-B");
                           EXPECT_EQ(hint(), "secret");
                           EXPECT_EQ(notice(), "密码已复制，20 秒后从剪贴板清除");

                           // A selection is the box's to copy, as anywhere else.
                           name->selectAll();
                           pressKey(dialog, Qt::Key_C, Qt::ControlModifier);
                           // The name box of account B holds "B", so the whole selected name is
                           // copied instead of the password.
                           EXPECT_EQ(clipboard().text(), "B");

                           // The event is sent straight to the identifier box at local point (5,
                           // 5), with the matching global position; whilePopUp reports whether a
                           // menu appeared at all.
                           const bool shown = whilePopUp(
                               [&] {
                                 QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                                         id->mapToGlobal(QPoint(5, 5)));
                                 QApplication::sendEvent(id, &event);
                               },
                               [&](QMenu& menu) {
                                 EXPECT_EQ(menu.objectName(), "右键菜单_查看");
                                 QStringList captions;
                                 for (QAction* action : menu.actions()) {
                                   captions.push_back(action->text());
                                 }
                                 EXPECT_EQ(captions, (QStringList{"复制帐号(&B)", "复制密码(&C)"}));
                                 // The first item, 复制帐号, is triggered, so the clipboard goes back
                                 // from "B" to id-B.
                                 menu.actions().at(0)->trigger();
                               });
                           EXPECT_TRUE(shown);
                           EXPECT_EQ(clipboard().text(), "id-B");
                           dialog.close();
                         }));
}

// In every mode, a selection in the identifier, password, e-mail or notes box is copied (or cut)
// only through the secret clipboard: with the hint for clipboard managers, its keeping time and the
// notice naming the field, whether by key or by the box's own pop-up menu.
TEST_F(CopyCommandsTest, WhatIsCopiedOutOfAProtectedBoxGoesThroughTheSecretClipboard) {
  // A one-second keeping time makes every notice read "1 秒".
  addGroup("一", {"A", "B"});
  TempFolder::write(profile::layoutPathOf(folder.path()), "[options]\r\nclipboard.seconds=1\r\n");
  openWindow();
  // The loops below give 2 modes × 4 boxes × 5 ways = 40 runs; view skips both cuts in every box
  // (8) and the menu copy in the identifier and password boxes (2), so 30 runs remain.
  enum class Way { CtrlC, CtrlInsert, MenuCopy, CtrlX, MenuCut };
  const struct {
    const char* box;
    const char* notice;
  } boxes[] = {
      {"编辑框_帐号", "帐号已复制，1 秒后从剪贴板清除"},
      {"编辑框_密码", "密码已复制，1 秒后从剪贴板清除"},
      {"编辑框_邮箱", "邮箱已复制，1 秒后从剪贴板清除"},
      {"编辑框_补充信息", "补充信息已复制，1 秒后从剪贴板清除"},
  };
  const struct {
    const char* name;
    Way way;
    bool cuts;
  } ways[] = {
      {"Ctrl+C", Way::CtrlC, false}, {"Ctrl+Insert", Way::CtrlInsert, false}, {"menu 复制", Way::MenuCopy, false},
      {"Ctrl+X", Way::CtrlX, true},  {"menu 剪切", Way::MenuCut, true},
  };
  const struct {
    const char* name;
    MainCommand command;
  } modes[] = {{"view", MainCommand::ViewAccount}, {"edit", MainCommand::EditAccount}};
  for (const auto& mode : modes) {
    for (const auto& box : boxes) {
      for (const auto& way : ways) {
        const bool view = mode.command == MainCommand::ViewAccount;
        if (way.cuts && view) {
          continue;  // nothing can be cut out of a box that cannot be changed
        }
        if (way.way == Way::MenuCopy && view &&
            (std::string(box.box) == "编辑框_帐号" || std::string(box.box) == "编辑框_密码")) {
          continue;  // their menu is the view dialog's, which copies the whole field
        }
        SCOPED_TRACE(std::string(mode.name) + ", " + box.box + ", " + way.name);
        clipboard().setText("before");
        selectAccountRows({1});
        // Both values are filled inside the dialog callback and checked after whileModal returns.
        QString selected;
        QString left;
        EXPECT_TRUE(whileModal(
            [&] { trigger(mode.command); },
            [&](QWidget& dialog) {
              showActive(dialog);
              QWidget* target = control<QWidget>(dialog, box.box);
              target->setFocus();
              // The first four characters are selected.
              if (auto* line = qobject_cast<QLineEdit*>(target)) {
                line->setSelection(0, 4);
                selected = line->selectedText();
              } else {
                auto* text = qobject_cast<QPlainTextEdit*>(target);
                QTextCursor cursor = text->textCursor();
                // The anchor stays at 0 while the position moves to 4, which selects the first
                // four characters of the text box.
                cursor.setPosition(0);
                cursor.setPosition(4, QTextCursor::KeepAnchor);
                text->setTextCursor(cursor);
                selected = cursor.selectedText();
              }
              switch (way.way) {
                case Way::CtrlC:
                  pressKey(*target, Qt::Key_C, Qt::ControlModifier);
                  break;
                case Way::CtrlInsert:
                  pressKey(*target, Qt::Key_Insert, Qt::ControlModifier);
                  break;
                case Way::CtrlX:
                  pressKey(*target, Qt::Key_X, Qt::ControlModifier);
                  break;
                case Way::MenuCopy:
                case Way::MenuCut:
                  EXPECT_TRUE(whilePopUp(
                      [&] {
                        // A text box's pop-up menu is its viewport's.
                        auto* area = qobject_cast<QAbstractScrollArea*>(target);
                        // A QLineEdit is no scroll area, so it receives the event itself; a
                        // QPlainTextEdit's menu comes from its viewport.
                        QWidget* receiver = area != nullptr ? area->viewport() : target;
                        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                                receiver->mapToGlobal(QPoint(5, 5)));
                        QApplication::sendEvent(receiver, &event);
                      },
                      [&](QMenu& menu) {
                        // Qt's own item, named by Qt's own text.
                        const char* item = way.way == Way::MenuCopy ? "&Copy" : "Cu&t";
                        // Qt's own texts are translated under the class that builds the menu, so
                        // the item's shown text is looked up in the same context under whatever
                        // translator is installed.
                        const char* qtClass = qobject_cast<QLineEdit*>(target) ? "QLineEdit" : "QWidgetTextControl";
                        int found = 0;
                        for (QAction* action : menu.actions()) {
                          // The part after a tab is the item's shortcut text, so only the caption
                          // before it is compared.
                          if (action->text().section('\t', 0, 0) == QCoreApplication::translate(qtClass, item)) {
                            ++found;
                            EXPECT_TRUE(action->isEnabled());
                            action->trigger();
                          }
                        }
                        // Exactly one matching item exists and it was triggered once.
                        EXPECT_EQ(found, 1);
                      }));
                  break;
              }
              // The text that remains after the copy or cut is read so that a cut can be told from
              // a copy.
              left = qobject_cast<QLineEdit*>(target) != nullptr ? qobject_cast<QLineEdit*>(target)->text()
                                                                 : qobject_cast<QPlainTextEdit*>(target)->toPlainText();
              // reject() ends the modal run without accepting the dialog, even after a cut has
              // changed the box's text.
              static_cast<QDialog&>(dialog).reject();
            }));
        ASSERT_EQ(selected.size(), 4);
        EXPECT_EQ(clipboard().text(), selected);
        EXPECT_EQ(hint(), "secret") << "copied past the secret clipboard";
        EXPECT_EQ(notice(), box.notice);
        // After a cut, the four selected characters must be gone from the box; after a copy, they
        // must still be there.
        EXPECT_EQ(left.contains(selected), !way.cuts);
        // Dropping the held copy means the next run's hint and notice come from its own copy, not
        // this one.
        window->clipboard().clearCopy();
      }
    }
  }
  // None of the 30 runs asked the user anything.
  EXPECT_TRUE(prompter.prompts().empty());
}

}  // namespace
