/*
 * Builds the main window's frame: the menus and pop-up menus over the shared commands, the
 * toolbar, the two lists with the splitter between them, and the clipboard notice. It then sizes
 * and centres the window, restores the layout and lets the PanelInstaller add the panels. An event
 * filter on the client area re-docks the toolbar, refits the controls, places the notice and emits
 * clientAreaResized on every resize; a second filter, on the group list, keeps its column width
 * matched to the list. SecretClipboard's signals and a one-second timer keep the notice's text
 * current while a copy waits.
 */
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
#include "ui/main/pop_up_menu.h"
#include "ui/main/splitter_bar.h"

namespace {

// Design places in client coordinates: the group list ends at x 96 (8 + 88), the splitter takes 99
// to 101, and the account list starts at 109.
const QSize kDesignOuterSize(533, 399);
const QSize kMinimumOuterSize(525, 399);
const QRect kToolBarPlace(0, 0, 775, 28);
const QRect kGroupListPlace(8, 56, 88, 280);
const QRect kSplitterPlace(99, 56, 3, 280);
const QRect kAccountListPlace(109, 56, 408, 280);

// The space kept between the toolbar's free space and the last button or the client area's edge.
const int kFreeSpaceMargin = 8;

// Black text on white, and a selection that looks the same whether or not the list has the focus.
void paintListColours(QAbstractItemView& list) {
  QPalette palette = list.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  // Only the inactive group's selection roles change, taking the active colours; every other
  // inactive colour stays the style's.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  list.setPalette(palette);
}

}  // namespace

// Qt::CustomizeWindowHint drops the default title-bar buttons, so the window gets only the listed
// ones: a title, the system menu, minimise and close, and no maximise button.
MainWindow::MainWindow(store::DataFolder& folder, Prompter& prompter, Text layoutPath,
                       const PanelInstaller& installPanels)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder_(folder),
      prompter_(prompter),
      layoutPath_(std::move(layoutPath)),
      commands_(*this) {
  // A replaceable member: both 退出(&Q) and endProgram run whatever is assigned here.
  exitProgram = [] { std::exit(0); };
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Quorvel 1.1"));
  setFont(programFont(9));

  buildMenus();
  // After this call every widget the later steps touch exists, the notice and the client area
  // among them.
  buildControls();

  // The minimum outer size holds from here on, for the sizes set below as for the user's dragging.
  sizeKeeper_ = new OuterSizeKeeper(*this, OuterSizeKeeper::Mode::Minimum, kMinimumOuterSize);
  // Sizing and centring at the design size, then recording this as the last normal placement,
  // gives the window a normal rectangle even if the user never moves it.
  resizeOuter(kDesignOuterSize.width(), kDesignOuterSize.height());
  const QPoint centred = centredOnPrimaryScreen(kDesignOuterSize);
  moveOuter(centred.x(), centred.y());
  rememberNormalGeometry();

  // The clearing delay comes from the layout file, read with a default and the bounds 0 and
  // kMaximumClipboardSeconds.
  clipboard_ =
      new SecretClipboard(std::chrono::seconds(readOption(layoutPath_, kClipboardSecondsKey, kDefaultClipboardSeconds,
                                                          0, kMaximumClipboardSeconds)),
                          this);
  connect(clipboard_, &SecretClipboard::copied, this, &MainWindow::showClipboardNotice);
  // When the copy is gone the notice is empty, so showClipboardNotice hides it and stops the
  // ticker.
  connect(clipboard_, &SecretClipboard::gone, this, &MainWindow::showClipboardNotice);

  // The panels are built only after the layout is restored, and the notice is placed once the
  // restored width has settled the toolbar's free space.
  restoreLayout();
  placeClipboardNotice();
  // With the default, empty installer no panel is built, and the group and account commands stay
  // unconnected.
  if (installPanels) {
    installPanels(*this);
  }
  accountList_->setFocus();

  // Esc closes the window through closeEvent, which saves the layout; 退出(&Q) instead ends the
  // process without saving it.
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

void MainWindow::buildMenus() {
  QMenu* program = menuBar()->addMenu(tr("程序(&P)"));
  program->setObjectName(QStringLiteral("菜单_程序"));
  program->addAction(command(MainCommand::ChangePassword));
  program->addAction(command(MainCommand::Lock));
  program->addSeparator();
  program->addAction(command(MainCommand::SealFolder));
  program->addAction(command(MainCommand::UnsealFolder));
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

  // The pop-up menus hold the same commands; the items that act on a selected row are greyed while
  // none is selected.
  groupMenu_ = new PopUpMenu(QStringLiteral("右键菜单_分组"), commands_, this);
  groupMenu_->addCommand(MainCommand::AddGroup, false);
  groupMenu_->addCommand(MainCommand::RenameGroup, true);
  groupMenu_->addCommand(MainCommand::DeleteGroup, true);

  accountMenu_ = new PopUpMenu(QStringLiteral("右键菜单_帐号"), commands_, this);
  accountMenu_->addCommand(MainCommand::ViewAccount, true);
  accountMenu_->addSeparator();
  accountMenu_->addCommand(MainCommand::AddAccount, false);
  accountMenu_->addCommand(MainCommand::EditAccount, true);
  accountMenu_->addCommand(MainCommand::DeleteAccounts, true);
  accountMenu_->addSeparator();
  accountMenu_->addCommand(MainCommand::OpenMoveDialog, true);
  accountMenu_->addSeparator();
  accountMenu_->addCommand(MainCommand::CopyId, true);
  accountMenu_->addCommand(MainCommand::CopyPassword, true);

  connect(command(MainCommand::ChangePassword), &QAction::triggered, this, &MainWindow::openChangePasswordWizard);
  // The program ends at once, without closing the window: the copy goes from the clipboard first.
  connect(command(MainCommand::Exit), &QAction::triggered, this, [this] {
    // When exitProgram is std::exit(0) it does not return, so the copy must be cleared before it;
    // no closeEvent runs, and the layout is not saved.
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

  toolBar_ = new MainToolBar(commands_, client_);
  toolBar_->setGeometry(kToolBarPlace);

  groupList_ = new QListWidget(client_);
  groupList_->setObjectName(QStringLiteral("超级列表框_分组"));
  groupList_->setGeometry(kGroupListPlace);
  groupList_->setViewMode(QListView::ListMode);
  groupList_->setFlow(QListView::TopToBottom);
  // Top-to-bottom flow with wrapping fills a column downward and then opens another, and with
  // uniform item sizes every column shares one width.
  groupList_->setWrapping(true);
  groupList_->setResizeMode(QListView::Adjust);
  groupList_->setUniformItemSizes(true);
  groupList_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Renaming starts either by clicking an already selected item or by pressing the platform's edit
  // key.
  groupList_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  groupList_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  paintListColours(*groupList_);
  // The group list's resizes reach eventFilter, which resets its column width.
  groupList_->installEventFilter(this);

  splitter_ = new SplitterBar(client_);
  splitter_->setObjectName(QStringLiteral("分隔条1"));
  splitter_->setGeometry(kSplitterPlace);
  connect(splitter_, &SplitterBar::dragged, this, &MainWindow::moveSplitter);

  // Three columns, #, 名称 and 帐号; their widths, 33 + 147 + 196 = 376, fit inside the 408-pixel-wide
  // list, and the last column is not stretched.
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
  // Each row is the font's height plus 5 pixels, for example 17 for a 12-pixel font.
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

  // Sets the first column width; eventFilter keeps it up to date after each resize of the list.
  setGroupColumnWidth(groupListClientWidth());

  clipboardNotice_ = new QLabel(client_);
  clipboardNotice_->setObjectName(QStringLiteral("标签_剪贴板"));
  clipboardNotice_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  clipboardNotice_->hide();
  noticeTicker_ = new QTimer(this);
  noticeTicker_->setInterval(1000);
  connect(noticeTicker_, &QTimer::timeout, this, &MainWindow::showClipboardNotice);
}

// Example: with the toolbar at x 0 and the last visible button's right edge at 199, left becomes
// 200 + 8 = 208. In a 517-pixel-wide client area right is 509, so the width is 301. The width is 0
// whenever the buttons reach past right.
QRect MainWindow::toolbarFreeSpace() const {
  int left = toolBar_->x();
  for (QAction* action : toolBar_->actions()) {
    // isVisibleTo asks whether the button would show along with the toolbar, so this works before
    // the window is shown, and hidden buttons add nothing.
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
  // The ticker runs only while a notice shows and time remains. It is started only when idle,
  // because restarting it would push the next tick back.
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
  // The notice ends 2 pixels above the free space's bottom. With the toolbar at y 0 and 28 pixels
  // high and a 12-pixel font, height is 14 and y is 28 − 14 − 2 = 12. raise() puts the notice
  // above the client area's other children.
  clipboardNotice_->setGeometry(free.x(), free.bottom() + 1 - height - 2, free.width(), height);
  clipboardNotice_->raise();
}

void MainWindow::openChangePasswordWizard() {
  ChangePasswordWizard wizard(folder_, prompter_);
  wizard.exec();
}

void MainWindow::openAboutWindow() {
  // The store's folder is the one in use: --data, the user's folder of an installed copy or the
  // folder beside a portable one.
  const Text folder = platform::withoutTrailingSlash(store().dataDirectory());
  // The About window gets the folder without its trailing slash, converted to a QString, and
  // whether the data folder is sealed.
  AboutWindow about(fileNameToQString(folder), folder_.isSealed());
  about.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  saveLayout();
  QMainWindow::closeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Each move and resize calls rememberNormalGeometry, so the last normal placement stays current.
  rememberNormalGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  rememberNormalGeometry();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    // The notice's place and the search field's place, which clientAreaResized reaches, depend on
    // the toolbar's free space, so the toolbar is docked before either of them.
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
