#include "exchange/csv_writer.h"

#include "exchange/keepass_xml_writer.h"
#include "exchange/text_forms.h"

namespace exchange {

namespace {

void appendField(std::string& out, const std::string& value, bool last = false) {
  out.push_back('"');
  for (const char c : value) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  out.push_back('"');
  out.push_back(last ? '\n' : ',');
}

}  // namespace

std::string csvOf(const ExchangeGroups& groups) {
  std::string out =
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\","
      "\"Created\",\"Email\"\n";
  const std::string empty;
  for (const ExchangeGroup& group : groups) {
    const std::string path = std::string(exportRootName) + "/" + utf8Of(group.name);
    for (const AccountRecord& record : group.records) {
      appendField(out, path);
      appendField(out, utf8Of(record.name));
      appendField(out, utf8Of(record.id));
      appendField(out, utf8Of(record.password));
      appendField(out, empty);
      appendField(out, utf8NotesOf(record.info));
      for (int bookkeeping = 0; bookkeeping < 4; ++bookkeeping) {
        appendField(out, empty);
      }
      appendField(out, utf8Of(record.email), true);
    }
  }
  return out;
}

}  // namespace exchange
