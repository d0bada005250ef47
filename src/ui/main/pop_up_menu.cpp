/*
 * A QMenu whose items are the main window's shared QActions: aboutToShow swaps in each command's
 * pop-up caption and enabled state, and aboutToHide puts back the saved captions and enables every
 * item again.
 */
#include "ui/main/pop_up_menu.h"

#include <QAction>

PopUpMenu::PopUpMenu(const QString& objectName, const MainCommands& commands, QWidget* parent)
    : QMenu(parent), commands_(commands) {
  setObjectName(objectName);
  connect(this, &QMenu::aboutToShow, this, &PopUpMenu::showItems);
  connect(this, &QMenu::aboutToHide, this, &PopUpMenu::restoreItems);
}

void PopUpMenu::addCommand(MainCommand which, bool needsSelection) {
  addAction(commands_[which]);
  items_.push_back({which, needsSelection});
}

void PopUpMenu::popUp(const QPoint& globalPos, bool selected) {
  selected_ = selected;
  // exec returns only after the menu has closed; selected_ is then reset so a menu shown some
  // other way greys nothing.
  exec(globalPos + QPoint(3, 3));
  selected_ = true;
}

void PopUpMenu::showItems() {
  ownCaptions_.clear();
  for (const Item& item : items_) {
    QAction* action = commands_[item.command];
    ownCaptions_.append(action->text());
    action->setText(commands_.popUpCaption(item.command));
    action->setEnabled(selected_ || !item.needsSelection);
  }
}

void PopUpMenu::restoreItems() {
  for (std::size_t i = 0; i < items_.size() && i < static_cast<std::size_t>(ownCaptions_.size()); ++i) {
    QAction* action = commands_[items_[i].command];
    action->setText(ownCaptions_[static_cast<qsizetype>(i)]);
    action->setEnabled(true);
  }
  ownCaptions_.clear();
}
