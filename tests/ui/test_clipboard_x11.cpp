// The copy commands as another X client sees them: xclip, a separate process, reads the CLIPBOARD
// selection that Ctrl+C in the main window set. The text is offered with the password-manager hint;
// it is gone once the time set in config.ini has passed, and when the program ends; a text that
// another client copied meanwhile stays.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include "main_window_test_support.h"
#include "ui/dialogs/secret_clipboard.h"

namespace {

using namespace ui_test;

// What xclip printed, and how it ended.
struct XclipRead {
  int exitCode = -1;
  QByteArray out;
};

// Runs `xclip -selection clipboard -o` with `extra` arguments while this program's event loop runs,
// so that the program can answer xclip's request for the selection.
XclipRead readClipboard(const QStringList& extra = {}) {
  QProcess xclip;
  QEventLoop loop;
  QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  xclip.start("xclip", QStringList{"-selection", "clipboard", "-o"} + extra);
  loop.exec();
  EXPECT_EQ(xclip.state(), QProcess::NotRunning) << "xclip did not end";
  EXPECT_EQ(xclip.error(), QProcess::UnknownError) << "xclip could not run (scripts/install-deps.sh installs it)";
  return {xclip.exitStatus() == QProcess::NormalExit ? xclip.exitCode() : -1, xclip.readAllStandardOutput()};
}

// Lets the event loop run until `done` holds, up to a bound only a fault reaches.
void waitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(30));
  while (!done() && !deadline.hasExpired()) {
    QEventLoop pause;
    QTimer::singleShot(20, &pause, &QEventLoop::quit);
    pause.exec();
  }
}

class ClipboardX11Test : public MainWindowTest {
 protected:
  // Group 1 with one account whose password has Chinese text, the window open on it with the
  // account selected; config.ini says how long copies stay (no file: the default).
  void openWithAnAccount(const char* seconds = nullptr) {
    if (seconds != nullptr) {
      TempFolder::write(profile::layoutPathOf(folder.path()),
                        std::string("[options]\r\nclipboard.seconds=") + seconds + "\r\n");
    }
    addGroup("一");
    addRecord({"A", "id-A", "pw-邮箱", "", ""});
    reopen();
  }
  void reopen() {
    openWindow();
    selectAccountRows({0});
    accountList().setFocus();
  }
  void copyPassword() {
    sinceCopy.start();
    pressKey(accountList(), Qt::Key_C, Qt::ControlModifier);
  }

  QElapsedTimer sinceCopy;
};

TEST_F(ClipboardX11Test, TheCopyIsOfferedAsTextWithTheHintForClipboardManagers) {
  openWithAnAccount();
  copyPassword();
  const XclipRead text = readClipboard();
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(text.out), "pw-邮箱");
  const XclipRead targets = readClipboard({"-t", "TARGETS"});
  const QList<QByteArray> offered = targets.out.split('\n');
  EXPECT_TRUE(offered.contains(kPasswordManagerHint)) << targets.out.toStdString();
  EXPECT_TRUE(offered.contains("UTF8_STRING")) << targets.out.toStdString();
  EXPECT_EQ(readClipboard({"-t", kPasswordManagerHint}).out, kPasswordManagerSecret);
  // The identifier goes the same way.
  pressKey(accountList(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(readClipboard().out, "id-A");
}

TEST_F(ClipboardX11Test, TheCopyIsGoneOnceItsTimeHasPassed) {
  openWithAnAccount("1");
  copyPassword();
  XclipRead read;
  waitUntil([&] {
    read = readClipboard();
    return read.exitCode != 0;
  });
  EXPECT_NE(read.exitCode, 0) << "still on the clipboard: " << read.out.toStdString();
  EXPECT_TRUE(read.out.isEmpty());
  EXPECT_GE(sinceCopy.elapsed(), 1000) << "not before its time";
}

TEST_F(ClipboardX11Test, WhatAnotherClientCopiedMeanwhileStays) {
  openWithAnAccount("1");
  copyPassword();
  // xclip keeps the selection it took for as long as it runs in the foreground.
  QProcess other;
  other.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
  ASSERT_TRUE(other.waitForStarted());
  other.write("copied by another program");
  other.closeWriteChannel();
  waitUntil([&] { return !window->clipboard().holdsCopy(); });
  ASSERT_FALSE(window->clipboard().holdsCopy());

  // Well past the time the copy would have been emptied.
  waitUntil([&] { return sinceCopy.elapsed() > 2500; });
  EXPECT_EQ(readClipboard().out, "copied by another program");
  window.reset();
  EXPECT_EQ(readClipboard().out, "copied by another program");
  other.kill();
  other.waitForFinished();
}

TEST_F(ClipboardX11Test, AKeeperThatTakesTheCopyOverWithTheSameTextLosesItAllTheSame) {
  openWithAnAccount("1");
  copyPassword();
  // A clipboard keeper takes the selection over, offering the same text: the password is still
  // there, now offered by another client, and also on PRIMARY.
  QProcess keeper;
  keeper.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
  ASSERT_TRUE(keeper.waitForStarted());
  keeper.write(QStringLiteral("pw-邮箱").toUtf8());
  keeper.closeWriteChannel();
  QProcess primary;
  primary.start("xclip", {"-selection", "primary", "-i", "-quiet"});
  ASSERT_TRUE(primary.waitForStarted());
  primary.write(QStringLiteral("pw-邮箱").toUtf8());
  primary.closeWriteChannel();
  waitUntil([&] { return window->clipboard().remaining().count() == 0; });
  XclipRead read;
  waitUntil([&] {
    read = readClipboard();
    return read.out.isEmpty();
  });
  EXPECT_TRUE(read.out.isEmpty()) << "still on the clipboard: " << read.out.toStdString();
  EXPECT_TRUE(readClipboard({"-selection", "primary"}).out.isEmpty()) << "still on PRIMARY";
  EXPECT_GE(sinceCopy.elapsed(), 1000) << "not before its time";
  for (QProcess* process : {&keeper, &primary}) {
    process->kill();
    process->waitForFinished();
  }
}

TEST_F(ClipboardX11Test, TheCopyIsGoneWhenTheProgramEnds) {
  const struct {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"the window goes", [&] { window.reset(); }},
      {"程序 › 退出", [&] { trigger(MainCommand::Exit); }},
  };
  openWithAnAccount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen();
    copyPassword();
    ASSERT_EQ(QString::fromUtf8(readClipboard().out), "pw-邮箱");
    c.end();
    const XclipRead read = readClipboard();
    EXPECT_NE(read.exitCode, 0);
    EXPECT_TRUE(read.out.isEmpty());
  }
}

}  // namespace
