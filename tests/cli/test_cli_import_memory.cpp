// What an import leaves in quorvel-cli's memory: once `import` has run (in this process, as
// cli_fixture.h runs it), a scan of the process's memory (memory_scan.h) finds no copy of the
// protected fields the file held, neither in UTF-8 (the file's form) nor in the folder's code page
// (the form the records were read into), for a file of each format.
#include <string>

#include "cli_fixture.h"
#include "memory_scan.h"
#include "secret_import_file.h"

namespace {

using memory_scan::MemoryScan;
using memory_scan::SecretImportFile;

class CliImportMemory : public CliFixture {};

TEST_F(CliImportMemory, AnImportLeavesNoCopyOfTheFilesProtectedFields) {
  lay({{"Bank", {}}}, "master");
  for (const std::string format : SecretImportFile::kFormats) {
    SCOPED_TRACE(format);
    MemoryScan scan;
    ASSERT_TRUE(scan.usable());
    const SecretImportFile secrets(scan);
    const std::string file = folder.file("in." + format);
    ASSERT_TRUE(secrets.write(file, format));

    const Run r = run({"import", "--format", format, file}, "master\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out, "Imported 1 record into 1 group (0 created).\n");
    secrets.expectNoCopy(scan.run());
  }
}

}  // namespace
