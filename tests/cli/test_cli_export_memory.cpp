// What an export leaves in quorvel-cli's memory: once `export` has written its file (run in this
// process, as cli_fixture.h runs it), a scan of the process's memory (memory_scan.h) finds no copy of
// the protected fields of the folder's record, neither in UTF-8 (the file's form) nor in the folder's
// code page (the form they were read into), for each format.
#include <string>

#include "cli_fixture.h"
#include "memory_scan.h"
#include "secret_import_file.h"
#include "store/account_commands.h"
#include "store/wiped_record.h"

namespace {

using memory_scan::MemoryScan;
using memory_scan::SecretImportFile;

class CliExportMemory : public CliFixture {};

TEST_F(CliExportMemory, AnExportLeavesNoCopyOfTheFoldersProtectedFields) {
  for (const std::string format : SecretImportFile::kFormats) {
    SCOPED_TRACE(format);
    MemoryScan scan;
    ASSERT_TRUE(scan.usable());
    const SecretImportFile secrets(scan);
    lay({{"Bank", {}}}, "master");
    {
      store::WipedRecord record;
      record.record = secrets.record();
      ASSERT_TRUE(store::addAccount(store, 1, record.record));
    }
    const std::string file = folder.file("out." + format);
    const Run r = run({"export", "--format", format, "-o", file}, "master\n");
    ASSERT_EQ(r.status, 0) << r.err;
    secrets.expectNoCopy(scan.run());
    std::filesystem::remove_all(data);
  }
}

}  // namespace
