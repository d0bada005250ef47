// The lock and the desktop's screen saver, on a session bus of the test's own (a dbus-daemon started
// for it): ActiveChanged(true) from either screen saver interface locks, ActiveChanged(false) does not.
// The same daemon stands in for the system bus, where logind's PrepareForSleep(true) locks and
// PrepareForSleep(false), the waking, does not.

#include <sys/types.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>

#include "lock_test_support.h"
#include "ui/main/screen_saver_watch.h"
#include "ui/main/sleep_watch.h"

namespace {

using namespace ui_test;

// A session bus for this test program alone, made the one the program finds before anything asks for
// a bus, and stopped at the end.
class PrivateSessionBus : public ::testing::Environment {
 public:
  void SetUp() override {
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (daemon == nullptr) {
      return;
    }
    char line[512];
    if (fgets(line, sizeof line, daemon) != nullptr) {
      address_ = std::string(line, strcspn(line, "\n"));
    }
    if (fgets(line, sizeof line, daemon) != nullptr) {
      pid_ = static_cast<pid_t>(std::atol(line));
    }
    pclose(daemon);
    if (!address_.empty()) {
      setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
      setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
    }
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
    }
  }
  static bool running() { return !address_.empty(); }
  static const std::string& address() { return address_; }

 private:
  static inline std::string address_;
  pid_t pid_ = 0;
};

const auto* const bus = ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

// Receives the marker signal the test sends after the signal under test: the bus delivers one
// sender's signals in order, so once the marker is here, the signal before it has been handled.
class MarkerReceiver : public QObject {
  Q_OBJECT

 public:
  int received = 0;

 public slots:
  void marker() { ++received; }
};

// logind's manager object as far as the sleep watch uses it: Inhibit hands out a delay lock, the
// read end of a pipe, and counts them.
class FakeLogind : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  int inhibits = 0;
  QStringList lastInhibit;

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
    ++inhibits;
    lastInhibit = {what, who, why, mode};
    int ends[2];
    if (pipe(ends) != 0) {
      return QDBusUnixFileDescriptor();
    }
    QDBusUnixFileDescriptor delay(ends[0]);  // takes a copy of the descriptor
    close(ends[0]);
    close(ends[1]);
    return delay;
  }
};

class ScreenSaverLockTest : public LockTest {
 protected:
  void SetUp() override {
    if (!PrivateSessionBus::running()) {
      GTEST_SKIP() << "no dbus-daemon to run a session bus";
    }
    ASSERT_TRUE(QDBusConnection::sessionBus().connect(QString(), "/test", "org.quorvel.Test", "Marker", &receiver,
                                                      SLOT(marker())));
  }

  // A connection of its own to the bus, as the desktop's or logind's.
  static QDBusConnection connection(const QString& name) {
    return QDBusConnection::connectToBus(QString::fromStdString(PrivateSessionBus::address()), name);
  }

  // Sends ActiveChanged(active) from `path` of `interface`, then the marker, from a connection of its
  // own as the desktop would, and waits until the marker arrived.
  void announce(const QString& path, const QString& interface, bool active) {
    announce(QStringLiteral("screen-saver"), path, interface, QStringLiteral("ActiveChanged"), active);
  }
  // Sends signal `member`(value) of `interface` from `path` over connection `sender`, then the marker,
  // and waits until the marker arrived.
  void announce(const QString& senderName, const QString& path, const QString& interface, const QString& member,
                bool value) {
    QDBusConnection sender = connection(senderName);
    ASSERT_TRUE(sender.isConnected());
    QDBusMessage changed = QDBusMessage::createSignal(path, interface, member);
    changed << value;
    ASSERT_TRUE(sender.send(changed));
    ASSERT_TRUE(sender.send(QDBusMessage::createSignal("/test", "org.quorvel.Test", "Marker")));
    const int before = receiver.received;
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (receiver.received == before && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_GT(receiver.received, before) << "the bus never delivered";
    settle();
  }

  MarkerReceiver receiver;
};

TEST_F(ScreenSaverLockTest, TheScreenSaverComingOnLocksItGoingOffDoesNot) {
  addGroup("工作", {"甲"});
  const struct {
    QString path, interface;
  } desktops[] = {
      {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
      {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
      {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
  };
  openLockedWindow();
  ASSERT_TRUE(lock->screenSaverWatch().listening());
  for (const auto& desktop : desktops) {
    SCOPED_TRACE(desktop.path.toStdString());
    prompter.clear();
    prompter.answerPasswords({kMasterPassword});

    announce(desktop.path, desktop.interface, false);
    EXPECT_TRUE(prompter.prompts().empty());
    EXPECT_TRUE(window->isVisible());

    announce(desktop.path, desktop.interface, true);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(isLockBox(0, kLockedPrompt));
    EXPECT_TRUE(window->isVisible()) << "back after the right password";
  }
}

TEST_F(ScreenSaverLockTest, TheMachineGoingToSleepLocksItWakingDoesNot) {
  addGroup("工作", {"甲"});
  const QString path = QStringLiteral("/org/freedesktop/login1");
  const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
  QDBusConnection logind = connection(QStringLiteral("logind"));
  ASSERT_TRUE(logind.isConnected());
  FakeLogind fake;
  ASSERT_TRUE(logind.registerObject(path, &fake, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
  const auto waitFor = [](const std::function<bool()>& done) {
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (!done() && !deadline.hasExpired()) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  };

  openLockedWindow();
  ASSERT_TRUE(lock->sleepWatch().listening());
  EXPECT_TRUE(waitFor([&] { return lock->sleepWatch().delaying(); })) << "no delay lock taken";
  EXPECT_EQ(fake.inhibits, 1);
  EXPECT_EQ(fake.lastInhibit, (QStringList{"sleep", "Quorvel", "休眠前锁定", "delay"}));
  // Locked, the delay goes back at once, and the password is asked for after the waking.
  bool delayingAtPrompt = true;
  prompter.onPrompt = [&](const RecordedPrompt&) { delayingAtPrompt = lock->sleepWatch().delaying(); };
  prompter.answerPasswords({kMasterPassword});

  announce(QStringLiteral("logind"), path, manager, QStringLiteral("PrepareForSleep"), true);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_TRUE(isLockBox(0, kLockedPrompt));
  EXPECT_FALSE(delayingAtPrompt);
  EXPECT_TRUE(window->isVisible()) << "back after the right password";

  announce(QStringLiteral("logind"), path, manager, QStringLiteral("PrepareForSleep"), false);
  EXPECT_EQ(prompter.prompts().size(), 1u) << "waking locks nothing";
  EXPECT_TRUE(waitFor([&] { return lock->sleepWatch().delaying(); })) << "no new delay lock after waking";
  EXPECT_EQ(fake.inhibits, 2);
  window.reset();
  logind.unregisterService(QStringLiteral("org.freedesktop.login1"));
  logind.unregisterObject(path);
}

}  // namespace

#include "test_lock_screen_saver.moc"
