#include "exchange/keepass_xml_writer.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

#include <cstring>
#include <string>

#include "exchange/text_forms.h"
#include "platform/memory_privacy.h"

namespace exchange {

namespace {

// Overwrites the characters of `text`, a record's text on its way into the file.
void wipeText(QString& text) {
  if (!text.isEmpty()) {
    explicit_bzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
}

// Writes `utf8` as character data, from a QString that is wiped once written.
void writeCharacters(QXmlStreamWriter& writer, const char* utf8, std::size_t size) {
  QString text = QString::fromUtf8(utf8, static_cast<qsizetype>(size));
  writer.writeCharacters(text);
  wipeText(text);
}

bool isXmlControl(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Writes `utf8` as character data. A CR goes out as a character reference, which a reader keeps
// where it would turn a bare one into LF; control characters XML cannot carry are left out and the
// text counted.
void writeText(QXmlStreamWriter& writer, const std::string& utf8, WriteTally& tally) {
  bool plain = true;
  for (const char c : utf8) {
    if (c == '\r' || isXmlControl(static_cast<unsigned char>(c))) {
      plain = false;
      break;
    }
  }
  if (plain) {
    writeCharacters(writer, utf8.data(), utf8.size());
    return;
  }
  bool dropped = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    const bool end = i == utf8.size();
    const unsigned char c = end ? 0 : static_cast<unsigned char>(utf8[i]);
    if (!end && c != '\r' && !isXmlControl(c)) {
      continue;
    }
    if (i > start) {
      writeCharacters(writer, utf8.data() + start, i - start);
    }
    if (c == '\r') {
      writer.writeEntityReference(QStringLiteral("#13"));
    } else if (!end) {
      dropped = true;
    }
    start = i + 1;
  }
  if (dropped) {
    ++tally.controlCharacterTexts;
  }
}

void writeUuid(QXmlStreamWriter& writer) {
  writer.writeTextElement(QStringLiteral("UUID"), QString::fromLatin1(QUuid::createUuid().toRfc4122().toBase64()));
}

// Writes a <String> of `key` and `value`, a record's text in UTF-8, which is wiped once written.
void writeString(QXmlStreamWriter& writer, const QString& key, std::string value, bool protect,
                 WriteTally& tally) {
  writer.writeStartElement(QStringLiteral("String"));
  writer.writeTextElement(QStringLiteral("Key"), key);
  writer.writeStartElement(QStringLiteral("Value"));
  if (protect) {
    writer.writeAttribute(QStringLiteral("ProtectInMemory"), QStringLiteral("True"));
  }
  writeText(writer, value, tally);
  platform::wipe(value);
  writer.writeEndElement();
  writer.writeEndElement();
}

void writeEntry(QXmlStreamWriter& writer, const AccountRecord& record, WriteTally& tally) {
  writer.writeStartElement(QStringLiteral("Entry"));
  writeUuid(writer);
  writeString(writer, QStringLiteral("Title"), utf8Of(record.name), false, tally);
  writeString(writer, QStringLiteral("UserName"), utf8Of(record.id), false, tally);
  writeString(writer, QStringLiteral("Password"), utf8Of(record.password), true, tally);
  writeString(writer, QStringLiteral("Notes"), utf8NotesOf(record.info), false, tally);
  writeString(writer, QStringLiteral("Email"), utf8Of(record.email), false, tally);
  writer.writeEndElement();
}

void writeGroupStart(QXmlStreamWriter& writer, const std::string& name, WriteTally& tally) {
  writer.writeStartElement(QStringLiteral("Group"));
  writeUuid(writer);
  writer.writeStartElement(QStringLiteral("Name"));
  writeText(writer, name, tally);
  writer.writeEndElement();
}

// The most characters the file of `groups` can take: every stored byte may become a character, each
// of those up to six as a character reference or entity ("&quot;"); an entry's elements, UUIDs and
// indentation are well within 1 KB.
qsizetype mostBytesOf(const ExchangeGroups& groups) {
  std::size_t most = 4096;
  for (const ExchangeGroup& group : groups) {
    most += 512 + 6 * group.name.size();
    for (const AccountRecord& record : group.records) {
      most += 1024;
      for (const Text* field : {&record.name, &record.id, &record.password, &record.email, &record.info}) {
        most += 6 * field->size();
      }
    }
  }
  return static_cast<qsizetype>(most);
}

}  // namespace

std::string keePassXmlOf(const ExchangeGroups& groups, WriteTally& tally) {
  // The writer writes into a string reserved whole at once and wiped once converted, so that the
  // passwords are never left behind in a buffer outgrown or given back. (Written to a device, it
  // would encode each text in a buffer of its own that nothing wipes.)
  QString text;
  text.reserve(mostBytesOf(groups));
  QXmlStreamWriter writer(&text);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(-1);
  writer.writeStartDocument(QStringLiteral("1.0"), true);
  writer.writeStartElement(QStringLiteral("KeePassFile"));
  writer.writeStartElement(QStringLiteral("Meta"));
  writer.writeTextElement(QStringLiteral("Generator"), QStringLiteral("Quorvel"));
  writer.writeEndElement();
  writer.writeStartElement(QStringLiteral("Root"));
  writeGroupStart(writer, exportRootName, tally);
  for (const ExchangeGroup& group : groups) {
    writeGroupStart(writer, utf8Of(group.name), tally);
    for (const AccountRecord& record : group.records) {
      writeEntry(writer, record, tally);
    }
    writer.writeEndElement();
  }
  writer.writeEndElement();
  writer.writeEndElement();
  writer.writeEndElement();
  writer.writeEndDocument();
  // A writer into a string declares no encoding; the file declares the one it is in.
  const QLatin1String version("<?xml version=\"1.0\"");
  if (text.startsWith(version)) {
    text.insert(version.size(), QLatin1String(" encoding=\"UTF-8\""));
  }
  QByteArray bytes = text.toUtf8();
  std::string file(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
  wipeText(text);
  return file;
}

}  // namespace exchange
