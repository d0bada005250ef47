// Outer sizes under a real window manager: openbox frames every window, and each window's client
// area plus the frame extents the window manager puts on it (read from the X server, not from Qt's
// guess) makes the window's outer size. Without a window manager the client area gets the whole
// size; the offscreen tests and test_main_window_x11.cpp see that.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "accounts_test_support.h"
#include "frame_test_support.h"
#include "profile/profile.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/move_dialog.h"

extern char** environ;

// Qt's geometry types as text in failure messages; found by argument-dependent lookup.
static void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}
static void PrintTo(const QPoint& point, std::ostream* out) {
  *out << "(" << point.x() << ", " << point.y() << ")";
}
static void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

namespace {

// The test's own connection to the X server, for what the server itself says about windows.
class XServer {
 public:
  XServer() : connection_(xcb_connect(nullptr, &screenNumber_)) {
    if (xcb_connection_has_error(connection_) != 0) {
      return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int n = 0; n < screenNumber_ && screens.rem > 0; ++n) {
      xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    screenSize_ = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
  }
  ~XServer() { xcb_disconnect(connection_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  QSize screenSize() const { return screenSize_; }

  bool connected() const { return xcb_connection_has_error(connection_) == 0 && root_ != XCB_WINDOW_NONE; }

  // True once a window manager owns the screen's WM_Sn selection and has announced itself on the
  // root window.
  bool windowManagerRunning() {
    const std::string selection = "WM_S" + std::to_string(screenNumber_);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom(selection.c_str())), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned && windowProperty(root_, "_NET_SUPPORTING_WM_CHECK").has_value();
  }

  // The _NET_FRAME_EXTENTS the window manager has set on client window `window`.
  std::optional<QMargins> frameExtents(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QMargins> extents;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
      const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      extents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));  // left, right, top, bottom
    }
    std::free(reply);
    return extents;
  }

  // The client area of `window` in root coordinates, as the server has it.
  QRect clientRect(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    QRect rect;
    if (geometry != nullptr && origin != nullptr) {
      rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }
    std::free(geometry);
    std::free(origin);
    return rect;
  }

 private:
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }
  std::optional<xcb_window_t> windowProperty(xcb_window_t window, const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(name), XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::optional<xcb_window_t> value;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
      value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return value;
  }

  int screenNumber_ = 0;
  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  QSize screenSize_;
};

// Lets Qt's events run until `done` holds or 20 seconds pass: an X server and a window manager answer
// in their own time, later still on a busy machine.
bool waitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(20));
  while (!done()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

enum class Window { MainAtFirstRun, MainFromStoredLayout, AccountDialog, MoveDialog, Wizard, About };
enum class Place { Unchecked, Stored, Centred };

// One window of the program and the outer size it is designed with; where the program decides the
// place from something the test knows, the outer top-left corner is checked too.
struct FramedWindow {
  const char* name;
  Window window;
  QSize outer;
  Place place;
};

void PrintTo(const FramedWindow& framed, std::ostream* out) {
  *out << framed.name;
}

// The layout file of the stored-layout case puts the window's outer rectangle here.
const QRect kStoredOuter(100, 80, 640, 480);

class WindowFramesX11Test : public frame_test::FrameTest, public ::testing::WithParamInterface<FramedWindow> {
 public:
  // openbox is started once for all the cases, before the test's QApplication connects, and is
  // stopped after the last one.
  static void SetUpTestSuite() {
    installed_ = !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
    if (!installed_) {
      return;
    }
    char program[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = {program, noSession, nullptr};
    if (posix_spawnp(&windowManager_, "openbox", nullptr, nullptr, argv, environ) != 0) {
      windowManager_ = 0;
      startFailure_ = "openbox could not be started";
      return;
    }
    XServer server;
    if (!server.connected()) {
      startFailure_ = "no X server to connect to";
    } else if (!waitFor([&server] { return server.windowManagerRunning() || exited(); })) {
      startFailure_ = "openbox did not take the screen within 20 seconds";
    } else if (exited()) {
      startFailure_ = "openbox ended at start-up";
    }
  }
  static void TearDownTestSuite() {
    if (!exited()) {
      kill(windowManager_, SIGTERM);
      int status = 0;
      waitpid(windowManager_, &status, 0);
      windowManager_ = 0;
    }
  }

 protected:
  void SetUp() override {
    if (!installed_) {
      GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it); "
                      "window frames are not tested";
    }
    ASSERT_TRUE(startFailure_.empty()) << startFailure_;
    ASSERT_FALSE(exited()) << "openbox has ended";
    ASSERT_TRUE(server.connected());
    std::filesystem::create_directory(profile::dataDirectoryOf(folder.path()));
    ASSERT_TRUE(store::addGroup(store, gbk(QStringLiteral("平常"))));
    ASSERT_TRUE(store::addGroup(store, gbk(QStringLiteral("工作"))));
    lists.refillGroupList();
  }

  std::unique_ptr<QWidget> open(Window which) {
    std::unique_ptr<QWidget> window;
    switch (which) {
      case Window::MainFromStoredLayout:
        writeLayout(8, 120, 128, 131, 300, kStoredOuter.x(), kStoredOuter.y(), kStoredOuter.width(),
                    kStoredOuter.height());
        return openWindow();
      case Window::MainAtFirstRun:
        return openWindow();
      case Window::AccountDialog:
        window = std::make_unique<AccountDialog>(AccountDialogMode::Add, prompter, store, lists, lists);
        break;
      case Window::MoveDialog:
        window = std::make_unique<MoveDialog>(store, prompter, lists, lists);
        break;
      case Window::Wizard:
        window = std::make_unique<ChangePasswordWizard>(session, prompter);
        break;
      case Window::About:
        window = std::make_unique<AboutWindow>();
        break;
    }
    window->show();
    return window;
  }

  XServer server;
  ui_test::FakeLists lists{store};

 private:
  // True when openbox is not running (any more); an ended process is collected once.
  static bool exited() {
    int status = 0;
    if (windowManager_ > 0 && waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
      windowManager_ = 0;
    }
    return windowManager_ == 0;
  }

  static inline bool installed_ = false;
  static inline pid_t windowManager_ = 0;  // 0 when openbox is not running
  static inline std::string startFailure_;
};

TEST_P(WindowFramesX11Test, TheClientAreaAndTheWindowManagersFrameMakeTheOuterSize) {
  const FramedWindow& expected = GetParam();
  std::unique_ptr<QWidget> window = open(expected.window);
  const xcb_window_t client = xcb_window_t(window->winId());
  ASSERT_TRUE(waitFor([&] { return server.frameExtents(client).has_value(); })) << "openbox never framed the window";

  const auto outerRect = [&] { return server.clientRect(client).marginsAdded(*server.frameExtents(client)); };
  std::optional<QPoint> place;
  if (expected.place == Place::Stored) {
    place = kStoredOuter.topLeft();
  } else if (expected.place == Place::Centred) {
    const QSize screen = server.screenSize();
    place = QPoint((screen.width() - expected.outer.width()) / 2, (screen.height() - expected.outer.height()) / 2);
  }
  // The frame comes after the window is shown and the keeper corrects size and place after that; the
  // wait is for the whole corrected state, up to the bound.
  waitFor([&] {
    const QRect outer = outerRect();
    return outer.size() == expected.outer && (!place || outer.topLeft() == *place) && window->frameGeometry() == outer;
  });

  const QMargins extents = *server.frameExtents(client);
  ASSERT_GT(extents.top(), 0) << "the window manager drew no title bar, so this test shows nothing";
  const QRect inside = server.clientRect(client);
  EXPECT_EQ(inside.size().grownBy(extents), expected.outer)
      << "client " << inside.width() << " x " << inside.height() << ", frame extents left " << extents.left()
      << " right " << extents.right() << " top " << extents.top() << " bottom " << extents.bottom();
  if (place) {
    EXPECT_EQ(outerRect().topLeft(), *place);
  }
  // What Qt reports, and the layout file is written from, is the same outer rectangle.
  EXPECT_EQ(window->frameGeometry(), outerRect());

  if (expected.window == Window::MainFromStoredLayout) {
    window.reset();  // the layout is written when the window is destroyed
    for (const auto& [key, value] :
         {std::pair{"wdo.x", kStoredOuter.x()}, std::pair{"wdo.y", kStoredOuter.y()},
          std::pair{"wdo.w", kStoredOuter.width()}, std::pair{"wdo.h", kStoredOuter.height()}}) {
      EXPECT_EQ(profile::readValue(layoutPath(), "winfo", key), std::to_string(value)) << key;
    }
  }
}

// The main window at first run has its minimum outer width: the default layout's lists need less.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowFramesX11Test,
    ::testing::Values(FramedWindow{"MainWindowAtFirstRun", Window::MainAtFirstRun, {525, 399}, Place::Unchecked},
                      FramedWindow{"MainWindowFromAStoredLayout", Window::MainFromStoredLayout, kStoredOuter.size(),
                                   Place::Stored},
                      FramedWindow{"AccountDialog", Window::AccountDialog, {369, 392}, Place::Centred},
                      FramedWindow{"MoveDialog", Window::MoveDialog, {252, 104}, Place::Centred},
                      FramedWindow{"ChangePasswordWizard", Window::Wizard, {283, 251}, Place::Centred},
                      FramedWindow{"AboutWindow", Window::About, {286, 180}, Place::Centred}),
    [](const ::testing::TestParamInfo<FramedWindow>& info) { return std::string(info.param.name); });

}  // namespace
