// The password generator window on its own (its rules, what it shows, what Enter and the buttons
// give back) and as the add and edit dialogs open it: Ctrl+G and the password box's pop-up menu, the
// password put into the box, saved as typed, and nothing of it in view mode.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "accounts_test_support.h"
#include "qt/scripted_prompter.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/password_generator_dialog.h"

namespace {

using namespace ui_test;

// The four classes hold 26, 26, 10 and 32 characters. That makes a pool of 94, which the strength
// texts below use.
const QString kLower = "abcdefghijklmnopqrstuvwxyz";
const QString kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const QString kDigits = "0123456789";
const QString kSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// Empty text has no character of the set, so this gives false.
bool hasAnyOf(const QString& text, const QString& characters) {
  for (const QChar c : text) {
    if (characters.contains(c)) {
      return true;
    }
  }
  return false;
}

// Empty text passes vacuously, which is why the tests check the password's length as well.
bool onlyOf(const QString& text, const QString& characters) {
  for (const QChar c : text) {
    if (!characters.contains(c)) {
      return false;
    }
  }
  return true;
}

// The application exists before the fixture's window is built.
struct WithApplication {
  // Bases are built before members, so this runs before the fixture's dialog member is
  // constructed.
  WithApplication() { application(); }
};

// WithApplication is a private base listed after ::testing::Test. Both bases are built in that
// order and both before `dialog`.
class GeneratorDialogTest : public ::testing::Test, private WithApplication {
 protected:
  // Shown and active, so the key presses in the tests reach the dialog.
  GeneratorDialogTest() { showActive(dialog); }
  QString shownPassword() { return control<QLineEdit>(dialog, "编辑框_生成的密码")->text(); }
  QString strength() { return control<QLabel>(dialog, "标签_强度")->text(); }
  QPushButton& ok() { return *control<QPushButton>(dialog, "按钮_确定"); }
  void check(const char* box, bool on) { control<QCheckBox>(dialog, box)->setChecked(on); }

  // Built once per test with its default rules, which the first test checks.
  PasswordGeneratorDialog dialog;
};

TEST_F(GeneratorDialogTest, OpensWithTwentyCharactersOfEveryClassAndTheirStrength) {
  EXPECT_EQ(dialog.windowTitle(), "生成密码");
  EXPECT_EQ(control<QSpinBox>(dialog, "调节器_长度")->value(), 20);
  EXPECT_EQ(control<QSpinBox>(dialog, "调节器_长度")->minimum(), 8);
  EXPECT_EQ(control<QSpinBox>(dialog, "调节器_长度")->maximum(), 128);
  for (const char* box : {"选择框_小写字母", "选择框_大写字母", "选择框_数字", "选择框_符号"}) {
    EXPECT_TRUE(control<QCheckBox>(dialog, box)->isChecked()) << box;
  }
  EXPECT_FALSE(control<QCheckBox>(dialog, "选择框_排除易混字符")->isChecked());
  const QString password = shownPassword();
  EXPECT_EQ(password.size(), 20);
  for (const QString& characters : {kLower, kUpper, kDigits, kSymbols}) {
    EXPECT_TRUE(hasAnyOf(password, characters)) << password.toStdString();
  }
  EXPECT_EQ(strength(), "强度：约 131 位");  // 20 × log2(94) = 131.09
  EXPECT_EQ(control<QLabel>(dialog, "标签_强度说明")->text(), "按熵公式 长度 × log2(可选字符数) 估算");
  EXPECT_TRUE(ok().isEnabled());
  EXPECT_TRUE(control<QLineEdit>(dialog, "编辑框_生成的密码")->isReadOnly());
}

TEST_F(GeneratorDialogTest, EveryChangeOfTheRulesDrawsAgainUnderTheNewRules) {
  control<QSpinBox>(dialog, "调节器_长度")->setValue(8);
  EXPECT_EQ(shownPassword().size(), 8);
  EXPECT_EQ(strength(), "强度：约 52 位");  // 8 × log2(94) = 52.4

  // Each checkbox change draws a new password at once. With only digits left and confusable
  // characters excluded, 0 and 1 drop out, leaving the eight digits 2 to 9.
  check("选择框_小写字母", false);
  check("选择框_大写字母", false);
  check("选择框_符号", false);
  check("选择框_排除易混字符", true);
  EXPECT_TRUE(onlyOf(shownPassword(), "23456789")) << shownPassword().toStdString();
  EXPECT_EQ(strength(), "强度：约 24 位");  // 8 × log2(8)

  check("选择框_数字", false);
  // With no class checked nothing is drawn, the strength label turns into a request, and OK is
  // disabled.
  EXPECT_EQ(shownPassword(), "");
  EXPECT_EQ(strength(), "请至少选择一种字符。");
  EXPECT_FALSE(ok().isEnabled());

  check("选择框_符号", true);
  EXPECT_EQ(shownPassword().size(), 8);
  // Excluding confusable characters also removes '|' from the symbols. That leaves 31, the base of
  // the chance given below.
  EXPECT_TRUE(onlyOf(shownPassword(), QString(kSymbols).remove('|'))) << shownPassword().toStdString();
  EXPECT_TRUE(ok().isEnabled());

  // Two draws of 8 symbols alike: one chance in 31^8.
  const QString before = shownPassword();
  control<QPushButton>(dialog, "按钮_重新生成")->click();
  EXPECT_NE(shownPassword(), before);
}

TEST_F(GeneratorDialogTest, EnterAndOkAcceptTheShownPasswordCancelAndEscDoNot) {
  struct Case {
    const char* how;
    std::function<void(PasswordGeneratorDialog&)> act;
    QDialog::DialogCode result;
  };
  const Case cases[] = {
      {"Enter", [](PasswordGeneratorDialog& d) { pressKey(d, Qt::Key_Return); }, QDialog::Accepted},
      {"OK", [](PasswordGeneratorDialog& d) { control<QPushButton>(d, "按钮_确定")->click(); }, QDialog::Accepted},
      {"Esc", [](PasswordGeneratorDialog& d) { pressKey(d, Qt::Key_Escape); }, QDialog::Rejected},
      {"取消", [](PasswordGeneratorDialog& d) { control<QPushButton>(d, "按钮_取消")->click(); }, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A new generator for each case, because each way of closing ends the one it acts on.
    PasswordGeneratorDialog generator;
    showActive(generator);
    const QString shown = control<QLineEdit>(generator, "编辑框_生成的密码")->text();
    c.act(generator);
    EXPECT_FALSE(generator.isVisible());
    EXPECT_EQ(generator.result(), c.result);
    // password() still gives the shown text after a reject, so the caller, not the generator,
    // decides whether to use it.
    EXPECT_EQ(generator.password(), shown);
  }
}

class AccountDialogGeneratorTest : public DataFolderTest {
 protected:
  // One group holding one record, with row 0 selected so that edit mode has a record to load.
  AccountDialogGeneratorTest() {
    addGroup(QStringLiteral("工作"), {QStringLiteral("甲")});
    lists.refillGroupList();
    lists.selected = {0};
  }

  std::unique_ptr<AccountDialog> open(AccountDialogMode mode) {
    // The same fake is passed for both list arguments.
    auto dialog = std::make_unique<AccountDialog>(mode, prompter, store, lists, lists);
    showActive(*dialog);
    return dialog;
  }

  // Runs `open`, which should open the generator; takes its password with Enter, or cancels it.
  // Returns the password the generator showed; empty when no generator opened.
  static QString throughGenerator(const std::function<void()>& open, bool accept) {
    QString shown;
    widget_driver::whileModal(open, [&](QWidget* modal) {
      auto* generator = qobject_cast<PasswordGeneratorDialog*>(modal);
      // A modal other than the generator is closed so that `open` can return. `shown` stays empty,
      // which the callers read as no generator having opened.
      if (generator == nullptr) {
        if (modal != nullptr) {
          modal->close();
        }
        return;
      }
      shown = generator->password();
      // Enter accepts and Esc cancels. The password was read before either, so both cases report
      // what was shown.
      pressKey(*generator, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
    return shown;
  }

  ScriptedPrompter prompter;
  FakeLists lists{store};
};

TEST_F(AccountDialogGeneratorTest, CtrlGPutsTheGeneratedPasswordIntoThePasswordBoxAndItIsSaved) {
  for (const AccountDialogMode mode : {AccountDialogMode::Add, AccountDialogMode::Edit}) {
    SCOPED_TRACE(mode == AccountDialogMode::Add ? "add" : "edit");
    prompter.clear();
    lists.selected = {0};
    auto dialog = open(mode);
    auto* password = control<QLineEdit>(*dialog, "编辑框_密码");
    control<QLineEdit>(*dialog, "编辑框_名称")->setText("新");
    control<QLineEdit>(*dialog, "编辑框_帐号")->setText("新id");
    // Text set through setText is not counted as typed, so the change seen after the generator is
    // the generator's alone.
    EXPECT_FALSE(dialog->hasTypedChanges()) << "set by the program, not typed";

    const QString generated = throughGenerator([&] { pressKey(*dialog, Qt::Key_G, Qt::ControlModifier); }, true);
    // 20 is the generator's default length.
    ASSERT_EQ(generated.size(), 20);
    EXPECT_EQ(password->text(), generated);
    EXPECT_TRUE(dialog->hasTypedChanges()) << "a generated password is a change the user made";

    control<QPushButton>(*dialog, "按钮_确定")->click();
    EXPECT_FALSE(dialog->isVisible());
    const std::vector<Record> records = recordsOf(1);
    // Add appends the new record after 甲. Edit rewrites row 0, the only record, which is selected.
    const Record& saved = mode == AccountDialogMode::Add ? records.back() : records.front();
    EXPECT_EQ(saved.name, "新");
    EXPECT_EQ(saved.password, generated);
  }
}

TEST_F(AccountDialogGeneratorTest, ThePasswordBoxPopUpMenuOffersTheGeneratorAndCancellingKeepsTheBox) {
  auto dialog = open(AccountDialogMode::Edit);
  auto* password = control<QLineEdit>(*dialog, "编辑框_密码");
  // Edit mode loads the selected record's password.
  ASSERT_EQ(password->text(), "pw-甲");
  QStringList items;
  QString generated;
  // Queued with a zero delay so that it runs inside the event loop of the menu that the emit below
  // opens.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "右键菜单_密码");
    for (const QAction* action : menu->actions()) {
      items.push_back(action->text());
    }
    // The menu is closed before the generator is triggered, so the modal generator does not open
    // under an active pop-up.
    menu->close();
    QAction* generate = menu->findChild<QAction*>("菜单_生成密码", Qt::FindDirectChildrenOnly);
    // Falls back to the dialog's own action when the menu holds no direct child of that name.
    generate = generate != nullptr ? generate : dialog->generateAction();
    generated = throughGenerator([&] { generate->trigger(); }, false);
  });
  // The signal is emitted directly, so the dialog's handler runs as it would for a real request at
  // (4, 4).
  emit password->customContextMenuRequested(QPoint(4, 4));
  QApplication::processEvents();
  EXPECT_TRUE(items.contains("生成密码(&G)...")) << items.join('|').toStdString();
  EXPECT_EQ(generated.size(), 20) << "the generator opened";
  EXPECT_EQ(password->text(), "pw-甲") << "a cancelled generator leaves the box as it was";
  EXPECT_FALSE(dialog->hasTypedChanges());
  EXPECT_EQ(dialog->generateAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  dialog->reject();
}

TEST_F(AccountDialogGeneratorTest, ViewModeOffersNoGenerator) {
  auto dialog = open(AccountDialogMode::View);
  EXPECT_EQ(dialog->generateAction(), nullptr);
  bool opened = false;
  // If a generator did open, this rejects it so that the test reports the failure instead of
  // waiting on the modal.
  QTimer::singleShot(0, [&] {
    if (auto* generator = qobject_cast<PasswordGeneratorDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      generator->reject();
    }
  });
  pressKey(*dialog, Qt::Key_G, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(control<QLineEdit>(*dialog, "编辑框_密码")->text(), "pw-甲");
  EXPECT_FALSE(dialog->hasTypedChanges());
  dialog->reject();
}

}  // namespace
