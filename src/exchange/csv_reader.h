// Reads a CSV file as KeePassXC's CSV export writes it, and as csv_writer.h writes it, into groups of
// records in the store's form. The fields are split by libcsv in strict mode: quoted fields, doubled
// quotes and line breaks inside quoted fields are RFC 4180's; blanks around a field are kept; a UTF-8
// byte-order mark at the start is passed over; blank lines are skipped.
//
// The first row names the columns, matched without regard to letter case: "Group", "Title",
// "Username" (or "User Name"), "Password", "URL", "Notes", "TOTP", "Icon", "Last Modified",
// "Created" and "Email" (or "E-mail"); a "Title" column is required. The Group column holds the
// path with the root first ("Root/Internet/Mail"): the record goes to the group named by the path
// without the root ("Internet/Mail"), or named as the root when the path has no "/", or to
// "Imported" (ungroupedName) when there is no Group column, the field is empty or the name blank.
// URL, TOTP and columns of other names, when not empty, are added to the notes as a line "Column:
// value"; Icon and the two times are left out. A row with another number of fields than the first,
// or a quote out of place, gives a failure naming the line and the kind of problem
// (exchange_records.h).
#pragma once

#include <string_view>

#include "exchange/exchange_records.h"

namespace exchange {

// The groups of the CSV file `bytes` (UTF-8), or the failure.
ReadResult readCsv(std::string_view bytes);

}  // namespace exchange
