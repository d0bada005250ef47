// The About window: its frame, its one borderless edit box with the fixed text, the text coming back
// at every showing, and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "qt/widget_driver.h"
#include "ui/dialogs/about_window.h"
#include "ui/dialogs/window_frame.h"

namespace {

class AboutWindowTest : public ::testing::Test {
 protected:
  // Every test calls this first, so the driver's application exists before an AboutWindow is
  // built.
  AboutWindowTest() { widget_driver::application(); }

  // Finds the edit box by its object name. It throws instead of using ASSERT because gtest's
  // ASSERT macros only work in functions that return void, and this one returns a reference.
  static QPlainTextEdit& textBox(AboutWindow& about) {
    auto* box = about.findChild<QPlainTextEdit*>(QStringLiteral("编辑框1"));
    if (box == nullptr) {
      throw std::runtime_error("no 编辑框1");
    }
    return *box;
  }
};

TEST_F(AboutWindowTest, ShowsTheFixedTextInABorderlessEditBox) {
  AboutWindow about;
  ASSERT_TRUE(widget_driver::showActive(about));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Quorvel"));
  EXPECT_EQ(about.parentWidget(), nullptr);
  // Both hints are masked at once, so the test fails if either the minimize or the maximize button
  // is offered.
  EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(about.frameGeometry().size(), QSize(286, 180));
  // The same minimum and maximum size means the window cannot be resized.
  EXPECT_EQ(about.minimumSize(), about.maximumSize());

  QPlainTextEdit& box = textBox(about);
  EXPECT_EQ(box.geometry(), QRect(8, 8, 272, 135));
  EXPECT_EQ(box.frameShape(), QFrame::NoFrame);
  // The box takes typing; the next test depends on that to change the text.
  EXPECT_FALSE(box.isReadOnly());
  EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // The box's base colour matches the button colour, so the frameless box blends into the window.
  EXPECT_EQ(box.palette().color(QPalette::Base), box.palette().color(QPalette::Button));
  EXPECT_EQ(QApplication::focusWidget(), &box);

  // Splitting on '\n' gives eight pieces: six lines of text, then two more. Only piece 6 is
  // checked here, and it must be empty.
  const QStringList lines = box.toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("软件名：Quorvel"));
  EXPECT_EQ(lines[1], QStringLiteral("版本：1.1"));
  EXPECT_EQ(lines[2], QStringLiteral("编译日期：2010.8.14"));
  EXPECT_EQ(lines[3], QStringLiteral("作者：Hevlin"));
  // Nothing invented that reads as a real address: what is true of the program.
  EXPECT_EQ(lines[4], QStringLiteral("许可证：MIT（见随程序附带的 LICENSE）"));
  EXPECT_EQ(lines[5], QStringLiteral("帮助：quorvel --help，man quorvel"));
  EXPECT_FALSE(box.toPlainText().contains(QStringLiteral("example.com")));
  EXPECT_EQ(lines[6], QString());
}

TEST_F(AboutWindowTest, TypedTextIsGoneAtTheNextShowingAndEscCloses) {
  AboutWindow about;
  ASSERT_TRUE(widget_driver::showActive(about));
  widget_driver::typeText(about, QStringLiteral("涂改"));
  // This proves the typing reached the box, so the equality after the second showing is a real
  // reset and not text that never changed.
  EXPECT_NE(textBox(about).toPlainText(), AboutWindow::fixedText());
  widget_driver::pressKey(about, Qt::Key_Escape);
  EXPECT_FALSE(about.isVisible());

  // The same object is shown again, so the text must be restored on each showing, not only when it
  // is constructed.
  ASSERT_TRUE(widget_driver::showActive(about));
  EXPECT_EQ(textBox(about).toPlainText(), AboutWindow::fixedText());
}

TEST_F(AboutWindowTest, NamesTheDataFolderInsideTheWindowWithoutMovingTheTextBox) {
  const QString longFolder = QStringLiteral("/home/用户/.local/share/quorvel/data");
  AboutWindow about(longFolder);
  ASSERT_TRUE(widget_driver::showActive(about));
  auto* label = about.findChild<QLabel*>(QStringLiteral("标签_数据文件夹"));
  ASSERT_NE(label, nullptr);
  // A folder too long for the line keeps its start and its end; the whole name is the tip.
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("数据文件夹：/home/")));
  EXPECT_TRUE(label->text().endsWith(QStringLiteral("quorvel/data")));
  EXPECT_EQ(label->toolTip(), longFolder);
  // The shortened text must fit the label's width in pixels.
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  EXPECT_TRUE(about.rect().contains(label->geometry()));
  // The folder's label was added without moving or shrinking the box from its place in the first
  // test.
  EXPECT_EQ(textBox(about).geometry(), QRect(8, 8, 272, 135));
  EXPECT_EQ(QApplication::focusWidget(), &textBox(about));

  // A short path fits, so it is shown whole after the prefix. This holds without showing the
  // window, so the text is set at construction.
  AboutWindow shortFolder(QStringLiteral("/q/data"));
  EXPECT_EQ(shortFolder.findChild<QLabel*>(QStringLiteral("标签_数据文件夹"))->text(),
            QStringLiteral("数据文件夹：/q/data"));
  AboutWindow withoutFolder;
  EXPECT_TRUE(withoutFolder.findChild<QLabel*>(QStringLiteral("标签_数据文件夹"))->text().isEmpty());
}

// Whether the folder in use is sealed, on the fixed text's other empty line: under its last line of
// text, over the folder's line, inside the window.
TEST_F(AboutWindowTest, SaysWhetherTheDataFolderIsSealed) {
  // In the last case no folder is named, and the sealed line stays empty even though `sealed` is
  // false.
  const struct {
    const char* name;
    QString folder;
    bool sealed;
    QString line;
  } cases[] = {
      {"sealed", QStringLiteral("/q/data"), true, QStringLiteral("数据文件夹已封存")},
      {"not sealed", QStringLiteral("/q/data"), false, QStringLiteral("数据文件夹没有封存")},
      {"no folder named", QString(), false, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AboutWindow about(c.folder, c.sealed);
    ASSERT_TRUE(widget_driver::showActive(about));
    auto* label = about.findChild<QLabel*>(QStringLiteral("标签_封存"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.line);
    // An empty label has nothing to place, so the layout checks below are skipped.
    if (c.line.isEmpty()) {
      continue;
    }
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(about.rect().contains(label->geometry()));
    const QRect folderLine = about.findChild<QLabel*>(QStringLiteral("标签_数据文件夹"))->geometry();
    // QRect::bottom() is top + height - 1, so this check means the two labels share no row of
    // pixels.
    EXPECT_LE(label->geometry().bottom(), folderLine.top() - 1) << "over the folder's line";
    // The fixed text's last line that holds text ends above it.
    QPlainTextEdit& box = textBox(about);
    const QStringList lines = AboutWindow::fixedText().split('\n');
    // With eight pieces, 8 - 3 = 5 is the last line holding text; pieces 6 and 7 come after it.
    const int lastTextLine = static_cast<int>(lines.size()) - 3;
    ASSERT_FALSE(lines[lastTextLine].isEmpty());
    // The line's bottom is the box's top plus six line spacings. For example, with top 8 and
    // spacing 17 it is 8 + 6 × 17 = 110, so the label may start no higher than 109.
    const int textBottom = box.y() + (lastTextLine + 1) * box.fontMetrics().lineSpacing();
    EXPECT_LE(textBottom, label->y() + 1) << "the text's last line ends at " << textBottom;
    EXPECT_EQ(box.geometry(), QRect(8, 8, 272, 135));
  }
}

}  // namespace
