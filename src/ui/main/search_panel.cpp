#include "ui/main/search_panel.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include "store/account_store.h"
#include "ui/dialogs/command_failure.h"
#include "ui/dialogs/text_conversion.h"
#include "ui/main/search_host.h"
#include "ui/main/shown_rows.h"

namespace {

// The field spans the free space up to this width; the list is as wide, but never narrower than
// kListWidth (covering part of the toolbar when the window is narrow).
const int kFieldWidth = 320;
const int kFieldHeight = 20;
const int kFieldTop = 4;
const int kListWidth = 240;
const int kVisibleRows = 12;
const int kMargin = 8;
// More matches than this are not listed: a list of thousands helps nobody, and filling it would
// make every keystroke slow.
const int kListedMatches = 500;

// The search field: Esc is its own while it has the focus, and the keys that move through the
// matches or choose one, and the loss of the focus, go to the panel. Overriding rather than filtering
// its events keeps the panel out of the field's end, which comes with the window's.
class SearchField : public QLineEdit {
 public:
  SearchField(QWidget* parent, std::function<bool(int key)> keyPressed,
              std::function<void(Qt::FocusReason reason)> focusLost)
      : QLineEdit(parent), keyPressed_(std::move(keyPressed)), focusLost_(std::move(focusLost)) {}

 protected:
  bool event(QEvent* event) override {
    // Accepted here, Esc never reaches the window's shortcut, which would close the window.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && keyPressed_(event->key())) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    focusLost_(event->reason());
  }

 private:
  std::function<bool(int key)> keyPressed_;
  std::function<void(Qt::FocusReason reason)> focusLost_;
};

// The file a failed read names (its outcome notes "read <path>"), as the file system spells it.
QString fileOf(const Outcome& read) {
  std::string_view path = read.what;
  if (path.starts_with("read ")) {
    path.remove_prefix(5);
  }
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QListWidgetItem* noteItem(const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::NoItemFlags);
  return item;
}

}  // namespace

SearchPanel::SearchPanel(SearchHost& window, ShownRows& rows)
    : QObject(window.clientArea()->window()), window_(window), rows_(rows), search_(window.store()) {
  setObjectName(QStringLiteral("查找面板"));
  QWidget* client = window.clientArea();

  field_ = new SearchField(
      client, [this](int key) { return handleFieldKey(key); },
      [this](Qt::FocusReason reason) { fieldLostFocus(reason); });
  field_->setObjectName(QStringLiteral("编辑框_查找"));
  field_->setPlaceholderText(tr("查找名称、帐号、邮箱、补充信息"));
  field_->setToolTip(tr("在所有分组中查找帐号：回车选中，Esc 关闭"));
  field_->hide();

  matches_ = new QListWidget(client);
  matches_->setObjectName(QStringLiteral("列表框_查找结果"));
  // The field keeps the keyboard focus while the list is clicked, so typing goes on.
  matches_->setFocusPolicy(Qt::NoFocus);
  matches_->setSelectionMode(QAbstractItemView::SingleSelection);
  matches_->setUniformItemSizes(true);
  matches_->setFrameStyle(QFrame::Box | QFrame::Plain);
  matches_->hide();

  connect(field_, &QLineEdit::textChanged, this, &SearchPanel::filter);
  connect(matches_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { choose(matches_->row(item)); });
  connect(window.command(MainCommand::FindAccount), &QAction::triggered, this, &SearchPanel::open);
  // Whatever command changed the data, and however it was started, the event loop goes idle after it.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &SearchPanel::filterWhenStale);
  }
}

SearchPanel::~SearchPanel() = default;

bool SearchPanel::isOpen() const {
  return field_->isVisible();
}

void SearchPanel::open() {
  field_->show();
  field_->raise();
  place();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
  filter();
}

void SearchPanel::close() {
  field_->clear();
  hide();
  window_.accountList()->setFocus(Qt::OtherFocusReason);
}

void SearchPanel::forget() {
  field_->clear();
  hide();
  search_.clear();
}

void SearchPanel::hide() {
  matches_->hide();
  matches_->clear();
  places_.clear();
  field_->hide();
}

void SearchPanel::choose(int row) {
  if (filteredAt_ != AccountStore::writeCount()) {
    // The rows may name accounts that have moved or gone: the user sees them as they are first.
    filter();
    return;
  }
  if (row < 0 || row >= static_cast<int>(places_.size())) {
    return;
  }
  const Place chosen = places_[static_cast<std::size_t>(row)];
  hide();
  rows_.setCurrentGroupRow(chosen.group - 1);
  rows_.showAccountRow(chosen.account - 1);
}

void SearchPanel::filter() {
  matches_->clear();
  places_.clear();
  const QString typed = field_->text();
  if (typed.isEmpty() || !field_->isVisible()) {
    matches_->hide();
    filteredAt_ = AccountStore::writeCount();
    return;
  }
  std::vector<store::SearchHit> hits;
  const Outcome found = search_.find(toText(typed), hits);
  filteredAt_ = AccountStore::writeCount();
  const std::size_t listed = std::min<std::size_t>(hits.size(), kListedMatches);
  for (std::size_t i = 0; i < listed; ++i) {
    const store::SearchHit& hit = hits[i];
    matches_->addItem(QStringLiteral("%1 / %2 / %3")
                          .arg(toQString(Text(hit.groupName)), toQString(Text(hit.name)), toQString(Text(hit.id))));
    places_.push_back({hit.group, hit.account});
  }
  if (!found) {
    matches_->addItem(noteItem(tr("无法读取文件 %1：%2").arg(fileOf(found), systemErrorText(found.error))));
  } else if (hits.empty()) {
    matches_->addItem(noteItem(tr("没有找到匹配的帐号")));
  } else if (hits.size() > listed) {
    matches_->addItem(noteItem(tr("共找到 %1 个帐号，只列出前 %2 个").arg(hits.size()).arg(listed)));
  }
  matches_->setCurrentRow(places_.empty() ? -1 : 0);
  place();
  matches_->show();
  matches_->raise();
}

void SearchPanel::filterWhenStale() {
  if (matches_->isVisible() && filteredAt_ != AccountStore::writeCount()) {
    const int current = matches_->currentRow();
    filter();
    if (current >= 0 && current < static_cast<int>(places_.size())) {
      matches_->setCurrentRow(current);
    }
  }
}

void SearchPanel::place() {
  const QRect free = window_.toolbarFreeSpace();
  const int fieldWidth = std::min(kFieldWidth, free.width());
  field_->setGeometry(free.right() + 1 - fieldWidth, free.y() + kFieldTop, fieldWidth, kFieldHeight);

  const int clientWidth = window_.clientArea()->width();
  const int listWidth = std::max(0, std::min(std::max(kListWidth, fieldWidth), clientWidth - 2 * kMargin));
  const int rows = std::clamp(matches_->count(), 1, kVisibleRows);
  const int rowHeight = std::max(matches_->sizeHintForRow(0), matches_->fontMetrics().height() + 2);
  const int listHeight = rows * rowHeight + 2 * matches_->frameWidth();
  const int left = std::max(kMargin, free.right() + 1 - listWidth);
  matches_->setGeometry(left, field_->geometry().bottom() + 2, listWidth, listHeight);
}

bool SearchPanel::handleFieldKey(int key) {
  const int last = static_cast<int>(places_.size()) - 1;
  const int current = matches_->currentRow();
  switch (key) {
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      choose(current >= 0 ? current : 0);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
      if (last < 0) {
        return true;
      }
      const int step = key == Qt::Key_Down       ? 1
                       : key == Qt::Key_Up       ? -1
                       : key == Qt::Key_PageDown ? kVisibleRows
                                                 : -kVisibleRows;
      matches_->setCurrentRow(std::clamp(current + step, 0, last));
      return true;
    }
    default:
      return false;
  }
}

void SearchPanel::fieldLostFocus(Qt::FocusReason reason) {
  // The field's own pop-up menu leaves the panel open; the focus going anywhere else closes it.
  if (reason != Qt::PopupFocusReason && field_->isVisible()) {
    hide();
  }
}
