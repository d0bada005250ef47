// ProtectedLineEdit and ProtectedTextEdit: the boxes of the account dialog that hold a field the
// files keep enciphered (the identifier, the password, the e-mail address and the additional
// information), in every mode, keeping what they show to themselves:
//
// - Nothing of their text reaches the X11 PRIMARY selection. Selecting with the mouse or the keyboard
//   selects and offers nothing to other programs (the multi-line box offers an empty selection).
// - Ctrl+C, Ctrl+X (and the other keys that cut) and the Copy and Cut of their pop-up menus copy the
//   selected text through the SecretClipboard (secret_clipboard.h: the hint for clipboard managers,
//   the keeping time, the notice shown at the box), never to the plain clipboard; without a
//   SecretClipboard they copy nothing. Cutting still removes the text in a box that can be changed.
// - wipe() overwrites the text they hold, as far as this program can reach it, and empties them, for
//   a dialog that goes (wiped_text.h). Out of its reach stay the copies Qt makes for itself: the line
//   edit's text as laid out for painting (one copy for each change of its text or selection), and the
//   multi-line box's document buffer and the text of each laid-out line; they go back to the heap
//   without being overwritten.
//
// A key that Qt's line edit would answer by putting a selection that stays on PRIMARY (one that
// neither replaces, removes nor leaves the selection) goes to the dialog instead while a selection
// is made.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/dialogs/secret_clipboard.h"

class QMenu;

// Copies `text` through `clipboard` as `kind` and shows the clipboard's notice as a tooltip under
// `box`.
void copySecretAt(QWidget& box, SecretClipboard& clipboard, const QString& text, SecretClipboard::Kind kind);

class ProtectedLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  ProtectedLineEdit(SecretClipboard::Kind kind, QWidget* parent);

  // Where copies go; nullptr (the default) copies nothing. It must outlive the box.
  void copyTo(SecretClipboard* clipboard) { clipboard_ = clipboard; }
  // Copies the selected text through the SecretClipboard; nothing without a selection.
  void copySelection();
  // The box's own pop-up menu (undo, cut, copy, paste…) with its Cut and Copy going through the
  // SecretClipboard. The caller owns it.
  QMenu* createProtectedContextMenu();
  // Overwrites the text and empties the box.
  void wipe();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // What a key does here when it would put the selection on PRIMARY or on the plain clipboard;
  // false for a key Qt's own handling may have.
  bool handleSelectionKey(QKeyEvent* event);

  SecretClipboard::Kind kind_;
  SecretClipboard* clipboard_ = nullptr;
};

class ProtectedTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  ProtectedTextEdit(SecretClipboard::Kind kind, QWidget* parent);

  void copyTo(SecretClipboard* clipboard) { clipboard_ = clipboard; }
  // Copies the selected text, line breaks as "\n", through the SecretClipboard; nothing without a
  // selection.
  void copySelection();
  QMenu* createProtectedContextMenu();
  // Overwrites the text this program can reach and empties the box.
  void wipe();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // What Qt offers for a selection (PRIMARY), a copy or a drag: nothing of the text.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  SecretClipboard::Kind kind_;
  SecretClipboard* clipboard_ = nullptr;
};
