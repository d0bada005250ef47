// AccountRecord: the five fields of one account, as the user sees them (the protected four in plain
// text). The store reads and writes a record whole; the stored form of each field is the store's
// business (group_file_keys.h).
#pragma once

#include "platform/text.h"

struct AccountRecord {
  Text name;
  Text id;
  Text password;
  Text email;
  // The free notes, with CRLF line breaks as the files hold them.
  Text info;

  bool operator==(const AccountRecord&) const = default;
};
