// The main window's layout: the default layout of a first run, the layout file written at closing and
// restored at the next opening, an empty layout file, Exit writing nothing, the minimum size, the
// splitter drag, a window closed while minimised and a stored place on no screen.
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <optional>
#include <string>

#include "frame_test_support.h"
#include "profile/profile.h"
#include "ui/dialogs/window_frame.h"
#include "ui/main/layout_file.h"

namespace {

using namespace frame_test;
using widget_driver::mouseEvent;

// Every measure the layout file stores, plus the client area's size.
struct Measures {
  // Left edges and widths of the group list, the splitter bar and the account list, each as x()
  // and width() give them relative to the parent widget.
  int groupX, groupW, splitX, accountX, accountW;
  // The outer rectangle includes the window frame. The wdo.* keys of the layout file are compared
  // with it.
  QRect outer;
  QSize client;
};

Measures measure(const MainWindow& w) {
  return {w.groupList()->x(),       w.groupList()->width(), w.splitterBar()->x(), w.accountList()->x(),
          w.accountList()->width(), w.frameGeometry(),      clientSize(w)};
}

// The lists end 8 pixels above the client area's bottom, and the account list 8 pixels before its
// right edge: what the layout keeps after every size change.
void expectFitted(const MainWindow& w) {
  const QSize client = clientSize(w);
  for (const QWidget* control :
       {static_cast<const QWidget*>(w.groupList()), static_cast<const QWidget*>(w.splitterBar()),
        static_cast<const QWidget*>(w.accountList())}) {
    // Every control starts at y 56, under the toolbar, whose height is at most 56. With a client
    // height of 360, each ends at 352 and is 296 pixels tall.
    EXPECT_EQ(control->y(), 56) << control->objectName().toStdString();
    EXPECT_EQ(control->y() + control->height(), client.height() - 8) << control->objectName().toStdString();
  }
  // With a client width of 525, the account list's right edge is at 517.
  EXPECT_EQ(w.accountList()->x() + w.accountList()->width(), client.width() - 8);
}

using MainWindowLayoutTest = FrameTest;

TEST_F(MainWindowLayoutTest, FirstRunWithoutLayoutFileGivesTheDefaultLayoutCentred) {
  auto window = openWindow();
  const Measures m = measure(*window);
  EXPECT_EQ(m.outer.height(), 399);
  // The default outer size is 533×399. It is placed where a window of that size sits centred on
  // the primary screen.
  EXPECT_EQ(m.outer.topLeft(), centredOnPrimaryScreen(QSize(533, 399)));
  // Group list at 8 and 88 wide ends at 96, where the 3-pixel splitter starts. The account list
  // then begins at 96 + 3 = 99.
  EXPECT_EQ(m.groupX, 8);
  EXPECT_EQ(m.groupW, 88);
  EXPECT_EQ(m.splitX, 96);
  EXPECT_EQ(window->splitterBar()->width(), 3);
  EXPECT_EQ(m.accountX, 99);
  expectFitted(*window);
  // The window is as narrow as an 8-pixel margin right of the account list allows, within the minimum.
  EXPECT_GE(m.outer.width(), 525);
  // The single group column fills the list's viewport, the list minus its frame.
  EXPECT_EQ(window->groupColumnWidth(), window->groupList()->viewport()->width());
  EXPECT_FALSE(layoutExists()) << "opening writes nothing";
}

TEST_F(MainWindowLayoutTest, ClosingWritesTheNineKeysInOrderAndTheNextOpeningRestoresThem) {
  Measures before;
  {
    auto window = openWindow();
    window->move(40, 30);
    // Moving, growing and dragging the splitter make every stored value differ from the defaults,
    // so the restore below proves each one.
    window->resize(window->width() + 120, window->height() + 60);
    window->moveSplitter(150);
    before = measure(*window);
    window->close();
  }
  const std::string file = TempFolder::read(layoutPath());
  // Each key is searched from the place where the previous one was found. A key that comes earlier
  // than it should is therefore not found, and the order fails.
  size_t at = file.find("[winfo]");
  ASSERT_NE(at, std::string::npos) << file;
  for (const char* key : {"group.x=", "group.w=", "fgt.x=", "id.x=", "id.w=", "wdo.x=", "wdo.y=", "wdo.w=", "wdo.h="}) {
    const size_t next = file.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << " missing or out of order in\n" << file;
    at = next;
  }
  const Text path = layoutPath();
  // The splitter position and the outer rectangle's width and left edge are stored as plain
  // decimal text.
  EXPECT_EQ(profile::readValue(path, "winfo", "fgt.x"), "150");
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.w"), std::to_string(before.outer.width()));
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.x"), std::to_string(before.outer.x()));

  auto again = openWindow();
  const Measures after = measure(*again);
  // The whole outer rectangle, place and size, comes back exactly as it was before closing.
  EXPECT_EQ(after.outer, before.outer);
  EXPECT_EQ(after.groupX, before.groupX);
  EXPECT_EQ(after.groupW, before.groupW);
  EXPECT_EQ(after.splitX, 150);
  EXPECT_EQ(after.accountX, before.accountX);
  EXPECT_EQ(after.accountW, before.accountW);
  expectFitted(*again);
}

// A layout that would leave a list too narrow to use, or the window below its minimum size (an empty
// or damaged file reads as zeros), gives the default layout, as a missing file does; closing then
// writes that layout, never the zeros.
TEST_F(MainWindowLayoutTest, AnUnusableLayoutFileGivesTheDefaultLayout) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"broken values", "[winfo]\ngroup.x= 12px\ngroup.w=abc\nfgt.x=-4\nid.x=+30\n"},
      {"a group list of 10 pixels",
       "[winfo]\r\ngroup.x=8\r\ngroup.w=10\r\nfgt.x=18\r\nid.x=21\r\nid.w=400\r\n"
       "wdo.x=10\r\nwdo.y=10\r\nwdo.w=600\r\nwdo.h=420\r\n"},
      {"an account list of 0 pixels",
       "[winfo]\r\ngroup.x=8\r\ngroup.w=88\r\nfgt.x=96\r\nid.x=99\r\nid.w=0\r\n"
       "wdo.x=10\r\nwdo.y=10\r\nwdo.w=600\r\nwdo.h=420\r\n"},
      {"a window below its minimum",
       "[winfo]\r\ngroup.x=8\r\ngroup.w=88\r\nfgt.x=96\r\nid.x=99\r\nid.w=300\r\n"
       "wdo.x=10\r\nwdo.y=10\r\nwdo.w=300\r\nwdo.h=200\r\n"},
  };
  Measures defaults;
  {
    auto window = openWindow();
    defaults = measure(*window);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the file that the previous case's closing wrote with the defaults.
    TempFolder::write(layoutPath(), c.bytes);
    {
      auto window = openWindow();
      const Measures m = measure(*window);
      EXPECT_EQ(m.outer, defaults.outer);
      EXPECT_EQ(m.groupX, 8);
      EXPECT_EQ(m.groupW, 88);
      EXPECT_EQ(m.splitX, 96);
      EXPECT_EQ(m.accountX, 99);
      expectFitted(*window);
      window->close();
    }
    // Closing wrote the default group width 88 and splitter 96 in place of the unusable values.
    EXPECT_EQ(profile::readValue(layoutPath(), "winfo", "group.w"), "88");
    EXPECT_EQ(profile::readValue(layoutPath(), "winfo", "fgt.x"), "96");
  }
  // What a damaged file holds still reads as the numbers it begins with.
  TempFolder::write(layoutPath(), "[winfo]\ngroup.x= 12px\ngroup.w=abc\nfgt.x=-4\nid.x=+30\n");
  const std::optional<WindowLayout> read = readLayoutFile(layoutPath());
  ASSERT_TRUE(read.has_value());
  // " 12px" gives 12 after the leading space, "abc" gives 0, "-4" gives -4 and "+30" gives 30. A
  // file without the wdo keys still yields a layout.
  EXPECT_EQ(read->groupX, 12);
  EXPECT_EQ(read->groupW, 0);
  EXPECT_EQ(read->splitX, -4);
  EXPECT_EQ(read->accountX, 30);
}

// After a restart the group list comes back at its stored width, and its column with it: a name as
// wide as the list is not cut off.
TEST_F(MainWindowLayoutTest, TheGroupColumnFollowsTheRestoredListWidth) {
  // Group list 160 wide at 8 puts the splitter at 168 and the account list at 171.
  writeLayout(8, 160, 168, 171, 300, 10, 10, 600, 420);
  auto window = openWindow();
  EXPECT_EQ(window->groupList()->width(), 160);
  // The column is the list's width minus its frame on both sides.
  EXPECT_EQ(window->groupColumnWidth(), window->groupList()->width() - 2 * window->groupList()->frameWidth());
  window->groupList()->resize(120, window->groupList()->height());
  // Resizing the list later updates the column at once, without reopening the window.
  EXPECT_EQ(window->groupColumnWidth(), 120 - 2 * window->groupList()->frameWidth());
}

TEST_F(MainWindowLayoutTest, MinimumOuterSizeHoldsForEverySizeSet) {
  writeLayout(8, 88, 96, 99, 300, 10, 10, 525, 399);
  auto window = openWindow();
  EXPECT_EQ(window->frameGeometry().size(), QSize(525, 399)) << "a stored size at the minimum";
  // resize sets the client size. A request below the minimum is raised, so the outer size stays at
  // 525×399.
  window->resize(100, 100);
  EXPECT_EQ(window->frameGeometry().size(), QSize(525, 399)) << "a size the program sets";
  const QMargins margins = frameMarginsOf(*window);
  // minimumSize holds the client size. Adding the frame margins gives the outer minimum of
  // 525×399.
  EXPECT_EQ(window->minimumSize() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()),
            QSize(525, 399))
      << "the limit the window system applies to the user's dragging";
  window->resize(900, 700);
  // A size above the minimum is taken as given for the client, with the margins added outside it.
  EXPECT_EQ(window->frameGeometry().size(),
            QSize(900 + margins.left() + margins.right(), 700 + margins.top() + margins.bottom()));
  expectFitted(*window);
}

TEST_F(MainWindowLayoutTest, DraggingTheSplitterToTwoHundred) {
  auto window = openWindow();
  SplitterBar& bar = *window->splitterBar();
  int dragged = -1;
  QObject::connect(&bar, &SplitterBar::dragged, [&](int x) { dragged = x; });
  // Take the bar by its middle pixel and move it so that its left edge lands on 200.
  mouseEvent(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(1, 20));
  EXPECT_TRUE(bar.dragging());
  // With the bar at 96, the pointer moves to 105 in bar coordinates: 96 + 105 - 1 = 200.
  mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(1 + 200 - bar.x(), 30));
  EXPECT_EQ(bar.trackedLeft(), 200);
  EXPECT_EQ(bar.x(), 96) << "the bar stays put while the line is tracked";
  // The bar has not moved during the drag, so 96 is still its x when the release point is
  // computed.
  mouseEvent(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(1 + 200 - 96, 30));
  EXPECT_EQ(dragged, 200);
  EXPECT_EQ(bar.x(), 200);
  // Group width is 200 - 8 = 192. The account list starts after the 3-pixel bar, at 203.
  EXPECT_EQ(window->groupList()->width(), 192);
  EXPECT_EQ(window->accountList()->x(), 203);
  EXPECT_EQ(window->groupColumnWidth(), window->groupList()->viewport()->width());
  expectFitted(*window);
}

TEST_F(MainWindowLayoutTest, SplitterDragsThatChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(SplitterBar&)> drag;
  };
  const Case cases[] = {
      {"Esc cancels",
       [](SplitterBar& bar) {
         mouseEvent(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(1, 5));
         mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 5));
         widget_driver::pressKey(bar, Qt::Key_Escape);
         mouseEvent(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(80, 5));
       }},
      {"the right button cancels",
       [](SplitterBar& bar) {
         mouseEvent(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(1, 5));
         mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 5));
         // The right button is pressed while the left is still held, before the left is released.
         mouseEvent(bar, QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, QPoint(80, 5));
         mouseEvent(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, QPoint(80, 5));
       }},
      {"released where it started",
       [](SplitterBar& bar) {
         mouseEvent(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(1, 5));
         mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 5));
         // Released at the starting point, the tracked edge is back at the bar's own x, so no
         // change is reported.
         mouseEvent(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(1, 5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = openWindow();
    // Each case opens a fresh window, so no case's drag can leave a change behind for the next.
    ASSERT_TRUE(widget_driver::showActive(*window));
    const Measures before = measure(*window);
    bool dragged = false;
    QObject::connect(window->splitterBar(), &SplitterBar::dragged, [&](int) { dragged = true; });
    c.drag(*window->splitterBar());
    EXPECT_FALSE(dragged);
    EXPECT_FALSE(window->splitterBar()->dragging());
    // Esc normally closes the window, as a later test shows. Here it must only end the drag.
    EXPECT_TRUE(window->isVisible()) << "Esc during a drag does not close the window";
    const Measures after = measure(*window);
    EXPECT_EQ(after.splitX, before.splitX);
    EXPECT_EQ(after.groupW, before.groupW);
    EXPECT_EQ(after.accountX, before.accountX);
    EXPECT_EQ(after.accountW, before.accountW);
  }
}

TEST_F(MainWindowLayoutTest, TheTrackingLineStaysInsideTheClientArea) {
  auto window = openWindow();
  SplitterBar& bar = *window->splitterBar();
  const int clientWidth = clientSize(*window).width();
  mouseEvent(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(1, 5));
  mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(5000, 5));
  // The line is held so the whole 3-pixel bar stays in the client area, at most at clientWidth -
  // 3.
  EXPECT_EQ(bar.trackedLeft(), clientWidth - 3);
  mouseEvent(bar, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(-5000, 5));
  EXPECT_EQ(bar.trackedLeft(), 0);
  int dragged = -1;
  QObject::connect(&bar, &SplitterBar::dragged, [&](int x) { dragged = x; });
  mouseEvent(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(-5000, 5));
  // Released at the left limit, the bar reports 0 and the group list is left 0 pixels wide.
  EXPECT_EQ(dragged, 0);
  EXPECT_EQ(window->groupList()->width(), 0) << "no bound beyond the bar's own confinement";
}

TEST_F(MainWindowLayoutTest, EscAndTheCloseBoxBothRewriteTheLayoutFile) {
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "Esc" : "close box");
    // Each round first stores fgt.x 96, so a 120 read afterwards can only come from this round's
    // closing.
    writeLayout(8, 88, 96, 99, 400, 20, 20, 600, 420);
    auto window = openWindow();
    ASSERT_TRUE(widget_driver::showActive(*window));
    window->moveSplitter(120);
    if (byEsc) {
      // Esc pressed in the account list closes the window, just as the close box does.
      widget_driver::pressKey(*window->accountList(), Qt::Key_Escape);
    } else {
      window->close();
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(profile::readValue(layoutPath(), "winfo", "fgt.x"), "120");
  }
}

TEST_F(MainWindowLayoutTest, ExitEndsTheProcessAtOnceWithoutWritingTheLayout) {
  writeLayout(8, 88, 96, 99, 400, 20, 20, 600, 420);
  const std::string stored = TempFolder::read(layoutPath());
  auto window = openWindow();
  window->moveSplitter(150);
  // EXPECT_EXIT runs the trigger in a separate process that must end with code 0. An unchanged
  // file afterwards shows Exit wrote nothing before ending.
  EXPECT_EXIT(window->command(MainCommand::Exit)->trigger(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(TempFolder::read(layoutPath()), stored);
}

TEST_F(MainWindowLayoutTest, WindowClosedWhileMinimisedStoresItsNormalPlace) {
  writeLayout(8, 88, 96, 99, 400, 60, 50, 600, 420);
  auto window = openWindow();
  const QRect normal = window->frameGeometry();
  window->showMinimized();
  // Some window systems park a minimised window far off the screen.
  window->move(-32000, -32000);
  window->close();
  const Text path = layoutPath();
  // All four wdo values match the rectangle taken before minimising.
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.x"), std::to_string(normal.x()));
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.y"), std::to_string(normal.y()));
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.w"), std::to_string(normal.width()));
  EXPECT_EQ(profile::readValue(path, "winfo", "wdo.h"), std::to_string(normal.height()));
}

TEST_F(MainWindowLayoutTest, StoredPlaceOnNoScreenIsCentredOnThePrimaryScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    QPoint stored;
    bool moved;
  };
  const Case cases[] = {
      {QPoint(screen.right() + 100, 10), true},                    // right of every screen
      {QPoint(-32000, -32000), true},                              // a minimised placement
      {QPoint(screen.right() - 20, screen.bottom() - 20), false},  // a corner still shows
  };
  for (const Case& c : cases) {
    // The stored x differs in each case, so it names the case in a failure.
    SCOPED_TRACE(c.stored.x());
    writeLayout(8, 88, 96, 99, 400, c.stored.x(), c.stored.y(), 600, 420);
    auto window = openWindow();
    const QRect outer = window->frameGeometry();
    EXPECT_EQ(outer.size(), QSize(600, 420));
    // Only places that leave the window on no screen are moved. The stored size of 600×420 is kept
    // in every case.
    EXPECT_EQ(outer.topLeft(), c.moved ? centredOnPrimaryScreen(QSize(600, 420)) : c.stored);
  }
}

}  // namespace
