// ScreenSaverWatch: tells when the desktop's screen saver comes on, as the desktop announces it on
// the session bus (the ActiveChanged signal of org.freedesktop.ScreenSaver, and of
// org.gnome.ScreenSaver, whichever object sends it).
//
// Without a session bus, or on a desktop that announces nothing, it simply never reports.
#pragma once

#include <QObject>

class ScreenSaverWatch : public QObject {
  Q_OBJECT

 public:
  explicit ScreenSaverWatch(QObject* parent = nullptr);
  ~ScreenSaverWatch() override;

  // True when it listens on a session bus.
  bool listening() const { return listening_; }

 signals:
  // The screen saver has come on.
  void activated();

 public slots:
  // Called by the bus: ActiveChanged(active). Public so that the screen saver can come on without a
  // bus.
  void activeChanged(bool active);

 private:
  bool listening_ = false;
};
