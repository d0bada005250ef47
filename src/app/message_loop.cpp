/*
 * Runs Qt's event loop only when a top-level window is visible, turning quit-on-last-close on just
 * before it starts.
 */
#include "app/message_loop.h"

#include <QApplication>
#include <QWidget>

int runMessageLoop(QApplication& application) {
  bool anyOpen = false;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    anyOpen = anyOpen || window->isVisible();
  }
  if (!anyOpen) {
    return 0;
  }
  application.setQuitOnLastWindowClosed(true);
  return application.exec();
}
