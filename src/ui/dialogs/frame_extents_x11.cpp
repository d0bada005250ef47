#include "ui/dialogs/frame_extents_x11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "ui/hotkey/qt_x11_connection.h"

namespace {

// The atom _NET_FRAME_EXTENTS on `connection`, asked of the server once.
xcb_atom_t frameExtentsAtom(xcb_connection_t* connection) {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom == XCB_ATOM_NONE) {
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (reply != nullptr) {
      atom = reply->atom;
    }
    std::free(reply);
  }
  return atom;
}

// Hands `changed` every property change of _NET_FRAME_EXTENTS on the watched window. The filter sees
// the event before Qt does; `changed` runs from the event loop afterwards, when Qt has taken the
// event in too and no window is resized from inside the event dispatch.
class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameExtentsWatcher(QWidget& window, QObject& owner, std::function<void()> changed)
      : QObject(&owner), window_(&window), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t" || window_.isNull()) {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
      return false;
    }
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    const WId native = window_->internalWinId();
    xcb_connection_t* connection = qtXcbConnection();
    if (native == 0 || notify->window != xcb_window_t(native) || connection == nullptr ||
        notify->atom != frameExtentsAtom(connection)) {
      return false;
    }
    QMetaObject::invokeMethod(
        this, [this] { changed_(); }, Qt::QueuedConnection);
    return false;  // Qt takes the event in as well
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> changed_;
};

}  // namespace

std::optional<QMargins> frameExtentsFromWindowManager(QWidget& window) {
  xcb_connection_t* connection = qtXcbConnection();
  const WId native = window.internalWinId();
  if (connection == nullptr || native == 0) {
    return std::nullopt;
  }
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, xcb_window_t(native), frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  std::optional<QMargins> extents;
  if (reply != nullptr && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
      xcb_get_property_value_length(reply) == 4 * int(sizeof(std::uint32_t))) {
    // The property holds left, right, top, bottom.
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    extents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
  }
  std::free(reply);
  return extents;
}

void watchFrameExtents(QWidget& window, QObject& owner, std::function<void()> changed) {
  if (qtXcbConnection() != nullptr) {
    new FrameExtentsWatcher(window, owner, std::move(changed));
  }
}
