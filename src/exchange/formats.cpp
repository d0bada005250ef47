/*
 * Maps a format name to a Format and sends each export or import to the KeePass XML or the CSV
 * code; any Format other than KeePassXml goes to CSV.
 */
#include "exchange/formats.h"

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"
#include "exchange/keepass_xml_reader.h"

namespace exchange {

// Matching is exact and case-sensitive: "XML" or " csv" gives nothing.
std::optional<Format> formatNamed(std::string_view name) {
  if (name == "xml") {
    return Format::KeePassXml;
  }
  if (name == "csv") {
    return Format::Csv;
  }
  return std::nullopt;
}

// Only the XML writer is given `tally`; a CSV export leaves it as it was.
std::string exportBytes(Format format, const ExchangeGroups& groups, WriteTally& tally) {
  return format == Format::KeePassXml ? keePassXmlOf(groups, tally) : csvOf(groups);
}

ReadResult readExchangeFile(Format format, std::string_view bytes, const ReadCancel* cancel) {
  return format == Format::KeePassXml ? readKeePassXml(bytes, cancel) : readCsv(bytes, cancel);
}

}  // namespace exchange
