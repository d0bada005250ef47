// Shared pieces of the main window frame tests: a run folder with a real vault and store, a main
// window opened on it without panels, and a layout file written the way the program writes it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QListWidget>
#include <QTableWidget>

#include "profile/data_folder_names.h"
#include "qt/scripted_prompter.h"
#include "qt/widget_driver.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "temp_folder.h"
#include "ui/main/main_window.h"
#include "ui/main/splitter_bar.h"
#include "vault/password_vault.h"

namespace frame_test {

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() { widget_driver::application(); }

  std::unique_ptr<MainWindow> openWindow() {
    auto window = std::make_unique<MainWindow>(session, prompter, profile::layoutPathOf(folder.path()));
    window->show();
    return window;
  }

  std::string layoutPath() const { return folder.file("config.ini"); }
  bool layoutExists() const { return std::filesystem::exists(layoutPath()); }

  // config.ini with the nine keys in the order the program writes them.
  void writeLayout(int groupX, int groupW, int splitX, int accountX, int accountW, int x, int y, int w, int h) {
    std::string text = "[winfo]\n";
    const std::pair<const char*, int> values[] = {{"group.x", groupX}, {"group.w", groupW}, {"fgt.x", splitX},
                                                  {"id.x", accountX},  {"id.w", accountW},  {"wdo.x", x},
                                                  {"wdo.y", y},        {"wdo.w", w},        {"wdo.h", h}};
    for (const auto& [key, value] : values) {
      text += std::string(key) + "=" + std::to_string(value) + "\n";
    }
    TempFolder::write(layoutPath(), text);
  }

  TempFolder folder;
  store::DataFolder session{profile::dataDirectoryOf(folder.path())};
  PasswordVault& vault = session.vault();
  AccountStore& store = session.store();
  ScriptedPrompter prompter;
};

// The client area's size, in whose coordinates the lists are placed.
inline QSize clientSize(const MainWindow& window) {
  return window.clientArea()->size();
}

}  // namespace frame_test
