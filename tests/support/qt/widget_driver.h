// Driving real widgets in tests: the one QApplication of a test program, showing a window as the
// active one, key presses delivered the way the window system delivers them (so shortcuts and the
// focus widget see real input), mouse events, and acting inside a modal window's own event loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QWidget>

class QMenu;

namespace widget_driver {

// The test program's QApplication, made on first use.
QApplication& application();

// The control whose objectName is `name` inside `window`; a failure of the test and nullptr when
// there is none.
template <typename T>
T* control(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromUtf8(name));
  if (found == nullptr) {
    ADD_FAILURE() << "no control " << name << " in " << window.objectName().toStdString();
  }
  return found;
}

// Shows `window` and lets events run until it is the active window; false when it never became
// active.
bool showActive(QWidget& window);

// A press and release of `key` on the window of `widget` (which must be shown), as typed.
void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
// Types `text` character by character into the focus widget of `widget`'s window.
void typeText(QWidget& widget, const QString& text);

// One mouse event at `pos` (widget coordinates) sent to `widget`; `buttons` are those held after it.
void mouseEvent(QWidget& widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                const QPoint& pos);

// Runs `action` with the modal window that `open` opens, from inside that window's event loop, and
// returns once `open` has returned. It waits (up to two seconds) for the window to appear and become
// active, as a window under a real X server does late. `action` receives the active modal widget
// (nullptr when none appeared); it must close the window.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& action);

// Runs `command`, which may open a modal window, and `inside` on that window while it is open;
// `inside` must close it (a window left open fails the test and is closed). It looks once, without
// waiting, so that a command that opens nothing returns false at once.
bool whileModalOpen(const std::function<void()>& command, const std::function<void(QWidget&)>& inside);

// Runs `command`, which shows a pop-up menu, and `inside` on the menu while it is open; the menu is
// closed after. False when no pop-up menu showed.
bool whilePopUp(const std::function<void()>& command, const std::function<void(QMenu&)>& inside);

}  // namespace widget_driver
