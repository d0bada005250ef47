#include "exchange/csv_writer.h"

#include <string_view>

#include "exchange/keepass_xml_writer.h"
#include "exchange/text_forms.h"
#include "platform/memory_privacy.h"

namespace exchange {

namespace {

// The most bytes the file of `groups` can take: every stored byte may become up to three of UTF-8 (a
// GB18030 character of two bytes becomes three; one of four stays four), and every byte a quote is
// doubled; a record's bookkeeping is far below the margin.
std::size_t mostBytesOf(const ExchangeGroups& groups) {
  std::size_t most = 256;
  for (const ExchangeGroup& group : groups) {
    const std::size_t path = 2 * (16 + 3 * group.name.size());
    for (const AccountRecord& record : group.records) {
      most += path + 64;
      for (const Text* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
        most += 2 * 3 * field->size() + 4;
      }
    }
  }
  return most;
}

// Appends `value` as a quoted field.
void appendField(std::string& out, std::string_view value, bool last = false) {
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

// Appends `value`, a record's text in UTF-8, as a quoted field, then wipes it.
void appendWiped(std::string& out, std::string value, bool last = false) {
  appendField(out, value, last);
  platform::wipe(value);
}

}  // namespace

std::string csvOf(const ExchangeGroups& groups) {
  // Reserved whole at once: the passwords are never left behind in a buffer outgrown.
  std::string out;
  out.reserve(mostBytesOf(groups));
  out +=
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\",\"Last Modified\","
      "\"Created\",\"Email\"\n";
  for (const ExchangeGroup& group : groups) {
    const std::string path = std::string(exportRootName) + "/" + utf8Of(group.name);
    for (const AccountRecord& record : group.records) {
      appendField(out, path);
      appendWiped(out, utf8Of(record.name));
      appendWiped(out, utf8Of(record.id));
      appendWiped(out, utf8Of(record.password));
      appendField(out, {});
      appendWiped(out, utf8NotesOf(record.info));
      for (int bookkeeping = 0; bookkeeping < 4; ++bookkeeping) {
        appendField(out, {});
      }
      appendWiped(out, utf8Of(record.email), true);
    }
  }
  return out;
}

}  // namespace exchange
