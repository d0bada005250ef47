// SealPanel: "程序 › 封存数据…" and "程序 › 解除封存…", the data folder sealed under its master
// password or given back the format older copies read (store/seal_commands.h), each one
// all-or-nothing change of the folder.
//
// Each says first what it will do and goes on only on Yes, then asks for the master password through
// the prompter. Sealing refuses a folder without a master password before asking, and the empty
// password; either refuses a password that is not the master password. Nothing is written then, nor
// when the box is cancelled. A command that did not reach the disk is told through describe()
// (command_failure.h), one that did in an information box. Only the command that applies to the
// folder's form can be chosen: the panel enables it when it is made and after every change of form
// it or the change-password wizard (which seals a new folder) may have made; carried out all the same,
// the other says the folder is sealed already, or not sealed.
#pragma once

#include <QObject>

class PanelHost;

namespace store {
class DataFolder;
}

class SealPanel : public QObject {
  Q_OBJECT

 public:
  // A child of `window`; connects the two commands. `folder` is the window's session and must outlive
  // the panel.
  SealPanel(PanelHost& window, store::DataFolder& folder);

  void sealFolder();
  void unsealFolder();
  // Enables the one of the two commands that applies to the folder's form now.
  void enableApplicable();

 private:
  enum class Answer { Cancelled, Empty, Wrong, Right };
  // The master password asked with `prompt` under `caption` and compared with the vault's; the typed
  // text is wiped either way.
  Answer askMasterPassword(const QString& caption, const QString& prompt);

  PanelHost& window_;
  store::DataFolder& folder_;
};
