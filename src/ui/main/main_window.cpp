#include "ui/main/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

#include "platform/paths.h"
#include "store/account_store.h"
#include "store/data_folder.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/change_password_wizard.h"
#include "ui/dialogs/dialog_look.h"
#include "ui/dialogs/secret_clipboard.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/dialogs/window_frame.h"
#include "ui/main/layout_file.h"
#include "ui/main/main_toolbar.h"
#include "ui/main/splitter_bar.h"

namespace {

const QSize kDesignOuterSize(533, 399);
const QSize kMinimumOuterSize(525, 399);
const QRect kToolBarPlace(0, 0, 775, 28);
const QRect kGroupListPlace(8, 56, 88, 280);
const QRect kSplitterPlace(99, 56, 3, 280);
const QRect kAccountListPlace(109, 56, 408, 280);

struct CommandText {
  MainCommand command;
  const char* caption;
  const char* objectName;
};

// Every command with its caption, in the order of MainCommand.
const CommandText kCommands[] = {
    {MainCommand::ChangePassword, QT_TRANSLATE_NOOP("MainWindow", "修改密码"), "菜单_修改密码"},
    {MainCommand::ExportRecords, QT_TRANSLATE_NOOP("MainWindow", "导出…"), "菜单_导出"},
    {MainCommand::ImportRecords, QT_TRANSLATE_NOOP("MainWindow", "导入…"), "菜单_导入"},
    {MainCommand::Exit, QT_TRANSLATE_NOOP("MainWindow", "退出(&Q)"), "菜单_退出"},
    {MainCommand::AddGroup, QT_TRANSLATE_NOOP("MainWindow", "增加(&A)"), "菜单_增加分组"},
    {MainCommand::RenameGroup, QT_TRANSLATE_NOOP("MainWindow", "重命名"), "菜单_重命名分组"},
    {MainCommand::DeleteGroup, QT_TRANSLATE_NOOP("MainWindow", "删除(&D)"), "菜单_删除分组"},
    {MainCommand::ViewAccount, QT_TRANSLATE_NOOP("MainWindow", "查看(&R)"), "菜单_查看帐号"},
    {MainCommand::AddAccount, QT_TRANSLATE_NOOP("MainWindow", "添加(&A)"), "菜单_添加帐号"},
    {MainCommand::EditAccount, QT_TRANSLATE_NOOP("MainWindow", "编辑(&E)"), "菜单_编辑帐号"},
    {MainCommand::DeleteAccounts, QT_TRANSLATE_NOOP("MainWindow", "删除(&D)"), "菜单_删除帐号"},
    {MainCommand::MoveAccounts, QT_TRANSLATE_NOOP("MainWindow", "移动"), "菜单_移动帐号"},
    {MainCommand::About, QT_TRANSLATE_NOOP("MainWindow", "关于 Quorvel(&A)"), "菜单_关于"},
    {MainCommand::PopupAddGroup, QT_TRANSLATE_NOOP("MainWindow", "增加分组(&A)"), "右键菜单_分组_增加"},
    {MainCommand::PopupRenameGroup, QT_TRANSLATE_NOOP("MainWindow", "重命名分组"), "右键菜单_分组_重命名"},
    {MainCommand::PopupDeleteGroup, QT_TRANSLATE_NOOP("MainWindow", "删除分组(&D)"), "右键菜单_分组_删除"},
    {MainCommand::PopupViewAccount, QT_TRANSLATE_NOOP("MainWindow", "查看帐号(&R)"), "右键菜单_帐号_查看"},
    {MainCommand::PopupAddAccount, QT_TRANSLATE_NOOP("MainWindow", "添加帐号(&A)"), "右键菜单_帐号_添加"},
    {MainCommand::PopupEditAccount, QT_TRANSLATE_NOOP("MainWindow", "编辑帐号(&E)"), "右键菜单_帐号_编辑"},
    {MainCommand::PopupMoveAccounts, QT_TRANSLATE_NOOP("MainWindow", "移动帐号"), "右键菜单_帐号_移动"},
    {MainCommand::Lock, QT_TRANSLATE_NOOP("MainWindow", "锁定(&L)"), "菜单_锁定"},
    {MainCommand::FindAccount, QT_TRANSLATE_NOOP("MainWindow", "查找(&F)"), "菜单_查找帐号"},
    {MainCommand::CopyId, QT_TRANSLATE_NOOP("MainWindow", "复制帐号(&B)"), "菜单_复制帐号"},
    {MainCommand::CopyPassword, QT_TRANSLATE_NOOP("MainWindow", "复制密码(&C)"), "菜单_复制密码"},
    {MainCommand::PopupCopyId, QT_TRANSLATE_NOOP("MainWindow", "复制帐号(&B)"), "右键菜单_帐号_复制帐号"},
    {MainCommand::PopupCopyPassword, QT_TRANSLATE_NOOP("MainWindow", "复制密码(&C)"), "右键菜单_帐号_复制密码"},
};

// The keys of the commands that have one. The pop-up menu's items show theirs without taking them.
const struct {
  MainCommand command;
  QKeySequence keys;
  Qt::ShortcutContext context;
} kCommandKeys[] = {
    {MainCommand::FindAccount, QKeySequence(Qt::CTRL | Qt::Key_F), Qt::WindowShortcut},
    {MainCommand::CopyId, QKeySequence(Qt::CTRL | Qt::Key_B), Qt::WindowShortcut},
    {MainCommand::CopyPassword, QKeySequence(Qt::CTRL | Qt::Key_C), Qt::WindowShortcut},
    {MainCommand::PopupCopyId, QKeySequence(Qt::CTRL | Qt::Key_B), Qt::WidgetShortcut},
    {MainCommand::PopupCopyPassword, QKeySequence(Qt::CTRL | Qt::Key_C), Qt::WidgetShortcut},
};

// The space kept between the toolbar's free space and the last button or the client area's edge.
const int kFreeSpaceMargin = 8;

// Black text on white, and a selection that looks the same whether or not the list has the focus.
void paintListColours(QAbstractItemView& list) {
  QPalette palette = list.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  list.setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(store::DataFolder& folder, Prompter& prompter, Text layoutPath,
                       const PanelInstaller& installPanels)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder_(folder),
      prompter_(prompter),
      layoutPath_(std::move(layoutPath)) {
  exitProgram = [] { std::exit(0); };
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Quorvel 1.1"));
  setFont(programFont(9));

  buildMenus();
  buildControls();

  // The minimum outer size holds from here on, for the sizes set below as for the user's dragging.
  sizeKeeper_ = new OuterSizeKeeper(*this, OuterSizeKeeper::Mode::Minimum, kMinimumOuterSize);
  resizeOuter(kDesignOuterSize.width(), kDesignOuterSize.height());
  const QPoint centred = centredOnPrimaryScreen(kDesignOuterSize);
  moveOuter(centred.x(), centred.y());
  rememberNormalGeometry();

  clipboard_ =
      new SecretClipboard(std::chrono::seconds(readOption(layoutPath_, kClipboardSecondsKey, kDefaultClipboardSeconds,
                                                          0, kMaximumClipboardSeconds)),
                          this);
  connect(clipboard_, &SecretClipboard::copied, this, &MainWindow::showClipboardNotice);
  connect(clipboard_, &SecretClipboard::gone, this, &MainWindow::showClipboardNotice);

  restoreLayout();
  placeClipboardNotice();
  if (installPanels) {
    installPanels(*this);
  }
  accountList_->setFocus();

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

MainWindow::~MainWindow() = default;

PasswordVault& MainWindow::vault() const {
  return folder_.vault();
}

AccountStore& MainWindow::store() const {
  return folder_.store();
}

QAction* MainWindow::command(MainCommand which) const {
  return commands_.value(static_cast<int>(which));
}

void MainWindow::buildMenus() {
  for (const CommandText& text : kCommands) {
    auto* action = new QAction(tr(text.caption), this);
    action->setObjectName(QString::fromUtf8(text.objectName));
    commands_.append(action);
  }
  QMenu* program = menuBar()->addMenu(tr("程序(&P)"));
  program->setObjectName(QStringLiteral("菜单_程序"));
  program->addAction(command(MainCommand::ChangePassword));
  program->addAction(command(MainCommand::Lock));
  program->addSeparator();
  program->addAction(command(MainCommand::ExportRecords));
  program->addAction(command(MainCommand::ImportRecords));
  program->addSeparator();
  program->addAction(command(MainCommand::Exit));

  QMenu* groups = menuBar()->addMenu(tr("分组(&G)"));
  groups->setObjectName(QStringLiteral("菜单_分组"));
  groups->addAction(command(MainCommand::AddGroup));
  groups->addAction(command(MainCommand::RenameGroup));
  groups->addAction(command(MainCommand::DeleteGroup));

  QMenu* accounts = menuBar()->addMenu(tr("帐号(&I)"));
  accounts->setObjectName(QStringLiteral("菜单_帐号"));
  accounts->addAction(command(MainCommand::ViewAccount));
  accounts->addSeparator();
  accounts->addAction(command(MainCommand::AddAccount));
  accounts->addAction(command(MainCommand::EditAccount));
  accounts->addAction(command(MainCommand::DeleteAccounts));
  accounts->addSeparator();
  accounts->addAction(command(MainCommand::MoveAccounts));
  accounts->addSeparator();
  accounts->addAction(command(MainCommand::CopyId));
  accounts->addAction(command(MainCommand::CopyPassword));
  accounts->addSeparator();
  accounts->addAction(command(MainCommand::FindAccount));

  QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
  help->setObjectName(QStringLiteral("菜单_帮助"));
  help->addAction(command(MainCommand::About));

  groupMenu_ = new QMenu(this);
  groupMenu_->setObjectName(QStringLiteral("右键菜单_分组"));
  groupMenu_->addAction(command(MainCommand::PopupAddGroup));
  groupMenu_->addAction(command(MainCommand::PopupRenameGroup));
  groupMenu_->addAction(command(MainCommand::PopupDeleteGroup));

  accountMenu_ = new QMenu(this);
  accountMenu_->setObjectName(QStringLiteral("右键菜单_帐号"));
  accountMenu_->addAction(command(MainCommand::PopupViewAccount));
  accountMenu_->addSeparator();
  accountMenu_->addAction(command(MainCommand::PopupAddAccount));
  accountMenu_->addAction(command(MainCommand::PopupEditAccount));
  accountMenu_->addSeparator();
  accountMenu_->addAction(command(MainCommand::PopupMoveAccounts));
  accountMenu_->addSeparator();
  accountMenu_->addAction(command(MainCommand::PopupCopyId));
  accountMenu_->addAction(command(MainCommand::PopupCopyPassword));

  for (const auto& key : kCommandKeys) {
    command(key.command)->setShortcut(key.keys);
    command(key.command)->setShortcutContext(key.context);
  }

  // What the lock does is the lock controller's (lock_controller.h); the key is the window's.
  command(MainCommand::Lock)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

  connect(command(MainCommand::ChangePassword), &QAction::triggered, this, &MainWindow::openChangePasswordWizard);
  // The program ends at once, without closing the window: the copy goes from the clipboard first.
  connect(command(MainCommand::Exit), &QAction::triggered, this, [this] {
    clipboard_->clearCopy();
    exitProgram();
  });
  connect(command(MainCommand::About), &QAction::triggered, this, &MainWindow::openAboutWindow);
}

void MainWindow::buildControls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("客户区"));
  setCentralWidget(client_);
  client_->installEventFilter(this);

  toolBar_ = new MainToolBar(client_);
  toolBar_->setGeometry(kToolBarPlace);
  connect(toolBar_, &MainToolBar::clicked, this, &MainWindow::toolbarClicked);

  groupList_ = new QListWidget(client_);
  groupList_->setObjectName(QStringLiteral("超级列表框_分组"));
  groupList_->setGeometry(kGroupListPlace);
  groupList_->setViewMode(QListView::ListMode);
  groupList_->setFlow(QListView::TopToBottom);
  groupList_->setWrapping(true);
  groupList_->setResizeMode(QListView::Adjust);
  groupList_->setUniformItemSizes(true);
  groupList_->setSelectionMode(QAbstractItemView::SingleSelection);
  groupList_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  groupList_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  paintListColours(*groupList_);
  groupList_->installEventFilter(this);

  splitter_ = new SplitterBar(client_);
  splitter_->setObjectName(QStringLiteral("分隔条1"));
  splitter_->setGeometry(kSplitterPlace);
  connect(splitter_, &SplitterBar::dragged, this, &MainWindow::moveSplitter);

  accountList_ = new QTableWidget(0, 3, client_);
  accountList_->setObjectName(QStringLiteral("超级列表框_帐号"));
  accountList_->setGeometry(kAccountListPlace);
  accountList_->setHorizontalHeaderLabels({QStringLiteral("#"), tr("名称"), tr("帐号")});
  accountList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  accountList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  accountList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  accountList_->setShowGrid(true);
  accountList_->setSortingEnabled(false);
  accountList_->setWordWrap(false);
  accountList_->setCornerButtonEnabled(false);
  accountList_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  accountList_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  accountList_->verticalHeader()->hide();
  accountList_->verticalHeader()->setDefaultSectionSize(accountList_->fontMetrics().height() + 5);
  QHeaderView* header = accountList_->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(false);
  header->setStretchLastSection(false);
  header->resizeSection(0, 33);
  header->resizeSection(1, 147);
  header->resizeSection(2, 196);
  paintListColours(*accountList_);

  setGroupColumnWidth(groupListClientWidth());

  clipboardNotice_ = new QLabel(client_);
  clipboardNotice_->setObjectName(QStringLiteral("标签_剪贴板"));
  clipboardNotice_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  clipboardNotice_->hide();
  noticeTicker_ = new QTimer(this);
  noticeTicker_->setInterval(1000);
  connect(noticeTicker_, &QTimer::timeout, this, &MainWindow::showClipboardNotice);
}

QRect MainWindow::toolbarFreeSpace() const {
  int left = toolBar_->x();
  for (QAction* action : toolBar_->actions()) {
    if (const QWidget* button = toolBar_->widgetForAction(action); button != nullptr && button->isVisibleTo(toolBar_)) {
      left = std::max(left, toolBar_->x() + button->geometry().right() + 1);
    }
  }
  left += kFreeSpaceMargin;
  const int right = client_->width() - kFreeSpaceMargin;
  return QRect(left, toolBar_->y(), std::max(0, right - left), toolBar_->height());
}

void MainWindow::showClipboardNotice() {
  const QString notice = clipboard_->notice();
  placeClipboardNotice();
  clipboardNotice_->setText(notice);
  clipboardNotice_->setToolTip(notice);
  clipboardNotice_->setVisible(!notice.isEmpty());
  if (notice.isEmpty() || clipboard_->remaining().count() == 0) {
    noticeTicker_->stop();
  } else if (!noticeTicker_->isActive()) {
    noticeTicker_->start();
  }
}

void MainWindow::placeClipboardNotice() {
  // The bottom line of the free space, under the search field when that is open.
  const QRect free = toolbarFreeSpace();
  const int height = clipboardNotice_->fontMetrics().height() + 2;
  clipboardNotice_->setGeometry(free.x(), free.bottom() + 1 - height - 2, free.width(), height);
  clipboardNotice_->raise();
}

void MainWindow::popUpGroupMenu(const QPoint& pos) {
  groupMenu_->exec(pos + QPoint(3, 3));
}

void MainWindow::popUpAccountMenu(const QPoint& pos) {
  accountMenu_->exec(pos + QPoint(3, 3));
}

void MainWindow::openChangePasswordWizard() {
  ChangePasswordWizard wizard(vault(), store(), prompter_);
  wizard.exec();
}

void MainWindow::openAboutWindow() {
  // The store's folder is the one in use: --data, the user's folder of an installed copy or the
  // folder beside a portable one.
  const Text folder = platform::withoutTrailingSlash(store().dataDirectory());
  AboutWindow about(fileNameToQString(folder));
  about.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  saveLayout();
  QMainWindow::closeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  rememberNormalGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  rememberNormalGeometry();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    dockToolBar();
    fitToClientArea();
    placeClipboardNotice();
    emit clientAreaResized();
  }
  // The names' column follows the list's width however the list came by it, so that no name is cut
  // off while the list has room for it.
  if (watched == groupList_ && event->type() == QEvent::Resize) {
    setGroupColumnWidth(groupListClientWidth());
  }
  return QMainWindow::eventFilter(watched, event);
}
