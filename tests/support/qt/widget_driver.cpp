#include "qt/widget_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QDeadlineTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Exported by Qt Gui for QTest: hands a key event to a window as the platform would.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace widget_driver {

QApplication& application() {
  static int argc = 1;
  static char name[] = "quorvel-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

bool showActive(QWidget& window) {
  window.show();
  window.activateWindow();
  // An X server answers in its own time, later still on a busy machine, and a pass of the event loop
  // with nothing to do returns at once: counting passes would give up after a few milliseconds. The
  // wait is for the activation itself, up to a bound that only a window that never activates meets.
  const QDeadlineTimer deadline(std::chrono::seconds(20));
  QApplication::processEvents(QEventLoop::AllEvents, 10);
  while (!window.isActiveWindow() && !deadline.hasExpired()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return window.isActiveWindow();
}

void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWindow* window = widget.window()->windowHandle();
  if (window == nullptr) {
    return;
  }
  qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
  qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
  QApplication::processEvents();
}

void typeText(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    const int key = c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
    pressKey(widget, static_cast<Qt::Key>(key), Qt::NoModifier, QString(c));
  }
}

void mouseEvent(QWidget& widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                const QPoint& pos) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& action) {
  QTimer::singleShot(0, &application(), [action] {
    QWidget* modal = QApplication::activeModalWidget();
    for (int i = 0; i < 200 && (modal == nullptr || !modal->isActiveWindow()); ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      modal = QApplication::activeModalWidget();
    }
    action(modal);
    if (modal != nullptr && modal->isVisible()) {
      ADD_FAILURE() << "the modal window was left open";
      modal->hide();  // ends the window's own event loop
    }
  });
  open();
}

bool whileModalOpen(const std::function<void()>& command, const std::function<void(QWidget&)>& inside) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      return;
    }
    opened = true;
    inside(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the modal window " << modal->objectName().toStdString() << " was left open";
      modal->close();
    }
  });
  command();
  QApplication::processEvents();
  return opened;
}

bool whilePopUp(const std::function<void()>& command, const std::function<void(QMenu&)>& inside) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      return;
    }
    shown = true;
    inside(*menu);
    menu->close();
  });
  command();
  QApplication::processEvents();
  return shown;
}

}  // namespace widget_driver
