// The main window on a real X server without a window manager: Exit ends the process cleanly with the
// window system still connected, the layout comes back after a close, the splitter follows real mouse
// input, and with no frame around them windows get their whole outer size as their inside.
#include <QWindow>

#include "frame_test_support.h"
#include "profile/profile.h"
#include "ui/dialogs/about_window.h"

// Exported by Qt Gui for QTest: hands a mouse event to a window as the platform would.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

using namespace frame_test;

void settle() {
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

using MainWindowX11Test = FrameTest;

TEST_F(MainWindowX11Test, ExitEndsTheProcessCleanly) {
  // A forked child would share the parent's X connection; the child runs as a program of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto window = openWindow();
  ASSERT_TRUE(widget_driver::showActive(*window));
  EXPECT_EXIT(
      {
        std::error_code ignored;
        std::filesystem::remove_all(folder.path(), ignored);  // the child's own folder: nothing removes it later
        window->command(MainCommand::Exit)->trigger();
        std::_Exit(3);  // not reached when Exit ends the process
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowX11Test, TheLayoutComesBackAfterAClose) {
  QRect outer;
  {
    auto window = openWindow();
    ASSERT_TRUE(widget_driver::showActive(*window));
    window->move(100, 80);
    window->resize(640, 480);
    window->moveSplitter(140);
    settle();
    outer = window->frameGeometry();
    widget_driver::pressKey(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
  EXPECT_EQ(profile::readValue(layoutPath(), "winfo", "fgt.x"), "140");
  auto again = openWindow();
  settle();
  EXPECT_EQ(again->frameGeometry(), outer);
  EXPECT_EQ(again->splitterBar()->x(), 140);
  EXPECT_EQ(again->accountList()->x(), 143);
  EXPECT_EQ(again->accountList()->x() + again->accountList()->width(), clientSize(*again).width() - 8);
}

TEST_F(MainWindowX11Test, TheSplitterFollowsTheMouse) {
  auto window = openWindow();
  ASSERT_TRUE(widget_driver::showActive(*window));
  settle();
  QWindow* handle = window->windowHandle();
  SplitterBar& bar = *window->splitterBar();
  auto at = [&](int clientX) { return window->clientArea()->mapTo(window.get(), QPoint(clientX, 100)); };
  auto send = [&](QPoint local, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type) {
    qt_handleMouseEvent(handle, local, window->mapToGlobal(local), state, button, type, Qt::NoModifier, 0);
    QApplication::processEvents();
  };
  int dragged = -1;
  QObject::connect(&bar, &SplitterBar::dragged, [&](int x) { dragged = x; });
  send(at(bar.x() + 1), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  ASSERT_TRUE(bar.dragging());
  send(at(150), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
  send(at(201), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
  send(at(201), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
  EXPECT_EQ(dragged, 200);
  EXPECT_EQ(window->groupList()->width(), 192);
  EXPECT_EQ(window->accountList()->x(), 203);
}

TEST_F(MainWindowX11Test, WithoutAWindowManagerTheInsideIsTheWholeOuterSize) {
  auto window = openWindow();
  ASSERT_TRUE(widget_driver::showActive(*window));
  AboutWindow about;
  ASSERT_TRUE(widget_driver::showActive(about));
  EXPECT_EQ(window->size(), QSize(525, 399));
  EXPECT_EQ(window->frameGeometry().size(), QSize(525, 399));
  EXPECT_EQ(about.size(), QSize(286, 180));
  EXPECT_EQ(about.frameGeometry().size(), QSize(286, 180));
}

}  // namespace
