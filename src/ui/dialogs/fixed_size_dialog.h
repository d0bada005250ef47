// FixedSizeDialog: the frame that the program's fixed-size windows (the account dialog, the
// change-password wizard, the move-to-group dialog and the About window) share.
//
// A title bar with the system menu and the close box only (no minimise or maximise box), the
// program's 9-point font, an outer size (frame and title bar included) that the user cannot change,
// and a first place centred on the primary screen's work area. A subclass builds its controls in
// its own constructor; the size and place are set before that and do not depend on them.
#pragma once

#include <QDialog>
#include <QSize>

class FixedSizeDialog : public QDialog {
  Q_OBJECT

 public:
  // `outer` is the window's outer size. Without a parent the window has no owner window.
  explicit FixedSizeDialog(const QSize& outer, QWidget* parent = nullptr);
};
