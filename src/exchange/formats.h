// The two formats behind one door: the bytes of an export, and the groups of a file to import, in the
// format the user chose ("xml" for KeePass 2 XML, "csv" for KeePassXC's CSV).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_records.h"
#include "exchange/keepass_xml_writer.h"

namespace exchange {

// The format named `name` ("xml" or "csv"); nothing for any other name.
std::optional<Format> formatNamed(std::string_view name);

// The UTF-8 bytes of the file holding `groups` in `format`.
std::string exportBytes(Format format, const ExchangeGroups& groups, WriteTally& tally);

// The groups of the file `bytes` in `format`, or the failure. `cancel`, when given, calls it off
// from another thread (ReadProblem::Cancelled).
ReadResult readExchangeFile(Format format, std::string_view bytes, const ReadCancel* cancel = nullptr);

}  // namespace exchange
