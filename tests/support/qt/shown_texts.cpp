/*
 * Collects every text a window and its child widgets can show, as ShownText records. Each record
 * holds the kind, a path of object names joined by " › ", the path whose access keys it shares,
 * whether it is visible, whether Qt made it, and the text. shownTexts hands the window and then
 * each descendant to one Walk, which reads the texts each widget type carries; empty texts are
 * dropped. Helpers for access keys, CJK detection and failure messages follow.
 */
#include "qt/shown_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

QString nameOf(const QObject& object) {
  // Falls back to the class name, so an unnamed widget still gets a path segment. Two unnamed
  // siblings of one class give the same path.
  return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

// Qt's own items of a line edit's pop-up menu: Qt makes them as children of the menu, unnamed, where
// the program's own actions are named and belong to its windows.
bool isQtMenuItem(const QAction& action, const QWidget& menu) {
  return action.objectName().isEmpty() && action.parent() == &menu;
}

// The tooltip Qt makes up from an action's text when none is set.
QString derivedToolTip(const QString& text) {
  // For example, "&Open..." becomes "Open..." and then "Open".
  QString plain = withoutAccessKeyMarks(text);
  plain.remove(QStringLiteral("..."));
  return plain.trimmed();
}

class Walk {
 public:
  // pathOf(window, window) is the window's name alone. Captions and menu items use it as their
  // access-key scope.
  explicit Walk(const QWidget& window) : window_(window), windowPath_(pathOf(window, window)) {}

  void widget(const QWidget& w) {
    if (const auto* toolButton = qobject_cast<const QToolButton*>(&w);
        toolButton != nullptr && toolButton->defaultAction() != nullptr) {
      return;  // a toolbar's button: its action is taken with the toolbar
    }
    // This case is a menu whose parent is a menu bar but whose menu action is not among the bar's
    // own actions.
    if (const auto* bar = qobject_cast<const QMenuBar*>(w.parentWidget());
        bar != nullptr && qobject_cast<const QMenu*>(&w) != nullptr &&
        !bar->actions().contains(static_cast<const QMenu&>(w).menuAction())) {
      return;  // the menu bar's overflow menu: it repeats the bar's own items
    }
    const QString path = pathOf(window_, w);
    // The window itself always counts as shown.
    const bool shown = w.isVisibleTo(&window_) || &w == &window_;
    if (w.isWindow()) {
      add(ShownText::Kind::WindowTitle, path, QString(), shown, w.windowTitle());
    }
    add(ShownText::Kind::ToolTip, path, QString(), shown, w.toolTip());
    // What's-this text is recorded as a tooltip.
    add(ShownText::Kind::ToolTip, path, QString(), shown, w.whatsThis());

    if (const auto* bar = qobject_cast<const QMenuBar*>(&w)) {
      // The menu bar's items share the window's access keys.
      items(*bar, windowPath_, shown);
    } else if (const auto* menu = qobject_cast<const QMenu*>(&w)) {
      // A menu shows only while open, and its items are there to be shown whenever it is.
      items(*menu, pathOf(window_, *menu), true);
    } else if (const auto* toolBar = qobject_cast<const QToolBar*>(&w)) {
      items(*toolBar, windowPath_, shown);
    } else {
      // Other widgets' actions, such as context actions, share no access-key scope.
      for (const QAction* action : w.actions()) {
        const QString where = path + QStringLiteral(" › ") + nameOf(*action);
        add(ShownText::Kind::Action, where, QString(), shown, action->text());
        actionToolTip(*action, where, shown);
      }
    }

    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
      // A label shares the window's access keys only when it has a buddy. A button always shares
      // them.
      add(ShownText::Kind::Caption, path, label->buddy() != nullptr ? windowPath_ : QString(), shown, label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
      add(ShownText::Kind::Caption, path, windowPath_, shown, button->text());
    } else if (const auto* line = qobject_cast<const QLineEdit*>(&w)) {
      add(ShownText::Kind::Content, path, QString(), shown, line->text());
      add(ShownText::Kind::Placeholder, path, QString(), shown, line->placeholderText());
    } else if (const auto* box = qobject_cast<const QPlainTextEdit*>(&w)) {
      add(ShownText::Kind::Content, path, QString(), shown, box->toPlainText());
      add(ShownText::Kind::Placeholder, path, QString(), shown, box->placeholderText());
    } else if (const auto* spin = qobject_cast<const QSpinBox*>(&w)) {
      add(ShownText::Kind::Caption, path, QString(), shown, spin->prefix());
      add(ShownText::Kind::Caption, path, QString(), shown, spin->suffix());
      add(ShownText::Kind::Caption, path, QString(), shown, spin->specialValueText());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
      for (int i = 0; i < combo->count(); ++i) {
        add(ShownText::Kind::Content, path, QString(), shown, combo->itemText(i));
      }
      add(ShownText::Kind::Placeholder, path, QString(), shown, combo->placeholderText());
    } else if (const auto* list = qobject_cast<const QListWidget*>(&w)) {
      for (int i = 0; i < list->count(); ++i) {
        add(ShownText::Kind::Content, path, QString(), shown, list->item(i)->text());
        add(ShownText::Kind::ToolTip, path, QString(), shown, list->item(i)->toolTip());
      }
    } else if (const auto* table = qobject_cast<const QTableWidget*>(&w)) {
      tableTexts(*table, path, shown);
    }
  }

  std::vector<ShownText> texts;

 private:
  // Dropping empty texts means an unset tooltip or placeholder leaves no record. Records made here
  // are never marked as Qt's own.
  void add(ShownText::Kind kind, const QString& where, const QString& keyScope, bool shown, const QString& text) {
    if (!text.isEmpty()) {
      texts.push_back({kind, where, keyScope, shown, false, text});
    }
  }

  void actionToolTip(const QAction& action, const QString& where, bool shown) {
    // Only a tooltip that differs from the one Qt would derive is recorded.
    if (action.toolTip() != derivedToolTip(action.text())) {
      add(ShownText::Kind::ToolTip, where, QString(), shown, action.toolTip());
    }
  }

  // The items of a menu bar, a menu or a toolbar; each shares its access keys with those in `scope`.
  void items(const QWidget& holder, const QString& scope, bool shown) {
    const QString path = pathOf(window_, holder);
    const QList<QAction*> actions = holder.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
      const QAction* action = actions[i];
      if (action->isSeparator()) {
        continue;
      }
      // The index counts separators too, so the third action after one separator is "item 3".
      const QString name = action->menu() != nullptr        ? nameOf(*action->menu())
                           : action->objectName().isEmpty() ? QStringLiteral("item %1").arg(i + 1)
                                                            : action->objectName();
      const QString where = path + QStringLiteral(" › ") + name;
      // A toolbar's button shows the action's icon text; a menu its text.
      const QString text = qobject_cast<const QToolBar*>(&holder) != nullptr ? action->iconText() : action->text();
      if (!text.isEmpty()) {
        // A menu item counts as shown only if its holder counts as shown and the action is
        // visible.
        texts.push_back({ShownText::Kind::MenuItem, where, scope, shown && action->isVisible(),
                         isQtMenuItem(*action, holder), text});
      }
      // Tooltips are checked even for items whose text is empty.
      actionToolTip(*action, where, shown);
    }
  }

  void tableTexts(const QTableWidget& table, const QString& path, bool shown) {
    for (int c = 0; c < table.columnCount(); ++c) {
      if (const QTableWidgetItem* header = table.horizontalHeaderItem(c)) {
        // Header paths use the 0-based column index. A header counts as hidden when its header
        // view is hidden.
        add(ShownText::Kind::Header, path + QStringLiteral(" › column %1").arg(c), QString(),
            shown && !table.horizontalHeader()->isHidden(), header->text());
      }
    }
    for (int r = 0; r < table.rowCount(); ++r) {
      if (const QTableWidgetItem* header = table.verticalHeaderItem(r)) {
        add(ShownText::Kind::Header, path + QStringLiteral(" › row %1").arg(r), QString(),
            shown && !table.verticalHeader()->isHidden(), header->text());
      }
      for (int c = 0; c < table.columnCount(); ++c) {
        if (const QTableWidgetItem* item = table.item(r, c)) {
          // Every cell shares the table's path.
          add(ShownText::Kind::Content, path, QString(), shown, item->text());
          add(ShownText::Kind::ToolTip, path, QString(), shown, item->toolTip());
        }
      }
    }
  }

  const QWidget& window_;
  const QString windowPath_;
};

const char* nameOf(ShownText::Kind kind) {
  switch (kind) {
    case ShownText::Kind::WindowTitle:
      return "title";
    case ShownText::Kind::Caption:
      return "caption";
    case ShownText::Kind::MenuItem:
      return "menu item";
    case ShownText::Kind::Action:
      return "action";
    case ShownText::Kind::ToolTip:
      return "tooltip";
    case ShownText::Kind::Placeholder:
      return "placeholder";
    case ShownText::Kind::Content:
      return "content";
    case ShownText::Kind::Header:
      return "header";
  }
  return "?";
}

}  // namespace

// Walks up the parents from the object, stopping at the window or at the top if the window is not
// an ancestor. For example, window "main", child "tools" and action "save" give "main › tools ›
// save".
QString pathOf(const QWidget& window, const QObject& object) {
  QStringList names;
  for (const QObject* at = &object; at != nullptr; at = at->parent()) {
    names.prepend(nameOf(*at));
    if (at == &window) {
      break;
    }
  }
  return names.join(QStringLiteral(" › "));
}

std::vector<ShownText> shownTexts(const QWidget& window) {
  // The window comes first, then every descendant widget in the order findChildren returns them.
  Walk walk(window);
  walk.widget(window);
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    walk.widget(*child);
  }
  return walk.texts;
}

bool holdsCjk(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // The blocks are CJK symbols and punctuation, the unified ideographs, and the halfwidth and
    // fullwidth forms. The test reads UTF-16 units one at a time, so characters outside the BMP
    // never match.
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

QChar accessKeyOf(const QString& text) {
  // "&&" is a literal ampersand and is skipped. The first single '&' gives the next character in
  // upper case, so "Save && &Quit" gives 'Q'. A trailing '&', or no mark at all, gives a null
  // QChar.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      continue;
    }
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

QString withoutAccessKeyMarks(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Drops each '&' that has a character after it and keeps that character, so "Save && &Quit"
    // becomes "Save & Quit". A trailing '&' stays.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
    }
    plain += text[i];
  }
  return plain;
}

QString describe(const ShownText& text) {
  QString shown = text.text;
  // Escaping newlines and tabs keeps each record on one line, such as main › ok [caption, hidden]:
  // "OK".
  shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return QStringLiteral("%1 [%2%3]: \"%4\"")
      .arg(text.where, QString::fromLatin1(nameOf(text.kind)), text.shown ? QString() : QStringLiteral(", hidden"),
           shown);
}

std::string asFailureLines(const QStringList& lines) {
  // Each line is prefixed with a newline and two spaces, the same layout isMessageBox uses.
  return ("\n  " + lines.join(QStringLiteral("\n  "))).toStdString();
}
