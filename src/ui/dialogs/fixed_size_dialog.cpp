#include "ui/dialogs/fixed_size_dialog.h"

#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/window_frame.h"

FixedSizeDialog::FixedSizeDialog(const QSize& outer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setFont(programFont(9));
  // The keeper is a child of the window and applies the size and place again once the frame is known.
  auto* keeper = new OuterSizeKeeper(*this, OuterSizeKeeper::Mode::Fixed, outer);
  keeper->moveOuter(centredOnPrimaryScreen(outer));
}
