// Any bytes as a CSV file: reading must neither crash nor hang; a file it accepts holds only UTF-8
// without NUL and gives what stays within the import's limits; and its groups, written out as the
// program writes its exports and read again, must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "import_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const exchange::ReadResult read = exchange::readCsv(std::string_view(reinterpret_cast<const char*>(data), size));
  checkImportLimits(std::string_view(reinterpret_cast<const char*>(data), size), read);
  if (!read.ok()) {
    return 0;
  }
  const exchange::ReadResult again = exchange::readCsv(exchange::csvOf(read.groups));
  if (!again.ok() || again.groups != read.groups) {
    std::abort();
  }
  return 0;
}
