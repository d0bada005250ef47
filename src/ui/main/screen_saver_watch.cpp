#include "ui/main/screen_saver_watch.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QString>

namespace {

const char* const kInterfaces[] = {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"};

// A session bus is asked for only where one is known to exist: without one, the bus library would try
// to start a bus of its own for the display.
bool sessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    return true;
  }
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

ScreenSaverWatch::ScreenSaverWatch(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("屏幕保护监视"));
  if (!sessionBusKnown()) {
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return;
  }
  for (const char* interface : kInterfaces) {
    // The bus connects by the slot's signature only: QDBusConnection has no pointer-to-member form.
    // Any sender and any object path: desktops send it from different ones.
    listening_ = bus.connect(QString(), QString(), QString::fromLatin1(interface), QStringLiteral("ActiveChanged"),
                             this, SLOT(activeChanged(bool))) ||
                 listening_;
  }
}

ScreenSaverWatch::~ScreenSaverWatch() = default;

void ScreenSaverWatch::activeChanged(bool active) {
  if (active) {
    emit activated();
  }
}
