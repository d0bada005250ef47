// The copy commands as another X client sees them: xclip, a separate process, reads the CLIPBOARD
// selection that Ctrl+C in the main window set. The text is offered with the password-manager hint;
// it is gone once the time set in config.ini has passed, and when the program ends, from CLIPBOARD and
// PRIMARY alike, even after the clipboard moved on; a text that another client copied meanwhile stays.
// Selecting in the account dialog's protected boxes puts nothing on PRIMARY, and copying out of them
// goes through the same secret clipboard.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// A clipboard keeper that mirrors the copy onto PRIMARY keeps it there after the clipboard has been
// given another text: the copy's time still runs, and when it is up PRIMARY is emptied too.
TEST_F(ClipboardX11Test, APrimaryHoldingTheCopyIsEmptiedWhenItsTimeIsUpThoughTheClipboardMovedOn) {
  openWithAnAccount("1");
  copyPassword();
  QProcess primary;
  primary.start("xclip", {"-selection", "primary", "-i", "-quiet"});
  ASSERT_TRUE(primary.waitForStarted());
  primary.write(QStringLiteral("pw-邮箱").toUtf8());
  primary.closeWriteChannel();
  QProcess other;
  other.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
  ASSERT_TRUE(other.waitForStarted());
  other.write("copied by another program");
  other.closeWriteChannel();
  waitUntil([&] { return !window->clipboard().holdsCopy(); });
  ASSERT_FALSE(window->clipboard().holdsCopy());
  ASSERT_EQ(QString::fromUtf8(readClipboard({"-selection", "primary"}).out), "pw-邮箱");

  XclipRead read;
  waitUntil([&] {
    read = readClipboard({"-selection", "primary"});
    return read.out.isEmpty();
  });
  EXPECT_TRUE(read.out.isEmpty()) << "still on PRIMARY: " << read.out.toStdString();
  EXPECT_GE(sinceCopy.elapsed(), 1000) << "not before its time";
  EXPECT_EQ(readClipboard().out, "copied by another program");
  for (QProcess* process : {&primary, &other}) {
    process->kill();
    process->waitForFinished();
  }
}

// Whatever way the text of the identifier, password, e-mail or notes box of the view dialog is
// selected (dragging, a double click, the keyboard), PRIMARY never holds it; the name box, which shows
// no secret, selects as any box does. Ctrl+C copies the selection through the secret clipboard.
TEST_F(ClipboardX11Test, SelectingInAProtectedBoxPutsNothingOnPrimary) {
  addGroup("一");
  addRecord({"Name", "identity-A", "password-A", "mail-A@example.com", "notes of A"});
  reopen();
  const struct {
    const char* box;
    bool secret;
  } boxes[] = {
      {"编辑框_帐号", true},     {"编辑框_密码", true},  {"编辑框_邮箱", true},
      {"编辑框_补充信息", true}, {"编辑框_名称", false},
  };
  enum class Way { Drag, DoubleClick, ShiftEnd, SelectAll };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"drag", Way::Drag},
              {"double click", Way::DoubleClick},
              {"Shift+End", Way::ShiftEnd},
              {"Ctrl+A", Way::SelectAll}};
  EXPECT_TRUE(widget_driver::whileModalOpen(
      [&] { trigger(MainCommand::ViewAccount); },
      [&](QWidget& dialog) {
        ASSERT_TRUE(widget_driver::showActive(dialog));
        for (const auto& box : boxes) {
          for (const auto& way : ways) {
            SCOPED_TRACE(std::string(box.box) + ", " + way.name);
            // PRIMARY starts out another client's.
            QProcess before;
            before.start("xclip", {"-selection", "primary", "-i", "-quiet"});
            ASSERT_TRUE(before.waitForStarted());
            before.write("before");
            before.closeWriteChannel();
            waitUntil([&] { return readClipboard({"-selection", "primary"}).out == "before"; });

            QWidget* target = control<QWidget>(dialog, box.box);
            auto* line = qobject_cast<QLineEdit*>(target);
            auto* text = qobject_cast<QPlainTextEdit*>(target);
            QWidget* surface = text != nullptr ? text->viewport() : target;
            const QString whole = line != nullptr ? line->text() : text->toPlainText();
            target->setFocus();
            // Along the first line of text.
            const int y = text != nullptr ? text->fontMetrics().height() / 2 + 4 : surface->height() / 2;
            const QPoint start(3, y);
            const QPoint stop(surface->width() - 3, y);
            switch (way.way) {
              case Way::Drag:
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
                widget_driver::mouseEvent(*surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, stop);
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, stop);
                break;
              case Way::DoubleClick:
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start);
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, start);
                widget_driver::mouseEvent(*surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start);
                break;
              case Way::ShiftEnd:
                pressKey(*target, Qt::Key_Home, text != nullptr ? Qt::ControlModifier : Qt::NoModifier);
                pressKey(*target, Qt::Key_End,
                         text != nullptr ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ShiftModifier);
                break;
              case Way::SelectAll:
                pressKey(*target, Qt::Key_A, Qt::ControlModifier);
                break;
            }
            const QString selected = line != nullptr ? line->selectedText() : text->textCursor().selectedText();
            ASSERT_FALSE(selected.isEmpty());
            const QString primary = QString::fromUtf8(readClipboard({"-selection", "primary"}).out);
            if (box.secret) {
              EXPECT_FALSE(!primary.isEmpty() && whole.contains(primary)) << "on PRIMARY: " << primary.toStdString();
            } else {
              EXPECT_EQ(primary, selected) << "the name box selects as any box";
            }
            before.kill();
            before.waitForFinished();
          }
        }
        // Ctrl+C copies the selection, with the hint for clipboard managers.
        auto* password = control<QLineEdit>(dialog, "编辑框_密码");
        password->setFocus();
        password->setSelection(0, 8);
        pressKey(*password, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(readClipboard().out, "password");
        EXPECT_EQ(readClipboard({"-t", kPasswordManagerHint}).out, kPasswordManagerSecret);
        dialog.close();
      }));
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
