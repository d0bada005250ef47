// The system-wide Ctrl+Enter under a real X server: another X client's window has the focus and the
// keys are pressed through XTest, as a user would press them in another application.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <cstdlib>
#include <functional>

#include "accounts_test_support.h"
#include "qt/scripted_prompter.h"
#include "ui/dialogs/account_dialog.h"
#include "ui/hotkey/global_hotkey.h"

namespace {

using namespace ui_test;

constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kKpEnter = 0xff8d;
constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kCapsLock = 0xffe5;
constexpr xcb_keysym_t kNumLock = 0xff7f;

// Another application: its own connection to the X server and a focused window that counts the
// key presses it receives.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
      ADD_FAILURE() << "cannot connect to the X server";
      return;
    }
    symbols_ = xcb_key_symbols_alloc(connection_);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 600, 600, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection_, window_);
    sync();
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    sync();
  }
  ~OtherClient() {
    if (symbols_ != nullptr) {
      xcb_key_symbols_free(symbols_);
    }
    xcb_disconnect(connection_);
  }

  xcb_connection_t* connection() const { return connection_; }
  xcb_keycode_t keycode(xcb_keysym_t keysym) const {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    return code;
  }
  void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

  void tap(xcb_keysym_t keysym) {
    fake(XCB_KEY_PRESS, keycode(keysym));
    fake(XCB_KEY_RELEASE, keycode(keysym));
    sync();
  }
  // Control held, `enter` pressed and released, Control released.
  void pressCtrl(xcb_keysym_t enter) {
    fake(XCB_KEY_PRESS, keycode(kControlL));
    fake(XCB_KEY_PRESS, keycode(enter));
    fake(XCB_KEY_RELEASE, keycode(enter));
    fake(XCB_KEY_RELEASE, keycode(kControlL));
    sync();
  }

  // Key presses of `keysym` that reached this client's window since the last call.
  int pressesReceived(xcb_keysym_t keysym) {
    sync();
    int count = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
          reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode(keysym)) {
        ++count;
      }
      std::free(event);
    }
    return count;
  }

  // Takes Ctrl+Return for itself, as another program holding the key would.
  bool grabCtrlReturn() {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 0, screen->root, XCB_MOD_MASK_CONTROL, keycode(kReturn),
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  void ungrabCtrlReturn() {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_ungrab_key(connection_, keycode(kReturn), screen->root, XCB_MOD_MASK_CONTROL);
    sync();
  }

 private:
  void fake(uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

  xcb_connection_t* connection_;
  xcb_key_symbols_t* symbols_ = nullptr;
  xcb_window_t window_ = 0;
};

// Runs Qt's event loop until `done` holds or a generous bound of rounds has passed.
void pumpUntil(const std::function<bool()>& done, int rounds = 500) {
  for (int round = 0; round < rounds && !done(); ++round) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}
// Runs Qt's event loop for a while, so that anything still on its way is delivered.
void settle() {
  pumpUntil([] { return false; }, 40);
}

class HotkeyX11Test : public DataFolderTest {
 protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "this test needs a real X server"; }
};

TEST_F(HotkeyX11Test, TheGrabTakesCtrlEnterFromEveryOtherClientInEveryLockStateUntilReleased) {
  OtherClient other;
  int presses = 0;
  platform::GlobalHotkey hotkey([&] { ++presses; });
  const int id = hotkey.registerCtrlEnter();
  ASSERT_GT(id, 0);
  EXPECT_EQ(hotkey.registerCtrlEnter(), id) << "registering again keeps the same registration";

  struct Case {
    const char* name;
    xcb_keysym_t lock;  // 0: no lock key toggled
    xcb_keysym_t enter;
  };
  const Case cases[] = {{"Return", 0, kReturn},
                        {"keypad Enter", 0, kKpEnter},
                        {"Return with Caps Lock", kCapsLock, kReturn},
                        {"Return with Num Lock", kNumLock, kReturn},
                        {"keypad Enter with Num Lock", kNumLock, kKpEnter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lock != 0) {
      other.tap(c.lock);
    }
    presses = 0;
    other.pressCtrl(c.enter);
    pumpUntil([&] { return presses > 0; });
    settle();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(other.pressesReceived(c.enter), 0) << "the focused application must not see the key";
    if (c.lock != 0) {
      other.tap(c.lock);
    }
  }

  hotkey.release();
  EXPECT_EQ(hotkey.id(), 0);
  presses = 0;
  other.pressCtrl(kReturn);
  settle();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(other.pressesReceived(kReturn), 1) << "after release the key goes to the focused application again";
}

TEST_F(HotkeyX11Test, AKeyHeldByAnotherClientFailsWithIdZeroAndLeavesNothingGrabbed) {
  OtherClient holder;
  ASSERT_TRUE(holder.grabCtrlReturn());
  int presses = 0;
  platform::GlobalHotkey hotkey([&] { ++presses; });
  EXPECT_EQ(hotkey.registerCtrlEnter(), 0);
  EXPECT_EQ(hotkey.id(), 0);
  holder.ungrabCtrlReturn();

  // The failed registration keeps neither the keypad Enter (which the other client never held) nor
  // anything else, while the object is still alive.
  OtherClient focused;
  for (xcb_keysym_t enter : {kKpEnter, kReturn}) {
    focused.pressCtrl(enter);
    settle();
    EXPECT_EQ(focused.pressesReceived(enter), 1) << std::hex << enter;
  }
  EXPECT_EQ(presses, 0);
}

TEST_F(HotkeyX11Test, CtrlEnterInAnotherApplicationSavesTheOpenAddDialogExactlyOnce) {
  addGroup(QStringLiteral("工作"), {QStringLiteral("甲")});
  FakeLists lists{store};
  lists.refillGroupList();
  ScriptedPrompter prompter;

  auto dialog = std::make_unique<AccountDialog>(AccountDialogMode::Add, prompter, store, lists, lists);
  dialog->show();
  ASSERT_GT(dialog->hotkeyId(), 0);
  const Record typed{"在别处按下", "id", "pw", "", "第一行\n第二行"};
  dialog->findChild<QLineEdit*>("编辑框_名称")->setText(typed.name);
  dialog->findChild<QLineEdit*>("编辑框_帐号")->setText(typed.id);
  dialog->findChild<QLineEdit*>("编辑框_密码")->setText(typed.password);
  dialog->findChild<QPlainTextEdit*>("编辑框_补充信息")->setPlainText(typed.info);
  settle();

  OtherClient other;
  // A second press arrives while the "saved" box is still open; it must not save a second copy.
  bool pressedAgain = false;
  prompter.onPrompt = [&](const RecordedPrompt&) {
    if (!pressedAgain) {
      pressedAgain = true;
      other.pressCtrl(kReturn);
      settle();
    }
  };
  other.pressCtrl(kReturn);
  pumpUntil([&] { return !prompter.prompts().empty(); });
  settle();

  const Record stored{typed.name, typed.id, typed.password, typed.email, "第一行\r\n第二行"};
  EXPECT_EQ(recordsOf(1), (std::vector<Record>{recordOf("甲"), stored}));
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "数据已保存！");
  EXPECT_EQ(prompter.prompts()[0].caption, "添加帐号");
  EXPECT_EQ(lists.accountRefills, 2);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(other.pressesReceived(kReturn), 0);

  // Closing the dialog gave the key back.
  other.pressCtrl(kReturn);
  settle();
  EXPECT_EQ(other.pressesReceived(kReturn), 1);
  EXPECT_EQ(recordsOf(1).size(), 2u);
}

}  // namespace
