#include "ui/dialogs/protected_box.h"

#include <functional>
#include <memory>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QToolTip>

#include "ui/dialogs/wiped_text.h"

namespace {

// Whether `action` of a standard pop-up menu made by Qt's `qtClass` is its item `name` ("edit-copy",
// "edit-cut"), whose text is Qt's `text` ("&Copy", "Cu&t") in the language installed, followed by
// its key where Qt shows it. Newer Qt names the items; older Qt is known by the text alone.
bool isQtItem(const QAction& action, const char* qtClass, const char* name, const char* text) {
  return action.objectName() == QLatin1String(name) ||
         action.text().section(QLatin1Char('\t'), 0, 0) == QCoreApplication::translate(qtClass, text);
}

// Points the Copy and Cut items of a standard pop-up menu made by Qt's `qtClass` at `copy` and `cut`,
// greyed when there is nowhere to copy to.
void reroute(QMenu& menu, const char* qtClass, QObject* context, bool canCopy, const std::function<void()>& copy,
             const std::function<void()>& cut) {
  for (QAction* action : menu.actions()) {
    const bool isCopy = isQtItem(*action, qtClass, "edit-copy", "&Copy");
    const bool isCut = isQtItem(*action, qtClass, "edit-cut", "Cu&t");
    if (!isCopy && !isCut) {
      continue;
    }
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(action, &QAction::triggered, context, isCopy ? copy : cut);
    if (!canCopy) {
      action->setEnabled(false);
    }
  }
}

bool matchesAny(const QKeyEvent& event, std::initializer_list<QKeySequence::StandardKey> keys) {
  for (const QKeySequence::StandardKey key : keys) {
    if (event.matches(key)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void copySecretAt(QWidget& box, SecretClipboard& clipboard, const QString& text, SecretClipboard::Kind kind) {
  clipboard.copy(text, kind);
  QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), clipboard.notice(), &box);
}

ProtectedLineEdit::ProtectedLineEdit(SecretClipboard::Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind) {
  // Dragging the selection out of the box would hand its text to whichever program takes the drop.
  setDragEnabled(false);
}

void ProtectedLineEdit::copySelection() {
  if (clipboard_ == nullptr || !hasSelectedText()) {
    return;
  }
  QString selected = selectedText();
  copySecretAt(*this, *clipboard_, selected, kind_);
  overwrite(selected);
}

QMenu* ProtectedLineEdit::createProtectedContextMenu() {
  QMenu* menu = createStandardContextMenu();
  reroute(
      *menu, "QLineEdit", this, clipboard_ != nullptr, [this] { copySelection(); },
      [this] {
        if (!isReadOnly() && hasSelectedText()) {
          copySelection();
          del();
        }
      });
  return menu;
}

void ProtectedLineEdit::wipe() {
  wipeLineEdit(*this);
}

bool ProtectedLineEdit::handleSelectionKey(QKeyEvent* event) {
  const bool forward = layoutDirection() == Qt::LeftToRight;
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
  } else if (event->matches(QKeySequence::Cut)) {
    if (!isReadOnly() && hasSelectedText()) {
      copySelection();
      del();
    }
  } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
    if (!isReadOnly()) {
      setSelection(cursorPosition(), static_cast<int>(text().size()) - cursorPosition());
      copySelection();
      del();
    }
  } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
    if (!isReadOnly()) {
      selectAll();
      copySelection();
      del();
    }
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->matches(QKeySequence::SelectNextChar)) {
    forward ? cursorForward(true) : cursorBackward(true);
  } else if (event->matches(QKeySequence::SelectPreviousChar)) {
    forward ? cursorBackward(true) : cursorForward(true);
  } else if (event->matches(QKeySequence::SelectNextWord)) {
    forward ? cursorWordForward(true) : cursorWordBackward(true);
  } else if (event->matches(QKeySequence::SelectPreviousWord)) {
    forward ? cursorWordBackward(true) : cursorWordForward(true);
  } else if (matchesAny(*event, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                                 QKeySequence::SelectStartOfDocument})) {
    home(true);
  } else if (matchesAny(*event, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                                 QKeySequence::SelectEndOfDocument})) {
    end(true);
  } else if (event->matches(QKeySequence::Undo)) {
    if (!isReadOnly()) {
      undo();
    }
  } else if (event->matches(QKeySequence::Redo)) {
    if (!isReadOnly()) {
      redo();
    }
  } else {
    return false;
  }
  event->accept();
  return true;
}

void ProtectedLineEdit::keyPressEvent(QKeyEvent* event) {
  if (handleSelectionKey(event)) {
    return;
  }
  // Qt's line edit puts the selection on PRIMARY after every key it handles; a key that moves the
  // cursor drops the selection first, and one that types, deletes or pastes replaces it.
  const bool dropsSelection = matchesAny(*event, {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                                                  QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                                                  QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
                                                  QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock}) ||
                              event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool replacesSelection =
      !isReadOnly() && (!event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
                        matchesAny(*event, {QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
                                            QKeySequence::DeleteEndOfWord, QKeySequence::Paste}));
  if (hasSelectedText() && !dropsSelection && !replacesSelection) {
    event->ignore();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ProtectedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  // On the left button, all Qt's line edit does on release (dragging out being off) is putting the
  // selection on PRIMARY.
  if (event->button() == Qt::LeftButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void ProtectedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createProtectedContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

ProtectedTextEdit::ProtectedTextEdit(SecretClipboard::Kind kind, QWidget* parent)
    : QPlainTextEdit(parent), kind_(kind) {}

void ProtectedTextEdit::copySelection() {
  if (clipboard_ == nullptr || !textCursor().hasSelection()) {
    return;
  }
  QString selected = textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
  copySecretAt(*this, *clipboard_, selected, kind_);
  overwrite(selected);
}

QMenu* ProtectedTextEdit::createProtectedContextMenu() {
  QMenu* menu = createStandardContextMenu();
  reroute(
      *menu, "QWidgetTextControl", this, clipboard_ != nullptr, [this] { copySelection(); },
      [this] {
        if (!isReadOnly() && textCursor().hasSelection()) {
          copySelection();
          QTextCursor cursor = textCursor();
          cursor.removeSelectedText();
          setTextCursor(cursor);
        }
      });
  return menu;
}

void ProtectedTextEdit::wipe() {
  // The document keeps its text in buffers of its own, out of reach; emptying lets go of them.
  document()->setUndoRedoEnabled(false);
  clear();
}

void ProtectedTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    if (!isReadOnly() && textCursor().hasSelection()) {
      copySelection();
      QTextCursor cursor = textCursor();
      cursor.removeSelectedText();
      setTextCursor(cursor);
    }
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ProtectedTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createProtectedContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

QMimeData* ProtectedTextEdit::createMimeDataFromSelection() const {
  return new QMimeData;
}
