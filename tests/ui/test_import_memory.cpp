// What 程序 › 导入… leaves in the window program's memory: once an import has come in, or has been
// cancelled while its file was read, a scan of the process's memory (memory_scan.h) finds no copy of
// the protected fields the file held beyond what the window shows (the account list shows the id),
// for a file of each format.
#include <string>

#include <QProgressDialog>
#include <QTimer>

#include "main_window_test_support.h"
#include "memory_scan.h"
#include "secret_import_file.h"
#include "ui/main/exchange_panel.h"

namespace {

using namespace ui_test;
using memory_scan::MemoryScan;
using memory_scan::SecretImportFile;

class ImportMemoryTest : public MainWindowTest {
 protected:
  void SetUp() override {
    addGroup(QStringLiteral("Bank"), {});
    openWindow();
    panel = window->findChild<ExchangePanel*>();
    ASSERT_NE(panel, nullptr);
    panel->chooseFile = [this](bool) { return chosen; };
  }

  ExchangePanel* panel = nullptr;
  std::optional<ExchangeFileChoice> chosen;
};

TEST_F(ImportMemoryTest, AnImportLeavesNoCopyOfTheFilesProtectedFieldsWhetherItCameInOrWasCancelled) {
  for (const bool cancelled : {false, true}) {
    for (const std::string format : SecretImportFile::kFormats) {
      SCOPED_TRACE(format + (cancelled ? ", cancelled" : ", imported"));
      MemoryScan scan;
      ASSERT_TRUE(scan.usable());
      const SecretImportFile secrets(scan);
      const std::string file = folder.file("in." + format);
      // Cancelled, the file is long enough for the reading to be under way when the cancel comes.
      ASSERT_TRUE(secrets.write(file, format, cancelled ? 20000 : 0));
      chosen = ExchangeFileChoice{QString::fromStdString(file),
                                  format == "csv" ? exchange::Format::Csv : exchange::Format::KeePassXml};
      prompter.clear();
      if (cancelled) {
        // Cancelled as soon as the progress box is up, after the record with the secrets was read.
        QTimer::singleShot(0, [&] {
          auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("导入进度"));
          ASSERT_NE(progress, nullptr);
          progress->cancel();
        });
      } else {
        prompter.answerMessages({PromptAnswer::Ok});
      }
      trigger(MainCommand::ImportRecords);
      ASSERT_EQ(prompter.prompts().size(), cancelled ? 0U : 1U);
      if (!cancelled) {
        ASSERT_EQ(prompter.prompts()[0].icon, PromptIcon::Information) << prompter.prompts()[0].text.toStdString();
      }
      secrets.expectNoCopy(scan.run(), false);
    }
  }
}

}  // namespace
