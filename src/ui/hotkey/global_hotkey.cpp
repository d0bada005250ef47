#include "ui/hotkey/global_hotkey.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ui/hotkey/qt_x11_connection.h"

namespace platform {
namespace {

constexpr xcb_keysym_t kReturnKeysym = 0xff0d;   // XK_Return
constexpr xcb_keysym_t kKpEnterKeysym = 0xff8d;  // XK_KP_Enter
constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;  // XK_Num_Lock
constexpr std::uint16_t kFallbackNumLock = XCB_MOD_MASK_2;

int nextRegistrationId = 1;

// Every keycode that produces `keysym` in the current keyboard map.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym) {
  std::vector<xcb_keycode_t> codes;
  xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym);
  if (found != nullptr) {
    for (xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code) {
      codes.push_back(*code);
    }
    std::free(found);
  }
  return codes;
}

// The modifier bit that Num Lock sets, read from the server's modifier map.
std::uint16_t numLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
  const std::vector<xcb_keycode_t> numLock = keycodesOf(symbols, kNumLockKeysym);
  if (numLock.empty()) {
    return kFallbackNumLock;
  }
  xcb_get_modifier_mapping_reply_t* reply =
      xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
  if (reply == nullptr) {
    return kFallbackNumLock;
  }
  std::uint16_t mask = 0;
  const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
  const int perModifier = reply->keycodes_per_modifier;
  for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t code = map[modifier * perModifier + i];
      for (xcb_keycode_t candidate : numLock) {
        if (code != 0 && code == candidate) {
          mask = static_cast<std::uint16_t>(1u << modifier);
        }
      }
    }
  }
  std::free(reply);
  return mask != 0 ? mask : kFallbackNumLock;
}

}  // namespace

// One registration: the grabs on the server and the filter that picks their presses out of Qt's
// event stream. A QObject so that a press queued just before destruction is dropped with it.
class GlobalHotkey::Grab : public QObject, public QAbstractNativeEventFilter {
 public:
  Grab(xcb_connection_t* connection, std::function<void()>& onPress) : connection_(connection), onPress_(onPress) {}
  ~Grab() override { ungrabAll(); }

  int id = 0;

  // Grabs every combination; false (with nothing left grabbed) when one of them is refused.
  bool grabAll() {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    if (symbols == nullptr) {
      return false;
    }
    keycodes_ = keycodesOf(symbols, kReturnKeysym);
    for (xcb_keycode_t code : keycodesOf(symbols, kKpEnterKeysym)) {
      keycodes_.push_back(code);
    }
    const std::uint16_t numLock = numLockMask(connection_, symbols);
    xcb_key_symbols_free(symbols);
    if (keycodes_.empty()) {
      return false;
    }

    const std::array<std::uint16_t, 4> locks = {0, XCB_MOD_MASK_LOCK, numLock,
                                                static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    std::vector<std::pair<Key, xcb_void_cookie_t>> requests;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem > 0;
         xcb_screen_next(&it)) {
      roots_.push_back(it.data->root);
      for (xcb_keycode_t code : keycodes_) {
        for (std::uint16_t lock : locks) {
          const Key key{it.data->root, code, static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | lock)};
          requests.emplace_back(key, xcb_grab_key_checked(connection_, 0, key.root, key.modifiers, key.keycode,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
      }
    }
    bool refused = false;
    for (const auto& [key, cookie] : requests) {
      if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        std::free(error);
        refused = true;
      } else {
        grabbed_.push_back(key);
      }
    }
    if (refused) {
      ungrabAll();
      return false;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
    return true;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
      return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (!isOurs(press->event, press->detail)) {
      return false;
    }
    // The press is handled from the event loop, not from inside Qt's event reading, because the
    // handler may open message boxes with their own event loops.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (onPress_) {
            onPress_();
          }
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  struct Key {
    xcb_window_t root;
    xcb_keycode_t keycode;
    std::uint16_t modifiers;
  };

  bool isOurs(xcb_window_t window, xcb_keycode_t keycode) const {
    bool rootMatches = false;
    for (xcb_window_t root : roots_) {
      rootMatches = rootMatches || root == window;
    }
    bool keyMatches = false;
    for (xcb_keycode_t code : keycodes_) {
      keyMatches = keyMatches || code == keycode;
    }
    return rootMatches && keyMatches;
  }

  void ungrabAll() {
    if (filtering_ && QCoreApplication::instance() != nullptr) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    filtering_ = false;
    if (grabbed_.empty()) {
      return;
    }
    xcb_void_cookie_t last{};
    for (const Key& key : grabbed_) {
      last = xcb_ungrab_key_checked(connection_, key.keycode, key.root, key.modifiers);
    }
    // Waiting for the last request means the server has let go of every key when this returns, so
    // a press right after the release already reaches the focused application.
    std::free(xcb_request_check(connection_, last));
    grabbed_.clear();
  }

  xcb_connection_t* connection_;
  std::function<void()>& onPress_;
  std::vector<xcb_window_t> roots_;
  std::vector<xcb_keycode_t> keycodes_;
  std::vector<Key> grabbed_;
  bool filtering_ = false;
};

GlobalHotkey::GlobalHotkey(std::function<void()> onPress) : onPress_(std::move(onPress)) {}

GlobalHotkey::~GlobalHotkey() {
  release();
}

int GlobalHotkey::registerCtrlEnter() {
  if (grab_ != nullptr) {
    return grab_->id;
  }
  xcb_connection_t* connection = qtXcbConnection();
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
    return 0;
  }
  auto grab = std::make_unique<Grab>(connection, onPress_);
  if (!grab->grabAll()) {
    return 0;
  }
  grab->id = nextRegistrationId++;
  grab_ = std::move(grab);
  return grab_->id;
}

void GlobalHotkey::release() {
  // Destroying the grab ungrabs the keys and drops any press still queued for it.
  grab_.reset();
}

int GlobalHotkey::id() const {
  return grab_ != nullptr ? grab_->id : 0;
}

}  // namespace platform
