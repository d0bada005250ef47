#include "ui/main/sleep_watch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QString>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

// The system bus is asked for only where one is known to exist.
bool systemBusKnown() {
  return !qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") ||
         QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) ||
         QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

}  // namespace

SleepWatch::SleepWatch(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("休眠监视"));
  if (!systemBusKnown()) {
    return;
  }
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    return;
  }
  // The bus connects by the slot's signature only: QDBusConnection has no pointer-to-member form.
  listening_ =
      bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
  if (listening_) {
    takeDelay();
  }
}

SleepWatch::~SleepWatch() = default;

void SleepWatch::takeDelay() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected() || !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
    return;
  }
  QDBusMessage inhibit = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
  inhibit << QStringLiteral("sleep") << QStringLiteral("Quorvel")
          << QCoreApplication::translate("SleepWatch", "休眠前锁定") << QStringLiteral("delay");
  // Asked without waiting: the answer comes back through the event loop.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (!reply.isError()) {
      delay_ = reply.value();
    }
    call->deleteLater();
  });
}

void SleepWatch::readyToSleep() {
  // Closing the descriptor gives the lock back.
  delay_ = QDBusUnixFileDescriptor();
}

void SleepWatch::prepareForSleep(bool start) {
  if (start) {
    emit sleeping();
  } else if (listening_ && !delaying()) {
    takeDelay();
  }
}
