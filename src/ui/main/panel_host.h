// PanelHost: what the main window gives the panels that carry out its commands (groups, accounts,
// export and import): the data folder's store, the prompter, the commands to connect to, and the
// window their dialogs belong to. Nothing of the window's frame or layout.
#pragma once

#include "ui/main/main_commands.h"

class AccountStore;
class Prompter;
class QAction;
class QWidget;

class PanelHost {
 public:
  virtual ~PanelHost() = default;

  virtual AccountStore& store() const = 0;
  virtual Prompter& prompter() const = 0;
  virtual QAction* command(MainCommand which) const = 0;
  // The window that owns the panels (their QObject parent) and the dialogs they open.
  virtual QWidget* dialogParent() = 0;
};
