// What the window says about a failure: an outcome that names a file or folder says what could not be
// done to it and why, a command's outcome is worded by the failure inside it, and one that names
// nothing the user could act on gives the system's reason alone.
#include <gtest/gtest.h>

#include <cerrno>

#include "qt/widget_driver.h"
#include "ui/dialogs/command_failure.h"

namespace {

TEST(Describe, NamesTheFileWhenTheOutcomeNamesOne) {
  widget_driver::application();
  const struct {
    int error;
    const char* what;
    const char* said;  // before the line of the system's reason; nothing: the reason alone
  } cases[] = {
      {EISDIR, "read /d/data/data2.db", "无法读取文件：/d/data/data2.db"},
      {ENOSPC, "write /home/u/导出.csv", "无法写入文件：/home/u/导出.csv"},
      {EACCES, "use /d/data", "无法使用数据文件夹：/d/data"},
      {ENOSPC, "import: write /d/data/data3.db", "无法写入文件：/d/data/data3.db"},
      {EIO, "add account: commit in /d/data", nullptr},
      {EIO, "move accounts", nullptr},
      {ENOENT, "read ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString reason = systemErrorText(c.error);
    const QString expected = c.said == nullptr ? reason : QString::fromUtf8(c.said) + QStringLiteral("\r\n") + reason;
    EXPECT_EQ(describe(Outcome::failure(c.error, c.what)), expected);
  }
}

}  // namespace
