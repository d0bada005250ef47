// The real prompts: message boxes without owner window with their icons and Chinese buttons, a
// Yes/No box that takes no other answer, and the password box (empty at every showing, the text
// exactly as typed, cancel by button, Esc or close box).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "qt/widget_driver.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/qt_prompter.h"

namespace {

using widget_driver::whileModal;

class PromptsTest : public ::testing::Test {
 protected:
  // The application object must exist before any box is built.
  PromptsTest() { widget_driver::application(); }

  // Sorted, so the comparison does not depend on the order the box lays its buttons out in.
  static QStringList buttonTexts(QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) {
      texts << button->text();
    }
    texts.sort();
    return texts;
  }
  // The first button whose text matches exactly, or nullptr when there is none.
  static QAbstractButton* buttonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == text) {
        return button;
      }
    }
    return nullptr;
  }

  // One prompter serves every case of a test.
  QtPrompter prompter;
};

TEST_F(PromptsTest, OkBoxesCarryTheirIconAndTheChineseOkButton) {
  const struct {
    PromptIcon icon;
    QMessageBox::Icon shown;
  } cases[] = {{PromptIcon::Information, QMessageBox::Information},
               {PromptIcon::Warning, QMessageBox::Warning},
               {PromptIcon::Question, QMessageBox::Question}};
  for (const auto& c : cases) {
    // Starts at No, so Ok can come only from the box's answer.
    PromptAnswer answer = PromptAnswer::No;
    // The second lambda inspects and answers the modal box that the first one opens. `answer` is
    // set once the box closes.
    whileModal([&] { answer = prompter.messageBox("第一行\r\n第二行", "标题", c.icon, PromptButtons::Ok); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->parentWidget(), nullptr);
                 EXPECT_EQ(box->windowTitle(), QStringLiteral("标题"));
                 // The CRLF in the given text is shown as a single line feed.
                 EXPECT_EQ(box->text(), QStringLiteral("第一行\n第二行"));
                 EXPECT_EQ(box->icon(), c.shown);
                 EXPECT_EQ(buttonTexts(*box), QStringList({"确定"}));
                 buttonNamed(*box, "确定")->click();
               });
    EXPECT_EQ(answer, PromptAnswer::Ok);
  }
}

TEST_F(PromptsTest, YesNoBoxAnswersOnlyByItsButtons) {
  for (const bool yes : {true, false}) {
    // Starts at Ok, an answer a Yes/No box must never give.
    PromptAnswer answer = PromptAnswer::Ok;
    whileModal([&] { answer = prompter.messageBox("是否？", "问题", PromptIcon::Question, PromptButtons::YesNo); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(buttonTexts(*box), QStringList({"否(&N)", "是(&Y)"}));
                 EXPECT_EQ(box->defaultButton(), buttonNamed(*box, "是(&Y)"));
                 // Esc and the close box are tried first; the box must stay open through both
                 // before a button answers it.
                 widget_driver::pressKey(*box, Qt::Key_Escape);
                 box->close();
                 EXPECT_TRUE(box->isVisible()) << "neither Esc nor the close box answers";
                 buttonNamed(*box, yes ? "是(&Y)" : "否(&N)")->click();
               });
    EXPECT_EQ(answer, yes ? PromptAnswer::Yes : PromptAnswer::No);
  }
}

// A question whose Yes deletes something takes a stray Enter as No; every other question as Yes.
TEST_F(PromptsTest, EnterGivesTheDefaultAnswerOfEachKindOfQuestion) {
  const struct {
    PromptButtons buttons;
    const char* defaultButton;
    PromptAnswer onEnter;
  } cases[] = {{PromptButtons::YesNo, "是(&Y)", PromptAnswer::Yes},
               {PromptButtons::YesNoDefaultNo, "否(&N)", PromptAnswer::No}};
  for (const auto& c : cases) {
    PromptAnswer answer = PromptAnswer::Ok;
    whileModal([&] { answer = prompter.messageBox("删除？", "问题", PromptIcon::Question, c.buttons); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(buttonTexts(*box), QStringList({"否(&N)", "是(&Y)"}));
                 EXPECT_EQ(box->defaultButton(), buttonNamed(*box, c.defaultButton));
                 widget_driver::pressKey(*box, Qt::Key_Return);
               });
    EXPECT_EQ(answer, c.onEnter) << c.defaultButton;
  }
}

TEST_F(PromptsTest, PasswordBoxHandsBackTheTextAsTypedOrNothing) {
  struct Case {
    const char* what;
    QString typed;
    std::function<void(PasswordBox&)> answer;
    std::optional<QString> expected;
  };
  // Builds an answer that clicks the push button with the given object name, looked up from its
  // UTF-8 name.
  auto press = [](const char* name) {
    return [name](PasswordBox& box) { box.findChild<QPushButton*>(QString::fromUtf8(name))->click(); };
  };
  const Case cases[] = {
      {"confirmed", QStringLiteral("密码 a1"), press("按钮_确认输入"), QStringLiteral("密码 a1")},
      {"Enter confirms", QStringLiteral("xyz"), [](PasswordBox& b) { widget_driver::pressKey(b, Qt::Key_Return); },
       QStringLiteral("xyz")},
      {"confirmed empty", QString(), press("按钮_确认输入"), QString()},
      {"cancelled", QStringLiteral("abc"), press("按钮_取消"), std::nullopt},
      {"Esc", QStringLiteral("abc"), [](PasswordBox& b) { widget_driver::pressKey(b, Qt::Key_Escape); }, std::nullopt},
      {"close box", QStringLiteral("abc"), [](PasswordBox& b) { b.close(); }, std::nullopt},
  };
  // One box is reused for every case, so "empty at every showing" checks that the previous case's
  // typed text was cleared.
  PasswordBox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preset to a value that none of the cases expects, so an unchanged answer fails.
    std::optional<QString> answer = QStringLiteral("unset");
    whileModal([&] { answer = box.ask("密码验证", "请输入密码。\r\n\r\n如果不输入并关闭此对话框，程序将会结束。"); },
               [&](QWidget* modal) {
                 ASSERT_EQ(modal, &box);
                 auto* edit = box.findChild<QLineEdit*>(QStringLiteral("编辑框_密码"));
                 ASSERT_NE(edit, nullptr);
                 EXPECT_EQ(edit->text(), QString()) << "empty at every showing";
                 EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                 // The edit must have the focus for the typed text to land in it.
                 EXPECT_EQ(QApplication::focusWidget(), edit);
                 widget_driver::typeText(box, c.typed);
                 c.answer(box);
               });
    EXPECT_EQ(answer, c.expected);
  }
}

TEST_F(PromptsTest, PasswordBoxLayout) {
  PasswordBox box;
  // prepare sets the box up without showing it, so its geometry can be checked directly.
  box.prepare("密码验证", "甲\r\n\r\n乙");
  EXPECT_EQ(box.windowTitle(), QStringLiteral("密码验证"));
  EXPECT_EQ(box.parentWidget(), nullptr);
  EXPECT_EQ(box.size(), QSize(378, 138));
  EXPECT_EQ(box.findChild<QLabel*>()->text(), QStringLiteral("甲\n\n乙"));
  auto* confirm = box.findChild<QPushButton*>(QStringLiteral("按钮_确认输入"));
  auto* cancel = box.findChild<QPushButton*>(QStringLiteral("按钮_取消"));
  EXPECT_EQ(confirm->text(), QStringLiteral("确认输入(&O)"));
  EXPECT_EQ(cancel->text(), QStringLiteral("取消(&C)"));
  EXPECT_TRUE(confirm->isDefault());
  // Side by side, centred under the edit.
  EXPECT_EQ(confirm->y(), cancel->y());
  // The left margin of the confirm button equals the right margin of the cancel button. For
  // example, with cancel at x 200 and width 100, confirm must sit at x 78.
  EXPECT_EQ(confirm->x(), 378 - (cancel->x() + cancel->width()));
  // Both buttons sit below the edit's bottom edge.
  EXPECT_GT(confirm->y(), box.findChild<QLineEdit*>()->geometry().bottom());
}

}  // namespace
