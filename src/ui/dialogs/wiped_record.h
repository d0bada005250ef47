// WipedRecord: an account record read for the window (a dialog's boxes, a copy to the clipboard)
// whose deciphered texts are overwritten when it goes, however the reader leaves.
#pragma once

#include "platform/memory_privacy.h"
#include "store/account_record.h"

struct WipedRecord {
  WipedRecord() = default;
  WipedRecord(const WipedRecord&) = delete;
  WipedRecord& operator=(const WipedRecord&) = delete;
  ~WipedRecord() {
    for (Text* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
      platform::wipe(*field);
    }
  }

  AccountRecord record;
};
