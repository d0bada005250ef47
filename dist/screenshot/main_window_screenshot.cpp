// Makes the README's picture of the main window: a few sample groups and accounts written through
// the store's own commands into a scratch data folder, the real main window with both panels shown
// on them, and the window's image saved as a PNG. Run under an X server (xvfb-run) so the fonts and
// the style are those of a desktop. The locale chooses the language as it does for the program, and
// the samples are written in it.  Usage: quorvel_screenshot DATA_FOLDER OUTPUT.png
#include <QApplication>
#include <QListWidget>
#include <QThread>
#include <cstdio>

#include "app/data_folder.h"
#include "profile/data_folder_names.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/language.h"
#include "ui/dialogs/qt_prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/group_panel.h"
#include "ui/main/main_window.h"
#include "vault/password_vault.h"

namespace {

struct Sample {
  const char* group;
  std::vector<AccountRecord> accounts;
};

AccountRecord record(const char* name, const char* id, const char* email) {
  return {toText(QString::fromUtf8(name)), toText(QString::fromUtf8(id)), "********", email, ""};
}

bool fail(const char* what) {
  std::fprintf(stderr, "quorvel_screenshot: %s\n", what);
  return false;
}

bool writeSamples(AccountStore& store, PasswordVault& vault, UiLanguage language) {
  vault.setPassword(Text());
  if (!vault.writeVerifier()) {
    return fail("cannot write the verifier");
  }
  const std::vector<Sample> chinese = {
      {"网站",
       {record("论坛", "hevlin", "hevlin@example.com"), record("网上银行", "6222 0000 1234", "hevlin@example.com"),
        record("购物", "hevlin2010", "shop@example.com"), record("博客", "hevlin", "blog@example.com")}},
      {"邮箱", {record("工作邮箱", "hevlin@example.com", "hevlin@example.com")}},
      {"游戏", {record("对战平台", "hevlin_pk", "game@example.com")}},
  };
  const std::vector<Sample> english = {
      {"Websites",
       {record("Forum", "hevlin", "hevlin@example.com"), record("Bank", "6222 0000 1234", "hevlin@example.com"),
        record("Shop", "hevlin2010", "shop@example.com"), record("Blog", "hevlin", "blog@example.com")}},
      {"Mail", {record("Work mail", "hevlin@example.com", "hevlin@example.com")}},
      {"Games", {record("Game server", "hevlin_pk", "game@example.com")}},
  };
  int group = 0;
  for (const Sample& sample : language == UiLanguage::English ? english : chinese) {
    ++group;
    if (!store::addGroup(store, toText(QString::fromUtf8(sample.group)))) {
      return fail("cannot add a group");
    }
    for (const AccountRecord& account : sample.accounts) {
      if (!store::addAccount(store, group, account)) {
        return fail("cannot add an account");
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quorvel_screenshot DATA_FOLDER OUTPUT.png\n", stderr);
    return 2;
  }
  const Text folder = argv[1];
  if (app::createFolderPath(folder + "/data") != 0) {
    fail("cannot make the data folder");
    return 1;
  }
  QApplication application(argc, argv);
  application.setFont(programFont(9));
  const UiLanguage language = languageFromEnvironment();
  const InstalledLanguage installed(language);
  PasswordVault vault(profile::verifierPathOf(folder));
  AccountStore store(profile::dataDirectoryOf(folder), vault);
  if (!writeSamples(store, vault, language)) {
    return 1;
  }
  QtPrompter prompter;
  MainWindow window(vault, store, prompter, profile::layoutPathOf(folder), installMainPanels);
  window.show();
  window.groupList()->setCurrentRow(0);
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
  if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
    fail("cannot save the picture");
    return 1;
  }
  return 0;
}
