#include "ui/main/main_toolbar.h"

#include <QPainter>
#include <QProxyStyle>

#include "ui/main/toolbar_icons.h"

namespace {

// Every button with its command and texts, in the order of ToolbarButton.
struct ButtonText {
  ToolbarButton button;
  MainCommand command;
  const char* caption;
  const char* tooltip;
  const char* objectName;
};

const ButtonText kButtons[] = {
    {ToolbarButton::View, MainCommand::ViewAccount, QT_TRANSLATE_NOOP("MainToolBar", "查看"),
     QT_TRANSLATE_NOOP("MainToolBar", "查看选定账号的信息"), "工具条1_查看"},
    {ToolbarButton::Add, MainCommand::AddAccount, QT_TRANSLATE_NOOP("MainToolBar", "添加"),
     QT_TRANSLATE_NOOP("MainToolBar", "添加一个账号"), "工具条1_添加"},
    {ToolbarButton::Edit, MainCommand::EditAccount, QT_TRANSLATE_NOOP("MainToolBar", "编辑"),
     QT_TRANSLATE_NOOP("MainToolBar", "编辑选定账号的信息"), "工具条1_编辑"},
    {ToolbarButton::Delete, MainCommand::DeleteAccounts, QT_TRANSLATE_NOOP("MainToolBar", "删除"),
     QT_TRANSLATE_NOOP("MainToolBar", "删除选中的账号"), "工具条1_删除"},
    {ToolbarButton::Move, MainCommand::OpenMoveDialog, QT_TRANSLATE_NOOP("MainToolBar", "移动"),
     QT_TRANSLATE_NOOP("MainToolBar", "移动选中的帐号到其它分组"), "工具条1_移动"},
};

const int kIndent = 8;
const int kDividerHeight = 2;

// Buttons as tight as a captioned 24 × 24 image allows, so that the toolbar leaves the lists their
// place below it whatever the style would pad.
class TightToolbarStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_ToolBarItemMargin) {
      return 0;
    }
    if (metric == PM_ToolBarFrameWidth) {
      return 1;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    if (type == CT_ToolButton) {
      return QSize(contents.width() + 6, contents.height() + 2);
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
  }
};

}  // namespace

MainToolBar::MainToolBar(const MainCommands& commands, QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("工具条1"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(24, 24));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setContentsMargins(kIndent, kDividerHeight, 0, 0);
  for (const ButtonText& b : kButtons) {
    // A separator stands before 添加 and before 移动.
    if (b.button == ToolbarButton::Add || b.button == ToolbarButton::Move) {
      addSeparator();
    }
    // The image and the short caption are the toolbar's; menus show neither.
    QAction* action = commands[b.command];
    action->setIcon(toolbarIcon(b.button));
    action->setIconVisibleInMenu(false);
    action->setIconText(tr(b.caption));
    action->setToolTip(tr(b.tooltip));
    addAction(action);
    widgetForAction(action)->setObjectName(QString::fromUtf8(b.objectName));
    buttons_.append(action);
  }
  auto* style = new TightToolbarStyle;
  style->setParent(this);
  setStyle(style);
  for (QAction* action : actions()) {
    if (QWidget* button = widgetForAction(action)) {
      button->setStyle(style);
    }
  }
}

QAction* MainToolBar::button(ToolbarButton button) const {
  return buttons_.value(static_cast<int>(button));
}

void MainToolBar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  // The divider: a dark line over a light one across the top edge.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 1, width() - 1, 1);
}
