// The main window over damaged and hostile files: every group file of the table opens in the lists
// (what it holds, row by row), the lists can be refilled by choosing the groups again, and nothing in
// the data folder changes; a layout file holding garbage still gives a visible window of at least its
// minimum size, and closing it writes a layout that reads back.
#include <algorithm>
#include <random>

#include <QGuiApplication>
#include <QScreen>

#include "../store/test_damaged_files_cases.h"
#include "folder_snapshot.h"
#include "main_window_test_support.h"
#include "profile/data_folder_names.h"
#include "ui/main/layout_file.h"

namespace {

using namespace ui_test;
using damaged_files::GroupFileCase;

QStringList shown(const std::vector<std::string>& names) {
  QStringList rows;
  for (const std::string& name : names) {
    rows.push_back(utf(name));
  }
  return rows;
}

class DamagedFilesWindowTest : public MainWindowTest {
 protected:
  QStringList accountNames() const {
    QStringList names;
    for (int r = 0; r < accountList().rowCount(); ++r) {
      names.push_back(accountList().item(r, 1)->text());
    }
    return names;
  }

  void chooseGroupRow(int row) {
    groupList().setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
  }

  void closeWindow() {
    window->close();
    QApplication::processEvents();
    window.reset();
  }
};

// A layout file whose nine keys all hold `value`.
std::string everyLayoutValue(const std::string& value) {
  std::string bytes = "[winfo]\r\n";
  for (const char* key : {"group.x", "group.w", "fgt.x", "id.x", "id.w", "wdo.x", "wdo.y", "wdo.w", "wdo.h"}) {
    bytes += std::string(key) + "=" + value + "\r\n";
  }
  return bytes;
}

TEST_F(DamagedFilesWindowTest, EveryDamagedGroupFileOpensInTheListsAndStaysAsItWas) {
  for (const GroupFileCase& c : damaged_files::groupFileCases(vault)) {
    SCOPED_TRACE(c.what);
    TempFolder::write(groupFile(1), c.bytes);
    if (!exists(groupFile(2))) {
      addGroup(QStringLiteral("平常"), {QStringLiteral("c1"), QStringLiteral("c2")});
    }
    const auto before = snapshotOf(data);

    openWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(groupList().count(), 2);
    EXPECT_EQ(groupList().item(1)->text(), QStringLiteral("平常"));
    EXPECT_EQ(selectedGroupRow(), 0);
    if (c.names) {
      EXPECT_TRUE(accountNames() == shown(*c.names)) << accountList().rowCount() << " rows";
    }
    chooseGroupRow(1);
    EXPECT_EQ(accountRows(), rowsOf({"c1", "c2"}));
    chooseGroupRow(0);
    if (c.names) {
      EXPECT_TRUE(accountNames() == shown(*c.names)) << accountList().rowCount() << " rows after a refill";
    }
    closeWindow();
    EXPECT_TRUE(snapshotOf(data) == before) << "opening, choosing groups and closing change no data file";
  }
}

// Layout files from the harmless to the hostile. Whatever they hold, the window opens.
std::vector<std::pair<const char*, std::string>> layoutFiles() {
  std::string manySections;
  for (int k = 0; k < 5000; ++k) {
    manySections += "[winfo]\r\ngroup.x=" + std::to_string(k) + "\r\n[w" + std::to_string(k) + "]\r\n";
  }
  return {
      {"random bytes", damaged_files::randomBytes(64 * 1024, 3)},
      {"nothing but NUL bytes", std::string(4096, '\0')},
      {"NUL bytes inside the values", everyLayoutValue(std::string("1\0002", 3))},
      {"cut-off GBK sequences", "[winfo\xD6]\r\n" + everyLayoutValue("\xD6")},
      {"a line of megabytes", "[winfo]\r\ngroup.w=" + std::string(2 * 1024 * 1024, '9') + "\r\n"},
      {"thousands of sections", manySections},
      {"a section without keys", "[winfo]\r\n"},
      {"every value -1", everyLayoutValue("-1")},
      {"every value \"  7\"", everyLayoutValue("  7")},
      {"every value 0x10", everyLayoutValue("0x10")},
      {"every value FFFFFFFFFFFFFFFF", everyLayoutValue("FFFFFFFFFFFFFFFF")},
      {"every value thousands of commas", everyLayoutValue(std::string(5000, ','))},
      {"a window far off every screen",
       "[winfo]\r\nwdo.x=-2000000000\r\nwdo.y=2000000000\r\nwdo.w=600\r\nwdo.h=400\r\n"},
  };
}

TEST_F(DamagedFilesWindowTest, ALayoutFileOfGarbageStillOpensAVisibleWindowAndIsWrittenAfresh) {
  addGroup(QStringLiteral("平常"), {QStringLiteral("c1")});
  const auto before = snapshotOf(data);
  const std::string layout = profile::layoutPathOf(folder.path());
  for (const auto& [what, bytes] : layoutFiles()) {
    SCOPED_TRACE(what);
    TempFolder::write(layout, bytes);
    openWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(window->frameGeometry().width(), 525);
    EXPECT_GE(window->frameGeometry().height(), 399);
    EXPECT_EQ(accountRows(), rowsOf({"c1"}));
    closeWindow();

    const std::optional<WindowLayout> written = readLayoutFile(layout);
    ASSERT_TRUE(written.has_value());
    EXPECT_GE(written->windowW, 525);
    EXPECT_GE(written->windowH, 399);
    EXPECT_TRUE(snapshotOf(data) == before);
  }
}

// Stored places and sizes at the ends of the integer range: applied as they stand they would
// overflow the frame arithmetic and Qt's rectangles, or ask for a drawing buffer of gigabytes. The
// window still opens on the screens, between its minimum size and the screens' size.
TEST_F(DamagedFilesWindowTest, SizesAtTheEndsOfTheIntegerRangeGiveAWindowOnTheScreens) {
  const std::string layout = profile::layoutPathOf(folder.path());
  for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::string>>{
           {"every value -2147483648", everyLayoutValue("-2147483648")},
           {"every value 2147483647", everyLayoutValue("2147483647")},
           {"lists far beyond the window",
            "[winfo]\r\ngroup.x=2147483647\r\ngroup.w=2147483647\r\nfgt.x=-2147483648\r\n"
            "id.x=2147483647\r\nid.w=2147483647\r\n"},
           {"a width of megabytes of digits", "[winfo]\r\nwdo.w=" + std::string(2 * 1024 * 1024, '9') + "\r\n"},
       }) {
    SCOPED_TRACE(what);
    TempFolder::write(layout, bytes);
    openWindow();
    EXPECT_TRUE(window->isVisible());
    const QRect screens = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    EXPECT_LE(window->frameGeometry().width(), std::max(screens.width(), 525));
    EXPECT_LE(window->frameGeometry().height(), std::max(screens.height(), 399));
    EXPECT_GE(window->frameGeometry().width(), 525);
    EXPECT_GE(window->frameGeometry().height(), 399);
    closeWindow();
  }
}

}  // namespace
