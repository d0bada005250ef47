// The texts a window puts before its user, gathered for the tests of the interface's language: its
// title, the captions of its labels, buttons, check and radio boxes, tooltips and placeholders, the
// items of its lists, tables, headers and drop-downs, and the items of its menu bar, menus, pop-up
// menus and toolbar. Each text comes with where it was found (the chain of objectNames from the
// window), so a failure names the control. The same walk serves every language test: one that
// looks for Chinese under English, one that measures whether texts fit, one that compares access
// keys, and one that compares the Chinese texts with those built without any translation.
#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

struct ShownText {
  enum class Kind {
    WindowTitle,
    Caption,   // a label's, button's, check box's or radio button's own text
    MenuItem,  // an item of a menu bar or a menu, or a menu's title
    Action,    // the text of an action that is a key of a window, shown in no menu of it
    ToolTip,
    Placeholder,
    Content,  // what an edit box, a list, a table or a drop-down holds
    Header,
  };
  Kind kind = Kind::Caption;
  QString where;  // "帐号窗口 › 按钮_确定", "MainWindow › 菜单_程序 › 菜单_退出"
  // What shares the access keys of this text: the window for its captions and menu bar, the menu
  // for its items; empty for texts that take no access key.
  QString keyScope;
  bool shown = true;    // false for a control hidden inside the window
  bool fromQt = false;  // one of Qt's own items of a line edit's pop-up menu (undo, cut, copy…)
  QString text;
};

// Every text of `window` and of the widgets and actions inside it, hidden ones included, in the
// order of the widget tree; empty texts are left out.
std::vector<ShownText> shownTexts(const QWidget& window);

// The objectNames from `window` down to `object` (a class name for an unnamed one), joined by " › ".
QString pathOf(const QWidget& window, const QObject& object);

// True when `text` holds a CJK character: CJK symbols and punctuation (U+3000–U+303F), unified
// ideographs (U+4E00–U+9FFF) or full-width forms (U+FF00–U+FFEF).
bool holdsCjk(const QString& text);

// The access key of a caption or menu item: the character after a single '&', upper-cased; a null
// QChar when there is none ("&&" is a plain '&').
QChar accessKeyOf(const QString& text);

// The text as drawn: every access-key mark removed, "&&" drawn as '&'.
QString withoutAccessKeyMarks(const QString& text);

// "where [kind]: text", for failure messages, with line breaks and tabs shown as \n and \t.
QString describe(const ShownText& text);

// `lines` for a failure message: each on a line of its own, indented.
std::string asFailureLines(const QStringList& lines);
