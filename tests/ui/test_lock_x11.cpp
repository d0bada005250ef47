// The lock in the running program on a real X server: inside the message loop, with the real password
// box, a wrong password brings the box back with the retry prompt, the right one brings the window
// back, and the box closing while the main window is hidden does not end the program; cancelling ends
// it through exitProgram.

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "main_window_test_support.h"
#include "ui/dialogs/password_box.h"
#include "ui/dialogs/qt_prompter.h"
#include "ui/main/lock_controller.h"

namespace {

using namespace ui_test;

class LockX11Test : public DataFolderTest {
 protected:
  LockX11Test() {
    EXPECT_TRUE(vault.writeVerifier());
    addGroup("工作", {"甲", "乙"});
    addGroup("家庭", {"丙"});
  }

  // Runs the message loop as the program does (it ends when the last window closes) with the window
  // open and `step` called every few milliseconds until it returns true. Returns the loop's code.
  int runProgram(MainWindow& window, const std::function<bool()>& step) {
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (step()) {
        poll.stop();
      }
    });
    poll.start(20);
    // Only a broken lock leaves the loop running this long; the test then fails instead of hanging.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(99); });
    safety.start(std::chrono::seconds(120));
    QTimer::singleShot(0, [&] { window.command(MainCommand::Lock)->trigger(); });
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    return code;
  }

  // The password box when it is the active window, nullptr otherwise.
  static PasswordBox* activeBox() {
    auto* box = qobject_cast<PasswordBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isActiveWindow() ? box : nullptr;
  }

  static void answer(PasswordBox& box, const QString& text) {
    box.findChild<QLineEdit*>("编辑框_密码")->setText(text);
    pressKey(box, Qt::Key_Return);
  }

  QtPrompter prompter;
};

TEST_F(LockX11Test, TheRealPasswordBoxUnlocksWithinTheRunningMessageLoop) {
  MainWindow window(session, prompter, profile::layoutPathOf(folder.path()), installMainPanels);
  ASSERT_TRUE(widget_driver::showActive(window));
  window.findChild<GroupPanel*>()->setCurrentGroupRow(1);
  auto* lock = window.findChild<LockController*>();
  ASSERT_NE(lock, nullptr);

  QStringList prompts;
  bool hiddenWhileAsked = true;
  bool backAfterUnlock = false;
  int step = 0;
  const int code = runProgram(window, [&] {
    if (step < 2) {
      PasswordBox* box = activeBox();
      if (box == nullptr) {
        return false;
      }
      prompts << box->findChild<QLabel*>("标签_提示")->text();
      hiddenWhileAsked = hiddenWhileAsked && !window.isVisible();
      answer(*box, step++ == 0 ? QStringLiteral("错") : QStringLiteral("主密码"));
      return false;
    }
    if (!window.isVisible() || lock->isLocked()) {
      return false;
    }
    backAfterUnlock = true;
    window.close();  // the last window: this ends the loop
    return true;
  });

  EXPECT_EQ(code, 0);
  ASSERT_EQ(prompts.size(), 2);
  EXPECT_TRUE(prompts[0].startsWith("Quorvel已锁定，请输入密码解锁。")) << prompts[0].toStdString();
  EXPECT_TRUE(prompts[1].startsWith("密码错误！请重新输入。")) << prompts[1].toStdString();
  EXPECT_TRUE(hiddenWhileAsked);
  EXPECT_TRUE(backAfterUnlock) << "the loop ended before the window came back";
  EXPECT_EQ(window.findChild<GroupPanel*>()->selectedGroupRow(), 1);
}

TEST_F(LockX11Test, CancellingThePasswordBoxEndsTheProgram) {
  MainWindow window(session, prompter, profile::layoutPathOf(folder.path()), installMainPanels);
  ASSERT_TRUE(widget_driver::showActive(window));
  int exits = 0;
  window.exitProgram = [&] {
    ++exits;
    QApplication::exit(7);
  };
  const int code = runProgram(window, [&] {
    PasswordBox* box = activeBox();
    if (box == nullptr) {
      return false;
    }
    pressKey(*box, Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
