#include "ui/main/main_panels.h"

#include "ui/dialogs/secret_clipboard.h"
#include "ui/main/account_panel.h"
#include "ui/main/exchange_panel.h"
#include "ui/main/group_panel.h"
#include "ui/main/lock_controller.h"
#include "ui/main/main_lists.h"
#include "ui/main/main_window.h"
#include "ui/main/seal_panel.h"
#include "ui/main/search_panel.h"

void installMainPanels(MainWindow& window) {
  auto* accounts = new AccountPanel(window, *window.accountList(), *window.accountMenu(), window.clipboard());
  auto* groups = new GroupPanel(window, *window.groupList(), *window.groupMenu(), *accounts);
  accounts->attachGroupList(*groups);
  new ExchangePanel(window, *groups);
  new SealPanel(window, window.dataFolder());
  auto* lists = new MainLists(*groups, *accounts, *window.accountList(), &window);
  auto* search = new SearchPanel(window, *lists);
  QObject::connect(&window, &MainWindow::clientAreaResized, search, &SearchPanel::place);
  // Listing the groups chooses the first, whose accounts are listed then.
  groups->refillGroupList();
  new LockController(window, *lists);
  // A lock leaves no deciphered text behind: not in the search's index, not on the clipboard.
  QObject::connect(&window, &MainWindow::locked, search, &SearchPanel::forget);
  QObject::connect(&window, &MainWindow::locked, &window.clipboard(), &SecretClipboard::clearCopy);
}
