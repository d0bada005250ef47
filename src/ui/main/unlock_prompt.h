// UnlockPrompt: the lock's way back. Once the windows the lock closed are gone, with every text they
// showed, it asks for the master password until it is right (master_password_prompt.h: the loop the
// start-up's gate runs too, each candidate wiped), then raises unlocked(); cancelling raises gaveUp().
#pragma once

#include <QObject>
#include <QString>

class OpenWindows;
class Prompter;

namespace store {
class DataFolder;
}

class UnlockPrompt : public QObject {
  Q_OBJECT

 public:
  // Nothing given is owned; all must outlive the prompt.
  UnlockPrompt(store::DataFolder& folder, Prompter& prompter, const OpenWindows& windows, QObject* parent);

  // Asks from the event loop, once the closed windows' own event loops have returned.
  void askSoon();

 signals:
  void unlocked();
  void gaveUp();

 private:
  void ask();

  store::DataFolder& folder_;
  Prompter& prompter_;
  const OpenWindows& windows_;
  int waits_ = 0;
};
