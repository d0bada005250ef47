// Shared pieces of the account and group UI tests: a data folder with a real vault and store, records
// made from a name, and a stand-in for the two panels for testing the dialogs on their own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "qt/code_page_text.h"
#include "qt/widget_driver.h"
#include "store/account_commands.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "store/folder_snapshot.h"
#include "temp_folder.h"
#include "ui/dialogs/account_list_access.h"
#include "ui/dialogs/group_list_access.h"
#include "vault/password_vault.h"

namespace ui_test {

using widget_driver::application;
using widget_driver::control;
using widget_driver::pressKey;

// Shows `widget` and waits until it is the active window, so that window shortcuts apply to it.
inline void showActive(QWidget& widget) {
  ASSERT_TRUE(widget_driver::showActive(widget));
}

// The five fields of a record, as the user interface shows them.
struct Record {
  QString name, id, password, email, info;
  bool operator==(const Record&) const = default;
};

inline void PrintTo(const Record& r, std::ostream* out) {
  *out << "{" << r.name.toStdString() << ", " << r.id.toStdString() << ", " << r.password.toStdString() << ", "
       << r.email.toStdString() << ", " << r.info.toStdString() << "}";
}

// The record a test makes from a name: every field derived from it.
inline Record recordOf(const QString& name) {
  return {name, "id-" + name, "pw-" + name, name + "@example.com", "info of " + name};
}

// A data folder with the session on it (not opened: no lock is taken), and its vault and store.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() {
    application();
    std::filesystem::create_directory(data);
    vault.setPassword(gbk(QStringLiteral("主密码")));
  }

  std::string groupFile(int n) const { return data + "data" + std::to_string(n) + ".db"; }
  bool exists(const std::string& path) const { return std::filesystem::exists(path); }
  // Names of the files in the data folder.
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Adds a group after the others, holding one record per name (recordOf each).
  void addGroup(const QString& name, const std::vector<QString>& accounts = {}) {
    ASSERT_TRUE(store::addGroup(store, gbk(name)));
    for (const QString& account : accounts) {
      addRecord(recordOf(account));
    }
  }
  // Adds `r` after the accounts of the last group.
  void addRecord(const Record& r) {
    ASSERT_TRUE(store::addAccount(store, store.groupCount(),
                                  AccountRecord{gbk(r.name), gbk(r.id), gbk(r.password), gbk(r.email), gbk(r.info)}));
  }

  // The records of group n, read through a store of its own so the tested one keeps its cursor.
  std::vector<Record> recordsOf(int n) {
    AccountStore reader{data, vault};
    reader.selectGroup(n);
    std::vector<Record> records;
    const int count = reader.accountCount();
    for (int k = 1; k <= count; ++k) {
      reader.setCurrentAccount(k);
      records.push_back({utf(reader.accountName()), utf(reader.accountId()), utf(reader.accountPassword()),
                         utf(reader.accountEmail()), utf(reader.accountInfo())});
    }
    return records;
  }
  QString groupNameOf(int n) {
    AccountStore reader{data, vault};
    return utf(reader.groupName(n));
  }

  TempFolder folder;
  const std::string data = folder.path() + "/data/";
  store::DataFolder session{data};
  PasswordVault& vault = session.vault();
  AccountStore& store = session.store();
};

// Stand-in for the two panels, for testing the dialogs on their own. The group list shows the
// store's groups; choosing a row refills the account list with that row's group, as the group panel
// does. The account list is one row per number a listing of the chosen group shows.
class FakeLists : public GroupListAccess, public AccountListAccess {
 public:
  explicit FakeLists(AccountStore& store) : store_(store) {}

  QStringList groupNames() const override { return names; }
  int selectedGroupRow() const override { return groupRow; }
  void refillGroupList() override {
    ++groupRefills;
    names.clear();
    groupRow = -1;
    std::vector<Text> read;
    EXPECT_TRUE(store::readGroupNames(store_, read));
    for (const Text& name : read) {
      names.push_back(utf(name));
    }
    setCurrentGroupRow(0);
  }
  void setCurrentGroupRow(int row) override {
    if (row < 0 || row >= names.size() || row == groupRow) {
      return;
    }
    groupRow = row;
    refillAccountList();
  }
  // The group the account list shows: the selected row's; 0 for none.
  int shownGroup() const { return groupRow + 1; }

  int lowestSelectedAccountRow() const override { return selected.empty() ? -1 : *selected.begin(); }
  std::vector<int> selectedAccountRows() const override { return {selected.begin(), selected.end()}; }
  void refillAccountList() override {
    ++accountRefills;
    selected.clear();
    store::GroupSnapshot group;
    rowCount = shownGroup() > 0 && store::readGroup(store_, shownGroup(), store::RecordFields::NameAndId, group)
                   ? group.listed
                   : 0;
    store::wipeGroup(group);
  }

  QStringList names;
  int groupRow = -1;
  int groupRefills = 0;
  int rowCount = 0;
  std::set<int> selected;
  int accountRefills = 0;

 private:
  AccountStore& store_;
};

}  // namespace ui_test
