/*
 * Carries out the export and import commands. Each asks for a file through chooseFile and passes
 * it to chosen, which refuses a path in the data folder or else remembers its folder for the next
 * dialog. Export then builds the file's bytes from the store and writes them. Import reads and
 * parses the file on a worker thread and adds its groups of records to the store. The worker and
 * the window share one BackgroundState through a shared pointer: the worker fills result and sets
 * done, the window polls done and sets cancel, and it reads result only after join. A failing step
 * shows a box and returns, except a cancelled import, which returns without a word.
 */
#include "ui/main/exchange_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QEventLoop>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <QStringList>

#include "exchange/exchange_files.h"
#include "exchange/formats.h"
#include "exchange/store_exchange.h"
#include "platform/memory_privacy.h"
#include "platform/private_stack_thread.h"
#include "store/records_import.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/group_list_access.h"
#include "ui/dialogs/prompter.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/panel_host.h"

namespace {

QString exportCaption() {
  return QCoreApplication::translate("ExchangePanel", "导出");
}

QString importCaption() {
  return QCoreApplication::translate("ExchangePanel", "导入");
}

const QString kXmlFilter = QStringLiteral("KeePass 2 XML (*.xml)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

std::optional<ExchangeFileChoice> askForFile(QWidget* parent, bool forExport, const QString& folder) {
  QString filter;
  // `filter` receives the text of the filter the user picked. An export suggests quorvel.xml in
  // `folder`, and an import lists a filter for both endings first.
  const QString path = forExport ? QFileDialog::getSaveFileName(parent, exportCaption(),
                                                                QDir(folder).filePath(QStringLiteral("quorvel.xml")),
                                                                kXmlFilter + QStringLiteral(";;") + kCsvFilter, &filter)
                                 : QFileDialog::getOpenFileName(parent, importCaption(), folder,
                                                                QStringLiteral("KeePass 2 XML, CSV (*.xml *.csv);;") +
                                                                    kXmlFilter + QStringLiteral(";;") + kCsvFilter,
                                                                &filter);
  if (path.isEmpty()) {
    return std::nullopt;
  }
  // The name decides; a name without either ending takes the format of the filter chosen.
  const bool named = path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ||
                     path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
  // Worked cases: "notes" saved under the CSV filter has no ending and filter equals kCsvFilter,
  // so it gives Csv. "notes.CSV" under the XML filter is named, so formatOfFileName gives Csv.
  // "notes" under the combined import filter is not kCsvFilter, so formatOfFileName gives
  // KeePassXml.
  const exchange::Format format = named || filter != kCsvFilter ? formatOfFileName(path) : exchange::Format::Csv;
  return ExchangeFileChoice{path, format};
}

// One line of the summary for each thing left out or changed, when there was any.
QStringList importNotes(const exchange::ImportTally& tally) {
  QStringList lines;
  // Only a positive count adds its line, so a tally of all zeros gives an empty list and the
  // summary keeps just its count line.
  const auto note = [&](int count, const QString& text) {
    if (count > 0) {
      lines << text.arg(count);
    }
  };
  note(tally.history, QCoreApplication::translate("ExchangePanel", "略过了 %1 个旧版本（历史记录）。"));
  note(tally.attachments, QCoreApplication::translate("ExchangePanel", "略过了 %1 个附件。"));
  note(tally.recycled, QCoreApplication::translate("ExchangePanel", "略过了回收站中的 %1 条记录。"));
  note(tally.movedToNotes,
       QCoreApplication::translate("ExchangePanel",
                                   "有 %1 项内容没有对应的字段（网址、TOTP、自定义字段），已添加到备注中。"));
  note(tally.flattenedNames, QCoreApplication::translate("ExchangePanel", "有 %1 个名称中的换行已换成空格。"));
  note(tally.unnamedGroups,
       QCoreApplication::translate("ExchangePanel", "有 %1 个分组没有名称，其中的记录已放入“Imported”分组。"));
  note(tally.beyondGbk, QCoreApplication::translate("ExchangePanel",
                                                    "有 %1 段文字含有 GBK 无法表示的字符，已按 GB18030 保存；"
                                                    "旧版本的程序会把这些字符显示错。"));
  return lines;
}

// Why a file could not be imported, in the user's language.
QString problemText(const exchange::ReadFailure& failure) {
  using exchange::ReadProblem;
  switch (failure.problem) {
    case ReadProblem::EmptyFile:
      return QCoreApplication::translate("ExchangePanel", "文件是空的：第一行应当写出各列的名称。");
    case ReadProblem::NoTitleColumn:
      return QCoreApplication::translate(
          "ExchangePanel",
          "第一行应当写出各列的名称（\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"……），"
          "其中没有 \"Title\"。");
    case ReadProblem::WrongFieldCount:
      // The first arg fills %1 with the row's field count and the second fills %2 with the
      // header's column count, e.g. "这一行有 5 个字段，而第一行写出了 6 列。"
      return QCoreApplication::translate("ExchangePanel", "这一行有 %1 个字段，而第一行写出了 %2 列。")
          .arg(failure.fields)
          .arg(failure.columns);
    case ReadProblem::QuoteOutOfPlace:
      return QCoreApplication::translate(
          "ExchangePanel", "引号的位置不对：含有引号、逗号或换行的字段必须整个放在引号中，其中的引号要写两遍。");
    case ReadProblem::UnclosedQuote:
      return QCoreApplication::translate("ExchangePanel", "一个带引号的字段直到文件末尾都没有结束。");
    case ReadProblem::CsvParserFailed:
      return QCoreApplication::translate("ExchangePanel", "CSV 解析器无法继续（内存不足）。");
    case ReadProblem::NotWellFormedXml:
      return QCoreApplication::translate("ExchangePanel", "文件不是格式正确的 XML。");
    case ReadProblem::XmlEndsEarly:
      return QCoreApplication::translate("ExchangePanel", "XML 文件没有结束就中断了。");
    case ReadProblem::NotKeePassXml:
      return QCoreApplication::translate("ExchangePanel",
                                         "第一个元素是 <%1>，不是 <KeePassFile>：这不是 KeePass 2 XML 文件。")
          .arg(QString::fromStdString(failure.detail));
    case ReadProblem::NoRoot:
      return QCoreApplication::translate("ExchangePanel", "<KeePassFile> 中没有 <Root>。");
    case ReadProblem::StringWithoutKey:
      return QCoreApplication::translate("ExchangePanel", "<String> 中没有 <Key>。");
    case ReadProblem::EncipheredValue:
      return QCoreApplication::translate("ExchangePanel",
                                         "<Value Protected=\"True\"> 中是加密的值；请把数据库导出为不加密的 XML"
                                         "（keepassxc-cli export --format xml）。");
    case ReadProblem::GroupsTooDeep:
      return QCoreApplication::translate("ExchangePanel", "<Group> 嵌套超过 %1 层。").arg(exchange::maxGroupDepth);
    case ReadProblem::DocumentType:
      return QCoreApplication::translate("ExchangePanel",
                                         "文件含有文档类型声明（<!DOCTYPE …>）；KeePass 导出的文件没有这种声明。");
    case ReadProblem::NotUtf8:
      return QCoreApplication::translate(
          "ExchangePanel", "文件不是 UTF-8 编码（例如电子表格以 GBK 保存的文件就不是）；请另存为 UTF-8 再导入。");
    case ReadProblem::NulByte:
      return QCoreApplication::translate("ExchangePanel", "文件中有 NUL 字节，任何字段都不能含有它。");
    case ReadProblem::ValueTooLong:
      return QCoreApplication::translate("ExchangePanel", "一个值超过了 %1 字节的上限。")
          .arg(static_cast<qulonglong>(exchange::maxValueBytes));
    case ReadProblem::GroupNameTooLong:
      return QCoreApplication::translate("ExchangePanel", "一个分组的名称（连同上级分组）超过了 %1 字节的上限。")
          .arg(static_cast<qulonglong>(exchange::maxGroupNameBytes));
    case ReadProblem::TooManyGroups:
      return QCoreApplication::translate("ExchangePanel", "分组超过了 %1 个的上限。").arg(exchange::maxImportGroups);
    case ReadProblem::TooManyColumns:
      return QCoreApplication::translate("ExchangePanel", "列数超过了 %1 列的上限。").arg(exchange::maxImportColumns);
    case ReadProblem::TooManyRecords:
      return QCoreApplication::translate("ExchangePanel", "帐号超过了 %1 个的上限。").arg(exchange::maxImportRecords);
    case ReadProblem::Cancelled:
      return QCoreApplication::translate("ExchangePanel", "读取已取消。");
  }
  // Reached only for a value outside the enumerators handled above; it gives an empty text.
  return QString();
}

}  // namespace

exchange::Format formatOfFileName(const QString& path) {
  return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? exchange::Format::Csv
                                                                    : exchange::Format::KeePassXml;
}

ExchangePanel::ExchangePanel(PanelHost& window, GroupListAccess& groups)
    : QObject(window.dialogParent()), window_(window), groups_(groups) {
  setObjectName(QStringLiteral("ExchangePanel"));
  // The default asks startFolder() at each call, so every dialog opens where the last accepted
  // choice left lastFolder_.
  chooseFile = [this](bool forExport) { return askForFile(window_.dialogParent(), forExport, startFolder()); };
  connect(window.command(MainCommand::ExportRecords), &QAction::triggered, this, &ExchangePanel::exportRecords);
  connect(window.command(MainCommand::ImportRecords), &QAction::triggered, this, &ExchangePanel::importRecords);
}

ExchangePanel::~ExchangePanel() = default;

QString ExchangePanel::startFolder() const {
  // A remembered folder that has since been removed is skipped, falling back to documents, then
  // home.
  if (!lastFolder_.isEmpty() && QDir(lastFolder_).exists()) {
    return lastFolder_;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool ExchangePanel::chosen(const ExchangeFileChoice& choice) {
  // A refused path returns before lastFolder_ changes, so a data-folder location never becomes the
  // next start folder.
  if (exchange::liesInDataFolder(toFileName(choice.path), window_.store().dataDirectory())) {
    return false;
  }
  lastFolder_ = QFileInfo(choice.path).absolutePath();
  return true;
}

void ExchangePanel::exportRecords() {
  Prompter& prompter = window_.prompter();
  const PromptAnswer answer = prompter.messageBox(
      tr("导出的文件以明文保存所有密码，任何能读到这个文件的人都能看到它们。\r\n"
         "文件只有您本人可以读取；导入到其它密码管理器以后，请删除这个文件。\r\n\r\n是否继续导出？"),
      exportCaption(), PromptIcon::Warning, PromptButtons::YesNo);
  // Closing the box counts like No: anything but Yes ends the command before a file is asked for.
  if (answer != PromptAnswer::Yes) {
    return;
  }
  const std::optional<ExchangeFileChoice> choice = chooseFile(true);
  if (!choice) {
    return;
  }
  if (!chosen(*choice)) {
    prompter.messageBox(tr("记录没有导出：导出的文件不能放在数据文件夹中。复制程序的人会连同数据文件夹一起复制，"
                           "文件中所有的密码都是明文。请选择别的文件夹。\r\n%1")
                            .arg(choice->path),
                        exportCaption(), PromptIcon::Warning, PromptButtons::Ok);
    return;
  }
  exchange::ExportedFolder exported;
  // exportFolder fills `exported` (bytes, group and record counts, tally). On failure `read.what`
  // names the file that could not be read and `read.error` gives the system's reason.
  if (const Outcome read = exchange::exportFolder(window_.store(), choice->format, exported); !read) {
    prompter.messageBox(
        tr("记录没有导出，无法读取文件：%1\r\n%2").arg(fileNameToQString(read.what), systemErrorText(read.error)),
        exportCaption(), PromptIcon::Warning, PromptButtons::Ok);
    return;
  }
  // Write failures are worded by showCommandFailure from the Outcome, so nothing here inspects the
  // error.
  if (const Outcome written = exchange::writeExportFile(toFileName(choice->path), exported.bytes,
                                                           window_.store().dataDirectory()); !written) {
    showCommandFailure(prompter, tr("记录没有导出"), exportCaption(), written);
    return;
  }
  QString text =
      tr("已导出 %1 个分组的 %2 条记录：\r\n%3").arg(exported.groups).arg(exported.records).arg(choice->path);
  // The control-character note is added only when some text lost characters; otherwise the box
  // holds just the counts and the path.
  if (exported.tally.controlCharacterTexts > 0) {
    text += tr("\r\n\r\n有 %1 段文字含有 XML 不能保存的控制字符，这些字符没有导出（CSV 格式可以保存它们）。")
                .arg(exported.tally.controlCharacterTexts);
  }
  prompter.messageBox(text, exportCaption(), PromptIcon::Information, PromptButtons::Ok);
}

// Reads and parses the import file into `state`.
void ExchangePanel::readImportFileInto(BackgroundState& state, const Text& path,
                                                                  exchange::Format format) {
  std::string bytes;
  // When the file cannot be read, state.result.read is left as constructed and the parse is
  // skipped.
  state.result.got = exchange::readImportFile(path, bytes);
  if (state.result.got) {
    // The parser gets the cancel flag so the window can stop it part way.
    state.result.read = exchange::readExchangeFile(format, bytes, &state.cancel);
  }
  // The raw bytes are wiped whether reading or parsing succeeded, so the file's plain text does
  // not outlive this call in this buffer.
  platform::wipe(bytes);
}

std::optional<ExchangePanel::BackgroundRead> ExchangePanel::readInBackground(const ExchangeFileChoice& choice) {
  // The worker owns nothing of the window: it reads the file and parses it into `state`, which the
  // window takes only once the worker has ended.
  auto state = std::make_shared<BackgroundState>();
  // The worker's stack, which held the file's texts on their way, is given back when it is joined.
  const auto work = [state, path = toFileName(choice.path), format = choice.format] {
    // The path is converted when the lambda is built, on the window's thread, and captured by
    // value, so the worker touches no QString of the window.
    readImportFileInto(*state, path, format);
    // done is set only after result is filled; the window still reads result only after join.
    state->done.store(true);
  };
  platform::PrivateStackThread worker;
  if (!worker.start(work)) {
    // Run inline, the reading is finished before the progress box exists, so done is already true,
    // the loop below is skipped and cancelling can no longer stop it.
    work();  // no thread to be had: the window waits for the reading instead
  }
  // A range of 0 to 0 shows a busy indicator instead of a percentage.
  QProgressDialog progress(tr("正在读取 %1 ……").arg(QFileInfo(choice.path).fileName()), tr("取消"), 0, 0,
                           window_.dialogParent());
  progress.setObjectName(QStringLiteral("导入进度"));
  progress.setWindowTitle(importCaption());
  progress.setWindowModality(Qt::WindowModal);
  // The box appears only if the wait passes 500 ms, so quick reads show nothing.
  progress.setMinimumDuration(500);
  QEventLoop loop;
  QTimer poll;
  // The loop ends on the first 20 ms tick that finds done set, or at once when the box is
  // cancelled.
  poll.setInterval(20);
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (state->done.load()) {
      loop.quit();
    }
  });
  connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  poll.start();
  // When the reading ended already, the loop would only wait for the next tick, so it is not
  // entered.
  if (!state->done.load()) {
    loop.exec();
  }
  // Closed by the user or by the lock, the dialog calls the import off even when the reading ended
  // meanwhile; the reader stops at its next line or entry.
  const bool calledOff = progress.wasCanceled();
  // Stored in both cases; with true the parser sees it at its next check, so the join below waits
  // only that long.
  state->cancel.store(calledOff);
  // The join comes before result is touched, so the worker is never writing while the window
  // reads.
  worker.join();
  if (calledOff) {
    return std::nullopt;
  }
  // Moved out of the shared state, which is freed when its last owner, this function or the
  // finished worker's copy, lets go.
  return std::move(state->result);
}

void ExchangePanel::importRecords() {
  Prompter& prompter = window_.prompter();
  const std::optional<ExchangeFileChoice> choice = chooseFile(false);
  if (!choice) {
    return;
  }
  // A file of the data folder may be imported, but the next dialog does not start there.
  static_cast<void>(chosen(*choice));
  std::optional<BackgroundRead> reading = readInBackground(*choice);
  if (!reading) {
    return;  // called off: nothing was written, and nothing needs saying
  }
  // A copy, so the verb can be prefixed to `what` before describe words the failure.
  if (Outcome got = reading->got; !got) {
    got.what = "read " + got.what;
    prompter.messageBox(tr("记录没有导入，%1").arg(describe(got)), importCaption(), PromptIcon::Warning,
                        PromptButtons::Ok);
    return;
  }
  const exchange::ReadResult& read = reading->read;
  if (!read.ok()) {
    prompter.messageBox(
        tr("记录没有导入，文件第 %1 行有误：\r\n%2").arg(read.failure->line).arg(problemText(*read.failure)),
        importCaption(), PromptIcon::Warning, PromptButtons::Ok);
    return;
  }
  store::AddedRecords count;
  // `count` receives the numbers for the summary; it is read only when `imported` succeeds.
  const Outcome imported = store::addGroupsOfRecords(window_.store(), read.groups, &count);
  // The lists show the data folder as it is now, whether the import reached the disk or not.
  groups_.refillGroupList();
  if (!imported) {
    showCommandFailure(prompter, tr("记录没有导入"), importCaption(), imported);
    return;
  }
  QStringList lines;
  // Worked example: 5 records into 2 groups, 1 of them created, reads "已导入 5 条记录，放入 2 个分组（其中 1
  // 个是新建的）。"
  lines << tr("已导入 %1 条记录，放入 %2 个分组（其中 %3 个是新建的）。")
               .arg(count.addedRecords)
               .arg(count.groups)
               .arg(count.createdGroups);
  lines << importNotes(read.tally);
  // The count line comes first, then any notes, joined with CRLF like the other boxes' line
  // breaks.
  prompter.messageBox(lines.join(QStringLiteral("\r\n")), importCaption(), PromptIcon::Information, PromptButtons::Ok);
}
