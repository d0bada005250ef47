// Pictures of the main window with two groups (as it is, with a password copied, with a search open)
// and of the account dialog in each mode, for looking at
// the layout by eye. Disabled: run under a real X server with --gtest_also_run_disabled_tests; the
// PNG files go to the folder named by QUORVEL_SCREENSHOTS (the current folder when unset).

#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdlib>

#include "main_window_test_support.h"
#include "ui/dialogs/dialog_look.h"

namespace {

using namespace ui_test;

class ScreenshotTest : public MainWindowTest {
 protected:
  static QString picture(const char* name) {
    const char* folder = std::getenv("QUORVEL_SCREENSHOTS");
    return QString::fromUtf8(folder != nullptr ? folder : ".") + "/" + name + ".png";
  }
  static void save(QWidget& widget, const char* name) {
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(widget.grab().save(picture(name))) << name;
  }
};

TEST_F(ScreenshotTest, DISABLED_MainWindowAndAccountDialog) {
  application().setFont(programFont(9));
  addGroup("网站", {});
  addRecord({"邮箱", "zhang.san@example.com", "x7!kQ2", "zhang.san@example.com", "主邮箱"});
  addRecord({"论坛", "zhangsan", "pw-论坛", "", ""});
  addRecord({"网上银行", "6222 0000 1234", "安全密码", "", "U盾在抽屉里\n客服 95555"});
  addGroup("游戏", {"A", "B"});
  openWindow();
  selectAccountRows({2});
  save(*window, "main_window");
  pressKey(*window, Qt::Key_C, Qt::ControlModifier);
  save(*window, "main_window_copied");
  pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  widget_driver::typeText(*window, "a");
  save(*window, "main_window_search");
  pressKey(*window, Qt::Key_Escape);

  struct Shot {
    const char* name;
    MainCommand command;
  };
  for (const Shot& shot :
       {Shot{"account_dialog_add", MainCommand::AddAccount}, Shot{"account_dialog_edit", MainCommand::EditAccount},
        Shot{"account_dialog_view", MainCommand::ViewAccount}}) {
    selectAccountRows({2});
    EXPECT_TRUE(whileModal([&] { trigger(shot.command); },
                           [&](QWidget& dialog) {
                             if (shot.command == MainCommand::AddAccount) {
                               dialog.findChild<QLineEdit*>("编辑框_名称")->setText("新帐号");
                               dialog.findChild<QLineEdit*>("编辑框_帐号")->setText("li.si");
                             }
                             save(dialog, shot.name);
                             dialog.close();
                           }));
  }
  selectAccountRows({0, 2});
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::MoveAccounts); },
                         [&](QWidget& dialog) {
                           save(dialog, "move_dialog");
                           dialog.close();
                         }));
}

}  // namespace
