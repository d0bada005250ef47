#include "ui/dialogs/about_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

const QSize kOuterSize(286, 180);

}  // namespace

AboutWindow::AboutWindow(const QString& dataFolder, bool sealed) : FixedSizeDialog(kOuterSize) {
  setObjectName(QStringLiteral("关于窗口"));
  setWindowTitle(tr("关于 Quorvel"));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("编辑框1"));
  text_->setGeometry(8, 8, 272, 135);
  text_->setFrameStyle(QFrame::NoFrame);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setTabChangesFocus(true);
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  text_->setPalette(palette);
  text_->document()->setDocumentMargin(0);
  text_->setPlainText(fixedText());

  // The fixed text ends in two empty lines; the folder is printed over the last of them, so that it
  // fits inside the window whatever the height of the window manager's title bar.
  dataFolder_ = new QLabel(this);
  dataFolder_->setObjectName(QStringLiteral("标签_数据文件夹"));
  dataFolder_->setGeometry(8, 127, 272, 16);
  dataFolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The folder's form goes over the line before, the fixed text's other empty one.
  sealed_ = new QLabel(this);
  sealed_->setObjectName(QStringLiteral("标签_封存"));
  sealed_->setGeometry(8, 111, 272, 16);
  sealed_->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (!dataFolder.isEmpty()) {
    const QString line = tr("数据文件夹：") + dataFolder;
    dataFolder_->setText(QFontMetrics(dataFolder_->font()).elidedText(line, Qt::ElideMiddle, 272));
    dataFolder_->setToolTip(dataFolder);
    sealed_->setText(sealed ? tr("数据文件夹已封存") : tr("数据文件夹没有封存"));
  }
}

QString AboutWindow::fixedText() {
  return QStringList{
      tr("软件名：Quorvel"),
      tr("版本：1.1"),
      tr("编译日期：2010.8.14"),
      tr("作者：Hevlin"),
      tr("许可证：MIT（见随程序附带的 LICENSE）"),
      tr("帮助：quorvel --help，man quorvel"),
      QString(),
      QString(),
  }
      .join(QLatin1Char('\n'));
}

void AboutWindow::showEvent(QShowEvent* event) {
  text_->setPlainText(fixedText());
  text_->setFocus();
  FixedSizeDialog::showEvent(event);
}
