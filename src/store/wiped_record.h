// Overwriting records read or typed in clear: wipeRecord for one whose owner is done with it, and
// WipedRecord for one that must be overwritten however its reader leaves (a dialog's boxes, a copy to
// the clipboard, a record typed on the command line).
#pragma once

#include "platform/memory_privacy.h"
#include "store/account_record.h"

namespace store {

// Overwrites every field of `record` (platform::wipe) and leaves each empty.
inline void wipeRecord(AccountRecord& record) {
  for (Text* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
    platform::wipe(*field);
  }
}

// An account record whose texts are overwritten when it goes. It is never copied, so no copy escapes.
struct WipedRecord {
  WipedRecord() = default;
  WipedRecord(const WipedRecord&) = delete;
  WipedRecord& operator=(const WipedRecord&) = delete;
  ~WipedRecord() { wipeRecord(record); }

  AccountRecord record;
};

}  // namespace store
