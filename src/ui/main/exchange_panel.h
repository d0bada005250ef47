// ExchangePanel: "程序 › 导出…" and "程序 › 导入…", the records of the data folder moved out to a
// KeePass 2 XML or CSV file that KeePassXC reads, and in from one.
//
// Export first warns that the file holds every password in clear and goes on only on Yes; a file in
// the data folder (which is copied with the program) is refused before anything is read; the file is
// then written whole or not at all, readable by its owner only. Both file dialogs open in the last
// folder chosen outside the data folder, or the user's documents folder.
//
// Import reads and parses the whole file first, on a thread of its own behind a progress box that can
// cancel (the lock cancels it too), so a large file never freezes the window; a cancelled import
// writes nothing. A malformed file is refused with its line and nothing is written; otherwise every
// record is added in one all-or-nothing command, after the records of the groups of the same names
// (created when missing), and the group list is rebuilt. Each ends with a box that says what was done
// and what was left out, or why nothing was.
#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "exchange/exchange_records.h"
#include "platform/outcome.h"

class GroupListAccess;
class PanelHost;

// The file an export goes to or an import comes from, and its format.
struct ExchangeFileChoice {
  QString path;
  exchange::Format format = exchange::Format::KeePassXml;
};

class ExchangePanel : public QObject {
  Q_OBJECT

 public:
  // A child of `window`; connects the two commands. The group list is rebuilt after an import.
  ExchangePanel(PanelHost& window, GroupListAccess& groups);
  ~ExchangePanel() override;

  // Asks for the file: a save dialog for an export, an open dialog for an import, opening in
  // startFolder(). Nothing when the user cancels. Replaceable, so tests can choose the file.
  std::function<std::optional<ExchangeFileChoice>(bool forExport)> chooseFile;

  // Where the file dialogs open: the folder of the last file chosen outside the data folder while the
  // program runs, or else the user's documents folder (the home folder when there is none).
  QString startFolder() const;

  void exportRecords();
  void importRecords();

 private:
  // What the reading of an import file gave: the file's outcome, then the reader's.
  struct BackgroundRead {
    Outcome got;
    exchange::ReadResult read;
  };
  struct BackgroundState {
    BackgroundRead result;
    exchange::ReadCancel cancel{false};
    std::atomic<bool> done{false};
  };
  static void readImportFileInto(BackgroundState& state, const Text& path, exchange::Format format);
  // Reads and parses the import file on a thread of its own while the window shows a progress box
  // that can cancel (shown only when the reading takes a while); nothing when it was cancelled.
  std::optional<BackgroundRead> readInBackground(const ExchangeFileChoice& choice);

  // Whether `choice` lies outside the data folder; its folder becomes the next start folder if so.
  bool chosen(const ExchangeFileChoice& choice);

  PanelHost& window_;
  GroupListAccess& groups_;
  QString lastFolder_;
};

// The format a file of that name holds: CSV for a name ending in ".csv" (in any letter case), KeePass
// 2 XML otherwise.
exchange::Format formatOfFileName(const QString& path);
