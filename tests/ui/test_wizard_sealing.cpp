// The change-password wizard and sealed folders: sealing offered, checked, in the free space of step 1
// on a new folder only (no master password yet, no group) and a new folder set up sealed; a sealed
// folder's new password leaving nothing the old one opens, and its password never cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cheap_seal_cost.h"
#include "folder_snapshot.h"
#include "profile/data_folder_names.h"
#include "qt/code_page_text.h"
#include "qt/prompt_check.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_commands.h"
#include "store/data_folder.h"
#include "store/seal_commands.h"
#include "store/seal_format.h"
#include "temp_folder.h"
#include "ui/dialogs/change_password_wizard.h"

namespace {

using widget_driver::control;
using widget_driver::pressKey;

class WizardSealingTest : public ::testing::Test {
 public:  // the cases' set-ups use the fixture too
  WizardSealingTest() {
    widget_driver::application();
    freshFolder();
  }

  // A data folder of its own for the next case, not yet created, and a session on it.
  void freshFolder() {
    current.reset();
    folder = std::make_unique<TempFolder>();
    data = profile::dataDirectoryOf(folder->path());
    current = std::make_unique<store::DataFolder>(data);
    current->setSealCosts(cheapCost, cheapCost);
    prompter.clear();
  }

  // The folder held for writing, as the start-up holds it.
  void hold() { ASSERT_TRUE(session().open(store::FolderAccess::Write)); }
  // The folder held, with a verifier under `master`, unlocked, and `groups` groups of one record.
  void holdUnder(const QString& master, int groups = 0) {
    hold();
    ASSERT_TRUE(session().setFirstPassword(gbk(master)));
    for (int g = 1; g <= groups; ++g) {
      ASSERT_TRUE(store::addGroup(session().store(), "group" + std::to_string(g)));
      ASSERT_TRUE(store::addAccount(session().store(), g, {"name", "id", "pw", "", ""}));
    }
  }

  std::unique_ptr<ChangePasswordWizard> open() {
    auto wizard = std::make_unique<ChangePasswordWizard>(session(), prompter);
    EXPECT_TRUE(widget_driver::showActive(*wizard));
    return wizard;
  }

  static QCheckBox* sealCheck(QWidget& wizard) { return wizard.findChild<QCheckBox*>(QStringLiteral("选择框_封存")); }

  // Both boxes filled with `password`, then Next.
  static void convert(QWidget& wizard, const QString& password) {
    control<QLineEdit>(wizard, "编辑框_密码1")->setText(password);
    control<QLineEdit>(wizard, "编辑框_密码2")->setText(password);
    control<QPushButton>(wizard, "按钮_next")->click();
  }

  // The names of the data folder's files, the lock's left out.
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : snapshotOf(data)) {
      if (name != "quorvel.lock") {
        names.push_back(name);
      }
    }
    return names;
  }

  // What unlocking the session afresh with `password` gives.
  Outcome unlockWith(const QString& password) {
    session().lock();
    Text candidate = gbk(password);
    return session().unlockFolder(candidate);
  }

  std::unique_ptr<TempFolder> folder;
  std::string data;
  std::unique_ptr<store::DataFolder> current;
  store::DataFolder& session() { return *current; }
  ScriptedPrompter prompter;
};

TEST_F(WizardSealingTest, SealingIsOfferedOnANewFolderOnly) {
  const struct {
    const char* name;
    std::function<void(WizardSealingTest&)> prepare;
    bool offered;
  } cases[] = {
      {"a new folder: no master password yet", [](WizardSealingTest& t) { t.hold(); }, true},
      {"the empty master password and no group", [](WizardSealingTest& t) { t.holdUnder(QString()); }, true},
      {"the empty master password and a group", [](WizardSealingTest& t) { t.holdUnder(QString(), 1); }, false},
      {"a master password", [](WizardSealingTest& t) { t.holdUnder(QStringLiteral("旧密码")); }, false},
      {"a sealed folder",
       [](WizardSealingTest& t) {
         t.holdUnder(QStringLiteral("旧密码"));
         ASSERT_TRUE(store::sealFolder(t.session(), gbk(QStringLiteral("旧密码"))));
       },
       false},
      {"a new folder this program does not hold (another program writes it)", [](WizardSealingTest&) {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshFolder();
    c.prepare(*this);
    auto wizard = open();
    QCheckBox* seal = sealCheck(*wizard);
    ASSERT_EQ(seal != nullptr, c.offered);
    if (!c.offered) {
      continue;
    }
    EXPECT_TRUE(seal->isVisible());
    EXPECT_TRUE(seal->isChecked()) << "checked by default";
    EXPECT_EQ(seal->text(), QStringLiteral("封存数据文件夹（推荐）"));
    // In the free space of the entry panel, under the live check, over no other control.
    QWidget* panel = seal->parentWidget();
    EXPECT_EQ(panel->objectName(), QStringLiteral("外形框2"));
    EXPECT_TRUE(panel->rect().contains(seal->geometry()));
    for (QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(other == seal || !other->geometry().intersects(seal->geometry()))
          << other->objectName().toStdString();
    }
    EXPECT_EQ(control<QLabel>(*wizard, "标签_检测")->geometry(), QRect(10, 72, 240, 20));
    // Reached with Tab after the second box, before the buttons.
    control<QLineEdit>(*wizard, "编辑框_密码2")->setFocus();
    for (const char* next : {"选择框_封存", "按钮_next", "按钮_cancel", "编辑框_密码1"}) {
      pressKey(*wizard, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }
  }
}

TEST_F(WizardSealingTest, ANewFolderIsSetUpSealedUnlessTheUserSaysOtherwise) {
  const QString fresh = QStringLiteral("新密码");
  const struct {
    const char* name;
    std::function<void(WizardSealingTest&)> prepare;
    bool keepChecked;
    QString password;
    QString status;
    std::vector<std::string> files;
  } cases[] = {
      {"a new folder",
       [](WizardSealingTest& t) { t.hold(); },
       true,
       fresh,
       QStringLiteral("数据转换完毕！数据文件夹已封存。"),
       {"bsFsSs.qvs", "quorvel.key"}},
      {"the empty master password",
       [](WizardSealingTest& t) { t.holdUnder(QString()); },
       true,
       fresh,
       QStringLiteral("数据转换完毕！数据文件夹已封存。"),
       {"bsFsSs.qvs", "quorvel.key"}},
      {"the box unchecked",
       [](WizardSealingTest& t) { t.hold(); },
       false,
       fresh,
       QStringLiteral("数据转换完毕！"),
       {"bsFsSs.EDU"}},
      {"the empty password, which cannot seal",
       [](WizardSealingTest& t) { t.hold(); },
       true,
       QString(),
       QStringLiteral("数据转换完毕！"),
       {"bsFsSs.EDU"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshFolder();
    c.prepare(*this);
    auto wizard = open();
    ASSERT_NE(sealCheck(*wizard), nullptr);
    sealCheck(*wizard)->setChecked(c.keepChecked);
    convert(*wizard, c.password);
    ASSERT_TRUE(wizard->converted());
    EXPECT_EQ(control<QLabel>(*wizard, "标签_状态")->text(), c.status);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_EQ(fileNames(), c.files);
    EXPECT_EQ(session().isSealed(), c.files.size() == 2);
    EXPECT_EQ(session().vault().masterPassword(), gbk(c.password));
    // The folder opens under the new password only.
    if (!c.password.isEmpty()) {
      EXPECT_EQ(unlockWith(QStringLiteral("wrong")).error, store::sealWrongPasswordError);
    }
    EXPECT_TRUE(unlockWith(c.password));
    control<QPushButton>(*wizard, "按钮_next")->click();
    EXPECT_FALSE(wizard->isVisible());
  }
}

TEST_F(WizardSealingTest, ANewPasswordOfASealedFolderLeavesNothingTheOldOneOpens) {
  const QString old = QStringLiteral("旧密码");
  const QString fresh = QStringLiteral("新密码");
  holdUnder(old, 2);
  ASSERT_TRUE(store::sealFolder(session(), gbk(old)));
  const FolderSnapshot before = snapshotOf(data);
  auto wizard = open();
  EXPECT_EQ(sealCheck(*wizard), nullptr);
  convert(*wizard, fresh);
  EXPECT_EQ(control<QLabel>(*wizard, "标签_状态")->text(), QStringLiteral("数据转换完毕！"));

  const FolderSnapshot after = snapshotOf(data);
  for (const auto& [name, bytes] : before) {
    if (name != "quorvel.lock") {
      EXPECT_NE(after.at(name), bytes) << name << " was not written again";
    }
  }
  EXPECT_EQ(unlockWith(old).error, store::sealWrongPasswordError);
  ASSERT_TRUE(unlockWith(fresh));
  EXPECT_EQ(session().store().groupName(2), "group2");
  // Not even the old key file, put back, opens the files written since.
  TempFolder::write(data + "quorvel.key", before.at("quorvel.key"));
  EXPECT_EQ(unlockWith(old).error, store::sealDamagedError);
}

TEST_F(WizardSealingTest, ASealedFoldersPasswordIsNeverCleared) {
  holdUnder(QStringLiteral("旧密码"), 1);
  ASSERT_TRUE(store::sealFolder(session(), gbk(QStringLiteral("旧密码"))));
  const FolderSnapshot before = snapshotOf(data);
  auto wizard = open();
  control<QPushButton>(*wizard, "按钮_next")->click();
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isMessageBox(prompter.prompts()[0],
                           QStringLiteral("封存的数据文件夹必须有密码，密码不能清除。\r\n\r\n"
                                          "要清除密码，请先用“程序 › 解除封存…”解除封存。"),
                           QStringLiteral("修改密码"), PromptIcon::Warning, PromptButtons::Ok));
  EXPECT_FALSE(wizard->converted());
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(snapshotOf(data), before);
  EXPECT_EQ(session().vault().masterPassword(), gbk(QStringLiteral("旧密码")));
}

}  // namespace
