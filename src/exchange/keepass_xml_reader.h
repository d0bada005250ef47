// Reads a KeePass 2 XML file, as `keepassxc-cli export --format xml` and KeePass write it, into groups
// of records in the store's form.
//
// Every group below the root becomes one group named by its path without the root ("Internet/Mail");
// entries directly in the root go to a group named as the root. Title, UserName, Password, Notes and
// the custom field "Email" fill the record; any other non-empty value (URL, TOTP, other custom
// fields, tags) is added to the notes as a line "Key: value". Bookkeeping (UUIDs, icons, times,
// auto-type, colours) is left out; history, attachments and the recycle bin's entries are skipped and
// counted. The file is read with QXmlStreamReader; a malformed file, or one whose values are still
// enciphered (Protected="True"), gives a failure naming the line and the kind of problem
// (exchange_records.h), with the element at fault where there is one.
#pragma once

#include <string_view>

#include "exchange/exchange_records.h"

namespace exchange {

// The groups of the KeePass 2 XML file `bytes`, or the failure.
ReadResult readKeePassXml(std::string_view bytes);

}  // namespace exchange
