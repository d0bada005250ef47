#include "exchange/keepass_xml_writer.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

#include "exchange/text_forms.h"

namespace exchange {

namespace {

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
    writer.writeCharacters(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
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
      writer.writeCharacters(QString::fromUtf8(utf8.data() + start, static_cast<qsizetype>(i - start)));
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

void writeString(QXmlStreamWriter& writer, const QString& key, const std::string& value, bool protect,
                 WriteTally& tally) {
  writer.writeStartElement(QStringLiteral("String"));
  writer.writeTextElement(QStringLiteral("Key"), key);
  writer.writeStartElement(QStringLiteral("Value"));
  if (protect) {
    writer.writeAttribute(QStringLiteral("ProtectInMemory"), QStringLiteral("True"));
  }
  writeText(writer, value, tally);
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

}  // namespace

std::string keePassXmlOf(const ExchangeGroups& groups, WriteTally& tally) {
  QByteArray bytes;
  QXmlStreamWriter writer(&bytes);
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
  return bytes.toStdString();
}

}  // namespace exchange
