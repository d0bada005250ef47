// The tests of the interface's language see the program as its user does: ProgramSetting is the
// real main window with every panel on a data folder of its own, and tourWindows opens every window
// of the program from it the way the user opens them (the menus' commands), in the states worth
// looking at, and hands each to a visitor while it is open. The user's own data (the master
// password, group and account names, every field) is ASCII, so that any Chinese text found under
// English is the program's own.
//
// The translators are the test's: an InstalledLanguage made before the setting opens its window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "cheap_seal_cost.h"
#include "profile/data_folder_names.h"
#include "qt/code_page_text.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "temp_folder.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/password_box.h"
#include "ui/main/main_panels.h"
#include "ui/main/main_window.h"
#include "ui/main/pop_up_menu.h"
#include "ui/main/search_panel.h"
#include "vault/password_vault.h"

namespace ui_test {

inline const QString kTourPassword = QStringLiteral("secret");

// A data folder whose verifier holds `masterPassword`, with the groups "Work" (mail, wiki) and "Home"
// (bank) unless `withGroups` is false, and the main window opened on it by open().
class ProgramSetting {
 public:
  explicit ProgramSetting(const QString& masterPassword = kTourPassword, bool withGroups = true) {
    widget_driver::application();
    std::filesystem::create_directory(profile::dataDirectoryOf(folder.path()));
    vault.setPassword(gbk(masterPassword));
    EXPECT_TRUE(vault.writeVerifier());
    if (withGroups) {
      addGroup("Work", {"mail", "wiki"});
      addGroup("Home", {"bank"});
    }
  }
  ProgramSetting(const ProgramSetting&) = delete;
  ProgramSetting& operator=(const ProgramSetting&) = delete;
  ~ProgramSetting() {
    if (window) {
      window->exitProgram = [] {};
    }
  }

  // Opens the main window with its panels, shown and active, on the first group.
  void open() {
    window = std::make_unique<MainWindow>(session, prompter, profile::layoutPathOf(folder.path()), installMainPanels);
    window->exitProgram = [] {};
    EXPECT_TRUE(widget_driver::showActive(*window));
  }

  void trigger(MainCommand command) const { window->command(command)->trigger(); }

  // Holds the data folder for writing and unlocks it under `password`, as the start-up does, so that
  // it can be sealed (at the tests' cheap cost).
  void holdSession(const QString& password) {
    session.setSealCosts(cheapCost, cheapCost);
    EXPECT_TRUE(session.open(store::FolderAccess::Write));
    Text candidate = gbk(password);
    EXPECT_TRUE(session.unlockFolder(candidate));
  }

  // Selects exactly the account list's row `row`; none for -1.
  void selectAccountRow(int row) const {
    QTableWidget& list = *window->accountList();
    list.clearSelection();
    if (row >= 0) {
      list.selectionModel()->select(list.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

  // The driver's own, under the names the tests use.
  static bool whileModal(const std::function<void()>& command, const std::function<void(QWidget&)>& inside) {
    return widget_driver::whileModalOpen(command, inside);
  }
  static bool whilePopUp(const std::function<void()>& command, const std::function<void(QMenu&)>& inside) {
    return widget_driver::whilePopUp(command, inside);
  }

  // Lets deferred work (the lock's password box) come and go.
  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
    }
  }

  // Clicks the button named `name` in `window`.
  static void click(const QWidget& window, const char* name) {
    if (auto* button = widget_driver::control<QPushButton>(window, name)) {
      button->click();
    }
  }
  // Puts `text` into the line edit named `name` in `window`.
  static void setText(const QWidget& window, const char* name, const QString& text) {
    if (auto* edit = widget_driver::control<QLineEdit>(window, name)) {
      edit->setText(text);
    }
  }

  TempFolder folder;
  store::DataFolder session{profile::dataDirectoryOf(folder.path())};
  PasswordVault& vault = session.vault();
  AccountStore& store = session.store();
  ScriptedPrompter prompter;
  std::unique_ptr<MainWindow> window;

 private:
  void addGroup(const char* name, std::initializer_list<const char*> accounts) {
    ASSERT_TRUE(store::addGroup(store, name));
    for (const char* account : accounts) {
      const std::string n = account;
      ASSERT_TRUE(
          store::addAccount(store, store.groupCount(), {n, "id-" + n, "pw-" + n, n + "@example.com", "info of " + n}));
    }
  }
};

// What tourWindows hands over: the name of the view ("account dialog, add") and the window (or
// pop-up menu) as it stands then.
using WindowVisit = std::function<void(const QString& view, QWidget& window)>;

// Opens `setting`'s main window and every window of the program from it, visiting each: the main
// window with a group of the program's own name added and an account's identifier, then its
// password copied, the two pop-up menus of its lists, the search with a match and with none, the About
// window, the account dialog in add mode with the password generator (with and without a class of
// characters chosen) and the password box's pop-up menu, the account dialog in edit and view mode,
// the move dialog, the password box the lock asks with, and the change-password wizard on its first
// page (as opened, with two different and with two equal entries) and its second. The wizard changes
// the master password, so it comes late; after it the folder is sealed through the menu and the
// About window seen again. Last, on a new folder of its own, the wizard that offers sealing, before
// and after it sealed the folder.
inline void tourWindows(ProgramSetting& setting, const WindowVisit& visit) {
  setting.open();
  MainWindow& window = *setting.window;
  setting.trigger(MainCommand::AddGroup);
  setting.selectAccountRow(0);
  setting.trigger(MainCommand::CopyId);
  visit(QStringLiteral("main window"), window);
  setting.trigger(MainCommand::CopyPassword);
  visit(QStringLiteral("main window, a password copied"), window);

  // The pop-up menus name their items while they are open.
  for (PopUpMenu* menu : {window.groupMenu(), window.accountMenu()}) {
    const bool shown = ProgramSetting::whilePopUp(
        [&] { menu->popUp(window.mapToGlobal(QPoint(40, 80)), true); },
        [&](QMenu& open) { visit(menu->objectName() + QStringLiteral(" pop-up menu"), open); });
    EXPECT_TRUE(shown) << menu->objectName().toStdString();
  }

  setting.trigger(MainCommand::FindAccount);
  ProgramSetting::setText(window, "编辑框_查找", QStringLiteral("mail"));
  visit(QStringLiteral("main window, search with a match"), window);
  ProgramSetting::setText(window, "编辑框_查找", QStringLiteral("no such account"));
  visit(QStringLiteral("main window, search without a match"), window);
  if (auto* search = window.findChild<SearchPanel*>()) {
    search->close();
  }

  const auto modal = [&](MainCommand command, const QString& view, const std::function<void(QWidget&)>& more) {
    const bool opened = ProgramSetting::whileModal([&] { setting.trigger(command); },
                                                   [&](QWidget& dialog) {
                                                     visit(view, dialog);
                                                     more(dialog);
                                                   });
    EXPECT_TRUE(opened) << view.toStdString();
  };
  const auto cancel = [](QWidget& dialog) { ProgramSetting::click(dialog, "按钮_取消"); };
  const auto close = [](QWidget& dialog) { dialog.close(); };

  modal(MainCommand::About, QStringLiteral("About window"), close);

  setting.selectAccountRow(0);
  modal(MainCommand::AddAccount, QStringLiteral("account dialog, add"), [&](QWidget& dialog) {
    auto& account = static_cast<AccountDialog&>(dialog);
    const bool generator = ProgramSetting::whileModal(
        [&] { account.generateAction()->trigger(); },
        [&](QWidget& g) {
          visit(QStringLiteral("password generator"), g);
          for (const char* name : {"选择框_小写字母", "选择框_大写字母", "选择框_数字", "选择框_符号"}) {
            if (auto* box = widget_driver::control<QCheckBox>(g, name)) {
              box->setChecked(false);
            }
          }
          visit(QStringLiteral("password generator, no class of characters chosen"), g);
          ProgramSetting::click(g, "按钮_取消");
        });
    EXPECT_TRUE(generator) << "the password generator opened";
    if (auto* password = widget_driver::control<QLineEdit>(dialog, "编辑框_密码")) {
      const bool popUp =
          ProgramSetting::whilePopUp([&] { emit password->customContextMenuRequested(QPoint(4, 4)); },
                                     [&](QMenu& menu) { visit(QStringLiteral("password pop-up menu"), menu); });
      EXPECT_TRUE(popUp) << "the password box's pop-up menu opened";
    }
    cancel(dialog);
  });
  modal(MainCommand::EditAccount, QStringLiteral("account dialog, edit"), cancel);
  modal(MainCommand::ViewAccount, QStringLiteral("account dialog, view"), close);
  modal(MainCommand::MoveAccounts, QStringLiteral("move dialog"), close);

  // The lock asks through the prompter; the real password box is shown with what it asked.
  const std::size_t before = setting.prompter.prompts().size();
  setting.prompter.answerPasswords({kTourPassword});
  setting.trigger(MainCommand::Lock);
  ProgramSetting::settle();
  if (setting.prompter.prompts().size() > before) {
    const RecordedPrompt& asked = setting.prompter.prompts()[before];
    PasswordBox box;
    box.prepare(asked.caption, asked.text);
    EXPECT_TRUE(widget_driver::showActive(box));
    visit(QStringLiteral("password box"), box);
    box.close();
  } else {
    ADD_FAILURE() << "the lock asked for no password";
  }

  modal(MainCommand::ChangePassword, QStringLiteral("change-password wizard"), [&](QWidget& wizard) {
    ProgramSetting::setText(wizard, "编辑框_密码1", QStringLiteral("new"));
    ProgramSetting::setText(wizard, "编辑框_密码2", QStringLiteral("other"));
    visit(QStringLiteral("change-password wizard, entries differ"), wizard);
    ProgramSetting::setText(wizard, "编辑框_密码2", QStringLiteral("new"));
    visit(QStringLiteral("change-password wizard, entries agree"), wizard);
    ProgramSetting::click(wizard, "按钮_next");
    visit(QStringLiteral("change-password wizard, data converted"), wizard);
    ProgramSetting::click(wizard, "按钮_next");
  });

  setting.holdSession(QStringLiteral("new"));
  setting.prompter.answerMessages({PromptAnswer::Yes});
  setting.prompter.answerPasswords({QStringLiteral("new")});
  setting.trigger(MainCommand::SealFolder);
  EXPECT_TRUE(setting.session.isSealed()) << "sealed through the menu";
  modal(MainCommand::About, QStringLiteral("About window, sealed folder"), close);

  ProgramSetting fresh(QString(), false);
  fresh.holdSession(QString());
  fresh.open();
  const bool offered =
      ProgramSetting::whileModal([&] { fresh.trigger(MainCommand::ChangePassword); },
                                 [&](QWidget& wizard) {
                                   visit(QStringLiteral("change-password wizard, a new folder"), wizard);
                                   ProgramSetting::setText(wizard, "编辑框_密码1", QStringLiteral("new"));
                                   ProgramSetting::setText(wizard, "编辑框_密码2", QStringLiteral("new"));
                                   ProgramSetting::click(wizard, "按钮_next");
                                   visit(QStringLiteral("change-password wizard, a new folder sealed"), wizard);
                                   ProgramSetting::click(wizard, "按钮_next");
                                 });
  EXPECT_TRUE(offered) << "the wizard on a new folder";
  EXPECT_TRUE(fresh.session.isSealed()) << "the new folder sealed by the wizard";
}

}  // namespace ui_test
