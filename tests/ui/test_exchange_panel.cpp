// 程序 › 导出… and 程序 › 导入… on the real main window: the warning before an export, the file written
// private and whole, an import added after what is there and the lists rebuilt, and the boxes that
// say what was done, what was left out, or why nothing was.
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <string>

#include "exchange/csv_writer.h"
#include "exchange/exchange_files.h"
#include "exchange/keepass_xml_reader.h"
#include "failing_operations.h"
#include "folder_snapshot.h"
#include "commit_failure_test_support.h"
#include "main_window_test_support.h"
#include "malformed_import_files.h"
#include "ui/dialogs/command_failure.h"
#include "ui/main/exchange_panel.h"

#include <QDir>
#include <QStandardPaths>

namespace {

using namespace ui_test;

class ExchangePanelTest : public MainWindowTest {
 protected:
  void SetUp() override {
    addGroup(QStringLiteral("邮箱"), {QStringLiteral("网易"), QStringLiteral("Gmail")});
    addGroup(QStringLiteral("银行"), {QStringLiteral("工行")});
    openWindow();
    panel = window->findChild<ExchangePanel*>();
    ASSERT_NE(panel, nullptr);
    // Tests set `chosen` before each trigger; the hook reads it at call time, and an unset value
    // returns nullopt, which the panel treats like a cancelled dialog. Each call also logs whether
    // it was asked for an export (true) or an import (false).
    panel->chooseFile = [this](bool forExport) -> std::optional<ExchangeFileChoice> {
      askedForExport.push_back(forExport);
      if (!chosen) {
        return std::nullopt;
      }
      return chosen;
    };
  }

  // Asserts the index exists before reading it, so a missing prompt fails the test instead of
  // reading past the end of the recorded list.
  void expectPrompt(std::size_t index, const QString& text, const QString& caption, PromptIcon icon,
                    PromptButtons buttons) {
    ASSERT_GT(prompter.prompts().size(), index);
    const RecordedPrompt& p = prompter.prompts()[index];
    EXPECT_EQ(p.text, text);
    EXPECT_EQ(p.caption, caption);
    EXPECT_EQ(p.icon, icon);
    EXPECT_EQ(p.buttons, buttons);
  }

  // Looked up after openWindow, so it is the panel the real main window built.
  ExchangePanel* panel = nullptr;
  // The file the stubbed dialog hands back; empty means the user picked nothing.
  std::optional<ExchangeFileChoice> chosen;
  // One entry per call of the stubbed dialog, in order, so a test can tell whether the dialog was
  // reached and in which mode.
  std::vector<bool> askedForExport;
};

// Every export must first show exactly this text, with CRLF line breaks, as a Yes/No warning.
const QString kWarning = QStringLiteral(
    "导出的文件以明文保存所有密码，任何能读到这个文件的人都能看到它们。\r\n"
    "文件只有您本人可以读取；导入到其它密码管理器以后，请删除这个文件。\r\n\r\n是否继续导出？");

// Yes goes to the warning and Ok to the report. The fixture holds 2 groups with 2 + 1 = 3 records,
// which is where the counts in the report come from.
TEST_F(ExchangePanelTest, ExportWarnsThenWritesAPrivateFile) {
  const QString path = QString::fromStdString(folder.file("out.xml"));
  chosen = ExchangeFileChoice{path, exchange::Format::KeePassXml};
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
  trigger(MainCommand::ExportRecords);
  ASSERT_EQ(prompter.prompts().size(), 2U);
  expectPrompt(0, kWarning, QStringLiteral("导出"), PromptIcon::Warning, PromptButtons::YesNo);
  expectPrompt(1, QStringLiteral("已导出 2 个分组的 3 条记录：\r\n") + path, QStringLiteral("导出"),
               PromptIcon::Information, PromptButtons::Ok);
  EXPECT_EQ(askedForExport, std::vector<bool>{true});

  // Reads the written file back with the exchange reader. The group name comes back in GBK form,
  // and the second record of 邮箱 is Gmail's.
  const exchange::ReadResult read = exchange::readKeePassXml(TempFolder::read(path.toStdString()));
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.groups.size(), 2U);
  EXPECT_EQ(read.groups[0].name, gbk(QStringLiteral("邮箱")));
  EXPECT_EQ(read.groups[0].records[1].password, "pw-Gmail");
  // Masking with 0777 keeps only the permission bits; 0600 means only the owner may read and write
  // the file.
  struct stat status {};
  ASSERT_EQ(stat(path.toStdString().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600U);
}

// A round trip through a folder with a non-ASCII name. Exporting and then re-importing the same
// file leaves the group names unchanged. Each record lands again in its same-named group, so 邮箱
// goes from 2 records to 4.
TEST_F(ExchangePanelTest, AFileInAFolderWithAChineseNameIsWrittenAndReadThere) {
  // File names are UTF-8 on the disk, whatever code page the records use.
  const std::string folderName = folder.file("文档");
  std::filesystem::create_directory(folderName);
  const QString path = QString::fromStdString(folderName + "/导出.csv");
  chosen = ExchangeFileChoice{path, exchange::Format::Csv};
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
  trigger(MainCommand::ExportRecords);
  ASSERT_EQ(prompter.prompts().size(), 2U);
  EXPECT_EQ(prompter.prompts()[1].icon, PromptIcon::Information) << prompter.prompts()[1].text.toStdString();
  ASSERT_TRUE(std::filesystem::exists(folderName + "/导出.csv"));

  // Import shows no warning, so a single Ok is enough. `chosen` still points at the file just
  // exported.
  prompter.clear();
  prompter.answerMessages({PromptAnswer::Ok});
  trigger(MainCommand::ImportRecords);
  ASSERT_EQ(prompter.prompts().size(), 1U);
  EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Information) << prompter.prompts()[0].text.toStdString();
  EXPECT_EQ(groupRows(), QStringList({"邮箱", "银行"})) << "the same groups, each twice as full";
  EXPECT_EQ(recordsOf(1).size(), 4U);
}

// The dialogs start in Documents when that folder is known and exists, and in the home folder
// otherwise.
TEST_F(ExchangePanelTest, AnExportIntoTheDataFolderIsRefusedAndTheDialogsStartOutsideIt) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(panel->startFolder(), !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());

  // A snapshot of the data folder, taken before the refused export, is the proof that nothing was
  // written there.
  const FolderSnapshot before = snapshotOf(data);
  const QString inside = QString::fromStdString(data + "quorvel.xml");
  // A file inside the data folder is refused only after the warning has been accepted, so two
  // prompts are expected.
  chosen = ExchangeFileChoice{inside, exchange::Format::KeePassXml};
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
  trigger(MainCommand::ExportRecords);
  ASSERT_EQ(prompter.prompts().size(), 2U);
  expectPrompt(1,
               QStringLiteral("记录没有导出：导出的文件不能放在数据文件夹中。复制程序的人会连同数据文件夹一起复制，"
                              "文件中所有的密码都是明文。请选择别的文件夹。\r\n") +
                   inside,
               QStringLiteral("导出"), PromptIcon::Warning, PromptButtons::Ok);
  EXPECT_TRUE(snapshotOf(data) == before) << "nothing written in the data folder";
  // The refused path must not become the next start folder.
  EXPECT_NE(panel->startFolder(), QString::fromStdString(folder.file("data")));

  // A file chosen elsewhere makes its folder the next start; one in the data folder does not.
  const std::string elsewhere = folder.file("backups");
  std::filesystem::create_directory(elsewhere);
  chosen = ExchangeFileChoice{QString::fromStdString(elsewhere + "/out.csv"), exchange::Format::Csv};
  prompter.clear();
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
  trigger(MainCommand::ExportRecords);
  EXPECT_EQ(panel->startFolder(), QString::fromStdString(elsewhere));
  // An import chosen from the data folder does not move the start folder either; it stays on the
  // last folder accepted, `elsewhere`.
  chosen = ExchangeFileChoice{QString::fromStdString(data + "data1.db"), exchange::Format::Csv};
  prompter.clear();
  prompter.answerMessages({PromptAnswer::Ok});
  trigger(MainCommand::ImportRecords);
  EXPECT_EQ(panel->startFolder(), QString::fromStdString(elsewhere));
}

// No ends the export before the dialog is even asked for. After Yes with no file chosen, only the
// warning is shown.
TEST_F(ExchangePanelTest, ExportStopsAtNoOrWithoutAFileAndWritesNothing) {
  prompter.answerMessages({PromptAnswer::No});
  trigger(MainCommand::ExportRecords);
  EXPECT_TRUE(askedForExport.empty()) << "no file is asked for after No";
  ASSERT_EQ(prompter.prompts().size(), 1U);

  prompter.clear();
  prompter.answerMessages({PromptAnswer::Yes});
  trigger(MainCommand::ExportRecords);
  EXPECT_EQ(prompter.prompts().size(), 1U);
  // The temp folder holds one entry, the data folder, so no export file appeared beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "only the data folder";
  EXPECT_EQ(prompter.unexpected(), 0);
}

// The target already holds content. A write that fails with ENOSPC must leave that content intact,
// so the export replaces the file whole or not at all.
TEST_F(ExchangePanelTest, AnExportThatCannotBeWrittenSaysWhy) {
  const std::string path = folder.file("out.csv");
  TempFolder::write(path, "earlier export");
  chosen = ExchangeFileChoice{QString::fromStdString(path), exchange::Format::Csv};
  prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
  {
    // The injected failure lasts only for this scope, so the check below runs with normal file
    // operations.
    FailingOperations failing(ENOSPC, "write");
    trigger(MainCommand::ExportRecords);
  }
  // The box names the file that could not be written.
  expectPrompt(
      1,
      QStringLiteral("记录没有导出：无法写入文件：%1\r\n%2").arg(QString::fromStdString(path), systemErrorText(ENOSPC)),
      QStringLiteral("导出"), PromptIcon::Warning, PromptButtons::Ok);
  EXPECT_EQ(TempFolder::read(path), "earlier export");
}

// Replacing data2.db with a link to a folder keeps it counted as a group while making it fail to
// read with EISDIR. The export must stop before writing anything.
TEST_F(ExchangePanelTest, AnExportWithAGroupFileThatCannotBeReadWritesNothingAndNamesTheFile) {
  // data2.db a link to a folder: it exists, counts as a group, and cannot be read.
  const std::string unreadable = data + "data2.db";
  std::filesystem::create_directory(folder.file("elsewhere"));
  std::filesystem::remove(unreadable);
  std::filesystem::create_directory_symlink(folder.file("elsewhere"), unreadable);
  // Both writers must refuse in the same way. The same output path is reused for each, and it must
  // not exist afterwards.
  for (const exchange::Format format : {exchange::Format::Csv, exchange::Format::KeePassXml}) {
    const std::string path = folder.file("out");
    chosen = ExchangeFileChoice{QString::fromStdString(path), format};
    prompter.clear();
    prompter.answerMessages({PromptAnswer::Yes, PromptAnswer::Ok});
    trigger(MainCommand::ExportRecords);
    expectPrompt(1,
                 QStringLiteral("记录没有导出，无法读取文件：%1\r\n%2")
                     .arg(QString::fromStdString(unreadable), systemErrorText(EISDIR)),
                 QStringLiteral("导出"), PromptIcon::Warning, PromptButtons::Ok);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// The "Root/" prefix is dropped from the group path. 银行 already exists, so 建行 is added after 工行;
// 旅行 is new. The URL has no field of its own and goes into the notes. The euro sign is outside GBK
// and is stored as GB18030, which the report counts.
TEST_F(ExchangePanelTest, ImportAddsAfterWhatIsThereAndRebuildsTheLists) {
  const std::string path = folder.file("in.csv");
  TempFolder::write(path,
                    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n"
                    "\"Root/银行\",\"建行\",\"id\",\"pw\",\"https://ccb\",\"\"\n"
                    "\"Root/旅行\",\"€ 机票\",\"\",\"\",\"\",\"\"\n");
  chosen = ExchangeFileChoice{QString::fromStdString(path), exchange::Format::Csv};
  prompter.answerMessages({PromptAnswer::Ok});
  trigger(MainCommand::ImportRecords);
  EXPECT_EQ(askedForExport, std::vector<bool>{false});
  expectPrompt(
      0,
      QStringLiteral("已导入 2 条记录，放入 2 个分组（其中 1 个是新建的）。\r\n"
                     "有 1 项内容没有对应的字段（网址、TOTP、自定义字段），已添加到备注中。\r\n"
                     "有 1 段文字含有 GBK 无法表示的字符，已按 GB18030 保存；旧版本的程序会把这些字符显示错。"),
      QStringLiteral("导入"), PromptIcon::Information, PromptButtons::Ok);
  EXPECT_EQ(groupRows(), QStringList({"邮箱", "银行", "旅行"}));
  ASSERT_EQ(recordsOf(2).size(), 2U);
  // The record is appended after the existing one, at index 1, with the URL written into the last
  // field as "URL: …".
  EXPECT_EQ(recordsOf(2)[1], (Record{"建行", "id", "pw", "", "URL: https://ccb"}));
  EXPECT_EQ(recordsOf(3), (std::vector<Record>{{"€ 机票", "", "", "", ""}}));
}

// Each failing file must produce one warning and leave the data folder byte for byte as it was.
TEST_F(ExchangePanelTest, AFileThatCannotBeImportedChangesNothing) {
  const FolderSnapshot before = snapshotOf(data);
  const std::string bad = folder.file("bad.xml");
  TempFolder::write(bad, "<KeePassFile>\n<Root>\n<Group>\n</Root>\n");
  const std::string large = folder.file("large.xml");
  TempFolder::write(large, "");
  // One byte over the import limit is enough to be refused with EFBIG; resizing makes a sparse
  // file, so no real data is written.
  std::filesystem::resize_file(large, exchange::maxImportFileBytes + 1);  // sparse: no disk taken
  const struct {
    std::string path;
    exchange::Format format;
    QString says;
  } cases[] = {
      {bad, exchange::Format::KeePassXml,
       QStringLiteral("记录没有导入，文件第 4 行有误：\r\n文件不是格式正确的 XML。")},
      {folder.file("none.csv"), exchange::Format::Csv,
       QStringLiteral("记录没有导入，无法读取文件：%1\r\n%2")
           .arg(QString::fromStdString(folder.file("none.csv")), systemErrorText(ENOENT))},
      {large, exchange::Format::KeePassXml,
       QStringLiteral("记录没有导入，无法读取文件：%1\r\n%2")
           .arg(QString::fromStdString(large), systemErrorText(EFBIG))},
  };
  for (const auto& c : cases) {
    prompter.clear();
    chosen = ExchangeFileChoice{QString::fromStdString(c.path), c.format};
    prompter.answerMessages({PromptAnswer::Ok});
    trigger(MainCommand::ImportRecords);
    ASSERT_EQ(prompter.prompts().size(), 1U);
    // Only the start of the text is compared, since the box may go on after it.
    EXPECT_TRUE(prompter.prompts()[0].text.startsWith(c.says)) << prompter.prompts()[0].text.toStdString();
    EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(snapshotOf(data) == before);
  }

  // A commit that fails leaves every file as it was, and the lists show them.
  const std::string good = folder.file("good.csv");
  // A valid one-group CSV, so the only failure is the injected EIO when the import is committed.
  TempFolder::write(good, exchange::csvOf({{"新组", {{"a", "", "", "", ""}}}}));
  chosen = ExchangeFileChoice{QString::fromStdString(good), exchange::Format::Csv};
  prompter.clear();
  prompter.answerMessages({PromptAnswer::Ok});
  {
    FailingOperations failing(EIO, "write");
    trigger(MainCommand::ImportRecords);
  }
  // The empty check keeps the expected text from indexing an empty list when no prompt was shown.
  expectPrompt(0, ui_test::failureText("记录没有导入", EIO, prompter.prompts().empty() ? QString() : prompter.prompts()[0].text),
               QStringLiteral("导入"), PromptIcon::Warning,
               PromptButtons::Ok);
  EXPECT_TRUE(snapshotOf(data) == before);
  // The lists are rebuilt from the unchanged files, so the new group must not show.
  EXPECT_EQ(groupRows(), QStringList({"邮箱", "银行"}));
}

// Every malformed sample from the shared list must be refused with the line number it names and
// the wording of its problem kind.
TEST_F(ExchangePanelTest, AMalformedFileIsRefusedInTheWindowsLanguageNamingTheLine) {
  using exchange::ReadProblem;
  // Fixed wording for each problem kind. `at` throws for a kind missing here, which fails the test
  // rather than comparing against an empty text.
  const std::map<ReadProblem, QString> said = {
      {ReadProblem::EmptyFile, QStringLiteral("文件是空的：第一行应当写出各列的名称。")},
      {ReadProblem::NoTitleColumn,
       QStringLiteral("第一行应当写出各列的名称（\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"……），"
                      "其中没有 \"Title\"。")},
      {ReadProblem::QuoteOutOfPlace,
       QStringLiteral("引号的位置不对：含有引号、逗号或换行的字段必须整个放在引号中，其中的引号要写两遍。")},
      {ReadProblem::UnclosedQuote, QStringLiteral("一个带引号的字段直到文件末尾都没有结束。")},
      {ReadProblem::NotWellFormedXml, QStringLiteral("文件不是格式正确的 XML。")},
      {ReadProblem::XmlEndsEarly, QStringLiteral("XML 文件没有结束就中断了。")},
      {ReadProblem::NoRoot, QStringLiteral("<KeePassFile> 中没有 <Root>。")},
      {ReadProblem::StringWithoutKey, QStringLiteral("<String> 中没有 <Key>。")},
      {ReadProblem::EncipheredValue,
       QStringLiteral("<Value Protected=\"True\"> 中是加密的值；请把数据库导出为不加密的 XML"
                      "（keepassxc-cli export --format xml）。")},
      {ReadProblem::GroupsTooDeep, QStringLiteral("<Group> 嵌套超过 256 层。")},
      {ReadProblem::DocumentType, QStringLiteral("文件含有文档类型声明（<!DOCTYPE …>）；KeePass 导出的文件没有这种声明。")},
      {ReadProblem::NotUtf8,
       QStringLiteral("文件不是 UTF-8 编码（例如电子表格以 GBK 保存的文件就不是）；请另存为 UTF-8 再导入。")},
      {ReadProblem::NulByte, QStringLiteral("文件中有 NUL 字节，任何字段都不能含有它。")},
      {ReadProblem::ValueTooLong, QStringLiteral("一个值超过了 1048576 字节的上限。")},
      {ReadProblem::GroupNameTooLong, QStringLiteral("一个分组的名称（连同上级分组）超过了 1024 字节的上限。")},
      {ReadProblem::TooManyGroups, QStringLiteral("分组超过了 10000 个的上限。")},
      {ReadProblem::TooManyColumns, QStringLiteral("列数超过了 100 列的上限。")},
  };
  // Cases whose message carries counts or names taken from the file itself; these override the
  // fixed wording of their kind.
  const std::map<std::string, QString> byCase = {
      {"a short row after a multi-line one", QStringLiteral("这一行有 2 个字段，而第一行写出了 3 列。")},
      {"a long row", QStringLiteral("这一行有 4 个字段，而第一行写出了 3 列。")},
      {"another document", QStringLiteral("第一个元素是 <html>，不是 <KeePassFile>：这不是 KeePass 2 XML 文件。")},
  };
  const FolderSnapshot before = snapshotOf(data);
  for (const MalformedImportFile& c : malformedImportFiles()) {
    // Every case overwrites the same file, and the data-folder snapshot is checked again after
    // each one.
    const std::string path = folder.file("bad");
    TempFolder::write(path, c.file);
    chosen = ExchangeFileChoice{QString::fromStdString(path), c.format};
    prompter.clear();
    prompter.answerMessages({PromptAnswer::Ok});
    trigger(MainCommand::ImportRecords);
    const auto named = byCase.find(c.what);
    const QString problem = named != byCase.end() ? named->second : said.at(c.problem);
    expectPrompt(0, QStringLiteral("记录没有导入，文件第 %1 行有误：\r\n%2").arg(c.line).arg(problem),
                 QStringLiteral("导入"), PromptIcon::Warning, PromptButtons::Ok);
    EXPECT_TRUE(snapshotOf(data) == before) << c.what;
  }
}

// A .csv ending is matched regardless of case; any other name, including one with no ending, is
// read as KeePass XML.
TEST(ExchangeFileName, TellsTheFormatByItsEnding) {
  EXPECT_EQ(formatOfFileName(QStringLiteral("/tmp/a.csv")), exchange::Format::Csv);
  EXPECT_EQ(formatOfFileName(QStringLiteral("/tmp/A.CSV")), exchange::Format::Csv);
  EXPECT_EQ(formatOfFileName(QStringLiteral("/tmp/a.xml")), exchange::Format::KeePassXml);
  EXPECT_EQ(formatOfFileName(QStringLiteral("/tmp/export")), exchange::Format::KeePassXml);
}

}  // namespace
