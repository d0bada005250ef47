// Shared pieces of the lock tests: the real main window on a data folder whose verifier holds the
// test's master password, its lock controller, the prompts the lock shows, and every text that any
// widget of the program holds.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "main_window_test_support.h"
#include "ui/main/lock_controller.h"

namespace ui_test {

inline const QString kLockedCaption = QStringLiteral("Quorvel已锁定");
inline const QString kLockedPrompt =
    QStringLiteral("Quorvel已锁定，请输入密码解锁。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
inline const QString kRetryPrompt =
    QStringLiteral("密码错误！请重新输入。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。");
inline const QString kMasterPassword = QStringLiteral("主密码");

class LockTest : public MainWindowTest {
 protected:
  LockTest() { EXPECT_TRUE(vault.writeVerifier()); }

  void openLockedWindow() {
    openWindow();
    lock = window->findChild<LockController*>();
    ASSERT_NE(lock, nullptr);
    window->exitProgram = [this] { ++exits; };
  }

  // Lets the lock's deferred password box come up and be answered.
  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
    }
  }

  // True when prompt `i` is the lock's password box with `text`.
  ::testing::AssertionResult isLockBox(std::size_t i, const QString& text) const {
    if (i >= prompter.prompts().size()) {
      return ::testing::AssertionFailure() << "no prompt " << i;
    }
    const RecordedPrompt& p = prompter.prompts()[i];
    if (p.kind != RecordedPrompt::Kind::Password || p.caption != kLockedCaption || p.text != text) {
      return ::testing::AssertionFailure()
             << "prompt " << i << ": " << p.caption.toStdString() << " / " << p.text.toStdString();
    }
    return ::testing::AssertionSuccess();
  }

  // Every text a widget of the program holds now: edits, lists, tables, labels, drop-downs, titles.
  static QStringList textsInWidgets() {
    QStringList texts;
    for (QWidget* widget : QApplication::allWidgets()) {
      texts << widget->windowTitle() << widget->toolTip();
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        texts << edit->text();
      } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        texts << box->toPlainText();
      } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        texts << label->text();
      } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        for (int r = 0; r < table->rowCount(); ++r) {
          for (int c = 0; c < table->columnCount(); ++c) {
            texts << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
          }
        }
      } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (int r = 0; r < list->count(); ++r) {
          texts << list->item(r)->text();
        }
      } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int r = 0; r < combo->count(); ++r) {
          texts << combo->itemText(r);
        }
      }
    }
    return texts;
  }

  // The texts of textsInWidgets that contain any of `secrets`.
  static QStringList holding(const QStringList& secrets) {
    QStringList found;
    for (const QString& text : textsInWidgets()) {
      for (const QString& secret : secrets) {
        if (text.contains(secret)) {
          found << text;
        }
      }
    }
    return found;
  }

  LockController* lock = nullptr;
  int exits = 0;
};

}  // namespace ui_test
