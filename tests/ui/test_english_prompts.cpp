// The program's message boxes and password boxes under English: every prompt the windows show on
// the way through their commands (questions before deleting, warnings without a selection or a
// group, the lock's, a command that does not reach the disk, export and import) speaks English in
// its text and caption, and the real message box's buttons read OK, &Yes and &No.
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <QAbstractButton>
#include <QMessageBox>

#include "failing_operations.h"
#include "qt/no_session_bus.h"
#include "qt/prompt_check.h"
#include "qt/shown_texts.h"
#include "ui/dialogs/language.h"
#include "ui/dialogs/qt_prompter.h"
#include "ui/main/exchange_panel.h"
#include "window_tour.h"

namespace {

using namespace ui_test;

// The account dialog opened by `command` and left with `act` done inside it, then cancelled.
void inAccountDialog(ProgramSetting& s, MainCommand command, const std::function<void(QWidget&)>& act) {
  // whileModal runs the trigger and hands any modal dialog it opens to the second function, and
  // its result is checked below as whether the dialog opened. `act` runs inside the dialog, then
  // Cancel is clicked only if the dialog is still showing, because an action such as a successful
  // save may already have closed it.
  const bool opened = ProgramSetting::whileModal([&] { s.trigger(command); },
                                                 [&](QWidget& dialog) {
                                                   act(dialog);
                                                   // A dialog that `act` closed, for example by saving
                                                   // a filled account, has no Cancel to click; one
                                                   // still open is cancelled so it does not stay open.
                                                   if (dialog.isVisible()) {
                                                     ProgramSetting::click(dialog, "按钮_取消");
                                                   }
                                                 });
  EXPECT_TRUE(opened) << "the account dialog opened";
}

// Name, login and password are filled so that OK gets past the check of required fields. The case
// "an account without its required fields" clicks OK without these.
void fillAccount(QWidget& dialog) {
  ProgramSetting::setText(dialog, "编辑框_名称", QStringLiteral("shop"));
  ProgramSetting::setText(dialog, "编辑框_帐号", QStringLiteral("me"));
  ProgramSetting::setText(dialog, "编辑框_密码", QStringLiteral("pw"));
}

// The exchange panel of the window, choosing `path` in `format` instead of asking.
void chooseFile(ProgramSetting& s, const std::string& path, exchange::Format format) {
  // If the window holds no ExchangePanel, ASSERT_NE ends this helper early and the test is marked
  // failed.
  auto* panel = s.window->findChild<ExchangePanel*>();
  ASSERT_NE(panel, nullptr);
  // The panel's file chooser is replaced, so export and import use `path` and `format` without a
  // file dialog. The bool argument is ignored, so an export and a later import in one case reach
  // the same file.
  panel->chooseFile = [path, format](bool) {
    return std::optional<ExchangeFileChoice>(ExchangeFileChoice{QString::fromStdString(path), format});
  };
}

// Every case below must record at least one prompt, and no recorded prompt may contain Chinese.
TEST(EnglishPrompts, EveryPromptOfTheWindowsSpeaksEnglish) {
  widget_driver::application();
  const InstalledLanguage english(UiLanguage::English);
  // Without the English translation, every prompt would fail for that reason alone, so the test
  // stops here.
  ASSERT_TRUE(english.loaded());

  // masterPassword is the setting's master password, and an empty QString gives a setting without
  // one. withGroups decides whether the setting starts with groups; the two "without a group"
  // cases start with none.
  const struct {
    const char* name;
    QString masterPassword;
    bool withGroups;
    std::function<void(ProgramSetting&)> act;
  } cases[] = {
      {"the question before deleting accounts", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(0);
         // Answers are queued before the command that asks. No declines the deletion, but the
         // question is still recorded.
         s.prompter.answerMessages({PromptAnswer::No});
         s.trigger(MainCommand::DeleteAccounts);
       }},
      {"viewing without a selected account", kTourPassword, true,
       [](ProgramSetting& s) {
         // Row -1 leaves no account selected, which is what these three commands warn about.
         s.selectAccountRow(-1);
         s.trigger(MainCommand::ViewAccount);
       }},
      {"moving without a selected account", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(-1);
         s.trigger(MainCommand::MoveAccounts);
       }},
      {"copying without a selected account", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(-1);
         s.trigger(MainCommand::CopyPassword);
       }},
      {"renaming without a group", kTourPassword, false,
       [](ProgramSetting& s) { s.trigger(MainCommand::RenameGroup); }},
      {"deleting without a group", kTourPassword, false,
       [](ProgramSetting& s) { s.trigger(MainCommand::DeleteGroup); }},
      {"the question before deleting a group with accounts", kTourPassword, true,
       [](ProgramSetting& s) {
         s.prompter.answerMessages({PromptAnswer::No});
         s.trigger(MainCommand::DeleteGroup);
       }},
      {"locking without a master password", QString(), true, [](ProgramSetting& s) { s.trigger(MainCommand::Lock); }},
      {"the lock's password box, a wrong password and the right one", kTourPassword, true,
       [](ProgramSetting& s) {
         // The two queued passwords are used in order: first the wrong one, then the right one.
         // settle then handles the events still pending from the lock.
         s.prompter.answerPasswords({QStringLiteral("wrong"), kTourPassword});
         s.trigger(MainCommand::Lock);
         ProgramSetting::settle();
       }},
      {"locking over typed changes", kTourPassword, true,
       [](ProgramSetting& s) {
         // Typing "x" leaves unsaved changes in the account dialog, so Lock asks first. No answers
         // that question.
         inAccountDialog(s, MainCommand::AddAccount, [&](QWidget& dialog) {
           widget_driver::typeText(dialog, QStringLiteral("x"));
           s.prompter.answerMessages({PromptAnswer::No});
           s.trigger(MainCommand::Lock);
         });
       }},
      {"an account without its required fields", kTourPassword, true,
       [](ProgramSetting& s) {
         inAccountDialog(s, MainCommand::AddAccount,
                         [](QWidget& dialog) { ProgramSetting::click(dialog, "按钮_确定"); });
       }},
      {"an account saved", kTourPassword, true,
       [](ProgramSetting& s) {
         inAccountDialog(s, MainCommand::AddAccount, [](QWidget& dialog) {
           fillAccount(dialog);
           ProgramSetting::click(dialog, "按钮_确定");
         });
       }},
      {"an account edited but not saved for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(0);
         inAccountDialog(s, MainCommand::EditAccount, [](QWidget& dialog) {
           // `failing` lives only for the OK click. The Cancel that inAccountDialog clicks
           // afterwards runs without it.
           const FailingOperations failing(ENOSPC, "write");
           ProgramSetting::click(dialog, "按钮_确定");
         });
       }},
      {"a group not added for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         // The failure lasts for the whole lambda, which here holds only AddGroup.
         const FailingOperations failing(ENOSPC, "write");
         s.trigger(MainCommand::AddGroup);
       }},
      {"accounts not deleted for an input/output error", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(0);
         s.prompter.answerMessages({PromptAnswer::Yes});
         // Yes lets the deletion go ahead. `failing` is created after the selection and the queued
         // answer, so it covers only the DeleteAccounts command.
         const FailingOperations failing(EIO, "sync");
         s.trigger(MainCommand::DeleteAccounts);
       }},
      {"accounts not moved for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         s.selectAccountRow(0);
         // `failing` is created inside the dialog callback, so opening the move dialog runs
         // normally and only the confirming click is affected.
         ProgramSetting::whileModal([&] { s.trigger(MainCommand::MoveAccounts); },
                                    [](QWidget& dialog) {
                                      const FailingOperations failing(ENOSPC, "write");
                                      ProgramSetting::click(dialog, "按钮_确定");
                                    });
       }},
      {"the two entries of the wizard differ", kTourPassword, true,
       [](ProgramSetting& s) {
         // The two entries differ, so Next should raise a prompt. The wizard is closed afterwards
         // so the modal ends.
         ProgramSetting::whileModal([&] { s.trigger(MainCommand::ChangePassword); },
                                    [](QWidget& wizard) {
                                      ProgramSetting::setText(wizard, "编辑框_密码1", QStringLiteral("one"));
                                      ProgramSetting::setText(wizard, "编辑框_密码2", QStringLiteral("two"));
                                      ProgramSetting::click(wizard, "按钮_next");
                                      wizard.close();
                                    });
       }},
      {"sealing and unsealing the data folder", kTourPassword, true,
       [](ProgramSetting& s) {
         // Each trigger below takes one Yes and one password from the queues, in order: the first
         // pair goes to sealing and the second to unsealing.
         s.holdSession(kTourPassword);
         s.prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Yes});
         s.prompter.answerPasswords({kTourPassword, kTourPassword});
         s.trigger(MainCommand::SealFolder);
         s.trigger(MainCommand::UnsealFolder);
       }},
      {"sealing under the empty password, and under a wrong one", kTourPassword, true,
       [](ProgramSetting& s) {
         s.holdSession(kTourPassword);
         s.prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Yes});
         // The first seal gets the empty password and the second gets "wrong". Each seal uses one
         // of the two queued Yes answers.
         s.prompter.answerPasswords({QString(), QStringLiteral("wrong")});
         s.trigger(MainCommand::SealFolder);
         s.trigger(MainCommand::SealFolder);
       }},
      {"sealing a folder without a master password", QString(), true,
       [](ProgramSetting& s) { s.trigger(MainCommand::SealFolder); }},
      {"sealing not committed for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         s.holdSession(kTourPassword);
         s.prompter.answerMessages({PromptAnswer::Yes});
         s.prompter.answerPasswords({kTourPassword});
         const FailingOperations failing(ENOSPC, "write");
         s.trigger(MainCommand::SealFolder);
       }},
      {"unsealing under a wrong password, and not committed for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         s.holdSession(kTourPassword);
         // There are three answers of each kind, one per trigger. `failing` is declared after the
         // first two triggers, so only the last unseal meets the full disk.
         s.prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes});
         s.prompter.answerPasswords({kTourPassword, QStringLiteral("wrong"), kTourPassword});
         s.trigger(MainCommand::SealFolder);
         s.trigger(MainCommand::UnsealFolder);
         const FailingOperations failing(ENOSPC, "write");
         s.trigger(MainCommand::UnsealFolder);
       }},
      {"clearing a sealed folder's password in the wizard", kTourPassword, true,
       [](ProgramSetting& s) {
         s.holdSession(kTourPassword);
         s.prompter.answerMessages({PromptAnswer::Yes});
         s.prompter.answerPasswords({kTourPassword});
         s.trigger(MainCommand::SealFolder);
         // The folder is sealed first. Clicking Next with both entries left empty is the case of
         // clearing the sealed folder's password.
         ProgramSetting::whileModal([&] { s.trigger(MainCommand::ChangePassword); },
                                    [](QWidget& wizard) {
                                      ProgramSetting::click(wizard, "按钮_next");
                                      wizard.close();
                                    });
       }},
      {"the warning before an export, declined", kTourPassword, true,
       [](ProgramSetting& s) {
         s.prompter.answerMessages({PromptAnswer::No});
         s.trigger(MainCommand::ExportRecords);
       }},
      {"an export and an import of its file", kTourPassword, true,
       [](ProgramSetting& s) {
         const std::string path = s.folder.file("out.xml");
         // One Yes answers the warning before the export. The import then reads back the file the
         // export just wrote.
         chooseFile(s, path, exchange::Format::KeePassXml);
         s.prompter.answerMessages({PromptAnswer::Yes});
         s.trigger(MainCommand::ExportRecords);
         s.trigger(MainCommand::ImportRecords);
       }},
      {"an export not written for a full disk", kTourPassword, true,
       [](ProgramSetting& s) {
         chooseFile(s, s.folder.file("out.csv"), exchange::Format::Csv);
         s.prompter.answerMessages({PromptAnswer::Yes});
         const FailingOperations failing(ENOSPC, "write");
         s.trigger(MainCommand::ExportRecords);
       }},
      {"an import of a file that is not there", kTourPassword, true,
       [](ProgramSetting& s) {
         chooseFile(s, s.folder.file("missing.xml"), exchange::Format::KeePassXml);
         s.trigger(MainCommand::ImportRecords);
       }},
      {"an import of a malformed file", kTourPassword, true,
       [](ProgramSetting& s) {
         // The file opens the root elements and never closes them, so the XML is cut off.
         TempFolder::write(s.folder.file("bad.xml"), "<KeePassFile><Root>");
         chooseFile(s, s.folder.file("bad.xml"), exchange::Format::KeePassXml);
         s.trigger(MainCommand::ImportRecords);
       }},
      {"an import with things left out", kTourPassword, true,
       [](ProgramSetting& s) {
         // The file has a ten-column header and a single record. The case counts on the import
         // raising at least one prompt about it.
         TempFolder::write(s.folder.file("notes.csv"),
                           "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
                           "\"Last Modified\",\"Created\"\n"
                           "\"Root/Web\",\"site\",\"me\",\"pw\",\"https://example.com\",\"\",\"\",\"0\",\"\",\"\"\n");
         chooseFile(s, s.folder.file("notes.csv"), exchange::Format::Csv);
         s.trigger(MainCommand::ImportRecords);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh setting, so queued answers and recorded prompts never carry over from
    // one case to the next.
    ProgramSetting setting(c.masterPassword, c.withGroups);
    setting.open();
    c.act(setting);
    const std::vector<RecordedPrompt>& prompts = setting.prompter.prompts();
    // Without this check, a case that showed nothing would pass the language check below by
    // default.
    EXPECT_FALSE(prompts.empty()) << "no prompt was shown";
    for (const RecordedPrompt& prompt : prompts) {
      EXPECT_TRUE(speaksNoChinese(prompt));
    }
  }
}

// This test uses the real QtPrompter instead of the recording one, so the button texts come from
// Qt's own message box under the installed translation.
TEST(EnglishPrompts, TheRealMessageBoxReadsOkYesAndNo) {
  widget_driver::application();
  const InstalledLanguage english(UiLanguage::English);
  ASSERT_TRUE(english.loaded());
  const struct {
    PromptButtons buttons;
    QStringList texts;
  } cases[] = {
      {PromptButtons::Ok, {"OK"}},
      {PromptButtons::YesNo, {"&No", "&Yes"}},
      {PromptButtons::YesNoDefaultNo, {"&No", "&Yes"}},
  };
  // One prompter serves all three cases. Each call shows its own box, which the modal handler
  // closes.
  QtPrompter prompter;
  for (const auto& c : cases) {
    QStringList texts;
    QStringList chinese;
    widget_driver::whileModal(
        [&] {
          prompter.messageBox(QStringLiteral("A question?"), QStringLiteral("Caption"), PromptIcon::Question,
                              c.buttons);
        },
        [&](QWidget* modal) {
          // The modal that opens must be a QMessageBox; otherwise the handler stops here.
          auto* box = qobject_cast<QMessageBox*>(modal);
          ASSERT_NE(box, nullptr);
          // buttons() does not promise an order, so the texts are sorted before they are compared.
          for (QAbstractButton* button : box->buttons()) {
            texts << button->text();
          }
          // Besides the buttons, every text the box shows is checked, including the question and
          // the caption.
          for (const ShownText& text : shownTexts(*box)) {
            if (holdsCjk(text.text)) {
              chinese << describe(text);
            }
          }
          // Any button closes the box so messageBox returns. The answer itself is not checked.
          box->buttons().constLast()->click();
        });
    // After sorting, YesNo gives "&No|&Yes", which is the order the expected lists use.
    // YesNoDefaultNo differs only in its default button, so it expects the same texts.
    texts.sort();
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), c.texts.join(QLatin1Char('|')).toStdString());
    EXPECT_TRUE(chinese.isEmpty()) << chinese.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
