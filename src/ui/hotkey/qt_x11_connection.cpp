/*
 * Finds Qt's own xcb connection through its X11 native interface; null without a QGuiApplication
 * or on other platforms.
 */
#include "ui/hotkey/qt_x11_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

xcb_connection_t* qtXcbConnection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) {
    return nullptr;
  }
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}
