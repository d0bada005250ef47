// What a locked window leaves in the process's memory: a scan of every readable private mapping of
// the process (/proc/self/maps, read through /proc/self/mem) for the master password (typed into the
// start-up's password box) and for the fields of a record that was viewed before the lock, each in UTF-8 and
// in UTF-16, while the lock's password box is up.
//
// The test hands the secrets to the program in the forms the program would get them (the folder's
// code page, a typed QString). What the scan may still find is what the program cannot reach: Qt's own
// copies of a box's text (see ui/dialogs/protected_box.h), counted below.
#include <string>
#include <vector>

#include <QLineEdit>

#include "main_window_test_support.h"
#include "memory_scan.h"
#include "platform/memory_privacy.h"
#include "qt/no_session_bus.h"
#include "ui/dialogs/master_password_prompt.h"
#include "ui/dialogs/qt_prompter.h"
#include "ui/dialogs/wiped_text.h"
#include "ui/main/lock_controller.h"

namespace {

using namespace ui_test;
using memory_scan::Found;
using memory_scan::MemoryScan;
using memory_scan::Secret;

// A secret as typed into a box.
QString typed(const Secret& secret) {
  QString text;
  text.reserve(static_cast<qsizetype>(secret.points.size()));
  for (const char32_t c : secret.points) {
    text.append(QChar(static_cast<char16_t>(c)));
  }
  return text;
}

class LockMemoryTest : public MainWindowTest {};

TEST_F(LockMemoryTest, ALockedWindowLeavesNoCopyOfTheMasterPasswordOrOfAViewedRecordsPassword) {
  MemoryScan scan;
  ASSERT_TRUE(scan.usable());
  const Secret master = Secret::made(Secret::kChinese[0]);
  const Secret password = Secret::made(Secret::kChinese[1]);
  const Secret email = Secret::made(Secret::kChinese[2]);
  const Secret notes = Secret::made(Secret::kChinese[3]);
  const struct {
    const char* what;
    const Secret& secret;
  } secrets[] = {
      {"the master password", master}, {"the password", password}, {"the e-mail", email}, {"the notes", notes}};
  std::vector<std::size_t> utf8Needles, utf16Needles;
  for (const auto& s : secrets) {
    std::string bytes = s.secret.utf8();
    utf8Needles.push_back(scan.add(bytes));
    platform::wipe(bytes);
    bytes = s.secret.utf16();
    utf16Needles.push_back(scan.add(bytes));
    platform::wipe(bytes);
  }

  // The folder under the master password, one group holding the record.
  Text text = master.codePage();
  vault.setPassword(text);
  platform::wipe(text);
  ASSERT_TRUE(vault.writeVerifier());
  addGroup("工作");
  {
    AccountRecord record{gbk(QStringLiteral("保密")), gbk(QStringLiteral("id-保密")), password.codePage(),
                         email.codePage(), notes.codePage()};
    ASSERT_TRUE(store::addAccount(store, 1, record));
    for (Text* field : {&record.password, &record.email, &record.info}) {
      platform::wipe(*field);
    }
  }
  // The start-up's password gate, the same loop as the unlock's, with the master password typed key by
  // key into the real password box.
  session.lock();
  bool unlocked = false;
  EXPECT_TRUE(whileModal(
      [&] {
        QtPrompter gate;
        unlocked = askUntilUnlocked(session, gate, QStringLiteral("Quorvel"), QStringLiteral("密码"));
      },
      [&](QWidget& box) {
        showActive(box);
        QString keys = typed(master);
        widget_driver::typeText(box, keys);
        overwrite(keys);
        pressKey(box, Qt::Key_Return);
      }));
  ASSERT_TRUE(unlocked);

  openWindow();
  auto* lock = window->findChild<LockController*>();
  ASSERT_NE(lock, nullptr);
  selectAccountRows({0});

  // The record viewed, then the lock from inside the dialog; the scan runs while the lock's password
  // box is up, and only then is the password typed.
  Found found;
  bool scanned = false;
  prompter.onPrompt = [&](const RecordedPrompt& p) {
    if (p.kind != RecordedPrompt::Kind::Password || scanned) {
      return;
    }
    scanned = true;
    found = scan.run();
    prompter.answerPasswords({typed(master)});
  };
  bool shown = false;
  EXPECT_TRUE(whileModal([&] { trigger(MainCommand::ViewAccount); },
                         [&](QWidget& dialog) {
                           showActive(dialog);
                           // Its length only: comparing texts would make the test a copy of its own.
                           shown = dialog.findChild<QLineEdit*>("编辑框_密码")->text().size() ==
                                   static_cast<qsizetype>(password.points.size());
                           pressKey(dialog, Qt::Key_L, Qt::ControlModifier);
                         }));
  for (int i = 0; i < 5 && !scanned; ++i) {
    QApplication::processEvents();
  }
  ASSERT_TRUE(shown) << "the dialog showed the record's password";
  ASSERT_TRUE(scanned) << "the lock's password box never came";
  ASSERT_FALSE(found.counts.empty()) << "/proc/self/mem could not be read";
  std::string report;
  for (std::size_t i = 0; i < std::size(secrets); ++i) {
    report += std::string("\n") + secrets[i].what + ": " + std::to_string(found.counts[utf8Needles[i]]) +
              " in UTF-8, " + std::to_string(found.counts[utf16Needles[i]]) + " in UTF-16";
  }
  for (const std::string& place : found.places) {
    report += "\n" + place;
  }
  // Ours to overwrite: every copy of the master password, and every UTF-8 copy of a field (the
  // conversions between the code page and QString go through UTF-8).
  EXPECT_EQ(found.counts[utf8Needles[0]], 0) << "the master password in UTF-8" << report;
  EXPECT_EQ(found.counts[utf16Needles[0]], 0) << "the master password in UTF-16" << report;
  for (std::size_t i = 1; i < std::size(secrets); ++i) {
    EXPECT_EQ(found.counts[utf8Needles[i]], 0) << secrets[i].what << " in UTF-8" << report;
  }
  // Qt's: the line edits lay their text out for painting in a copy of their own, given back to the
  // heap unwritten when the text changes or the box goes; that one copy is all that may stay of the
  // password and of the e-mail address. The notes box's document keeps its text in a buffer of its
  // own and lays each line out in a copy of its own at every layout pass, none of which the program
  // can reach: how many of those stayed is only recorded.
  EXPECT_LE(found.counts[utf16Needles[1]], 1) << "the viewed password in UTF-16, beyond Qt's own copy" << report;
  EXPECT_LE(found.counts[utf16Needles[2]], 1) << "the e-mail in UTF-16, beyond Qt's own copy" << report;
  RecordProperty("notes_copies_left_by_qt", found.counts[utf16Needles[3]]);
  EXPECT_FALSE(lock->isLocked()) << "unlocked after the scan";
}

}  // namespace
