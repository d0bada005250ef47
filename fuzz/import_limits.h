// What every import reader promises about a file it accepts, checked by the fuzz targets: the file
// holds only UTF-8 without NUL (anything else is refused, never read around), and what it gives stays
// within the import's limits. A broken promise aborts, which the fuzzer reports.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "exchange/exchange_records.h"

inline void checkImportLimits(std::string_view bytes, const exchange::ReadResult& read) {
  if (!read.ok()) {
    if (!read.groups.empty()) {
      std::abort();
    }
    return;
  }
  if (exchange::firstUnreadableByte(bytes).has_value()) {
    std::abort();
  }
  if (read.groups.size() > static_cast<std::size_t>(exchange::maxImportGroups)) {
    std::abort();
  }
  std::size_t records = 0;
  for (const exchange::ExchangeGroup& group : read.groups) {
    records += group.records.size();
    for (const auto& record : group.records) {
      for (const auto* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
        // A value may grow when its line breaks become CRLF; twice the limit bounds it whatever it holds.
        if (field->size() > 2 * exchange::maxValueBytes) {
          std::abort();
        }
      }
    }
  }
  if (records > static_cast<std::size_t>(exchange::maxImportRecords)) {
    std::abort();
  }
}
