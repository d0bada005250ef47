// The CSV file of a set of groups in the columns KeePassXC's own CSV export writes, "Group", "Title",
// "Username", "Password", "URL", "Notes", "TOTP", "Icon", "Last Modified", "Created", followed by
// one more, "Email", which holds the record's e-mail address (KeePassXC's CSV import lets the user
// map it). UTF-8 without byte-order mark; every field quoted, a quote inside doubled (RFC 4180);
// rows end with LF, as notes' line breaks do. The Group column names the path "Quorvel/<group>";
// the URL and bookkeeping columns stay empty.
#pragma once

#include <string>

#include "exchange/exchange_records.h"

namespace exchange {

// The UTF-8 bytes of the CSV file holding `groups`.
std::string csvOf(const ExchangeGroups& groups);

}  // namespace exchange
