#include "exchange/keepass_xml_reader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <string>
#include <utility>
#include <vector>

#include "exchange/text_forms.h"
#include "platform/memory_privacy.h"
#include "store/records_import.h"

namespace exchange {

namespace {

// A group as read: its path below the root (the root's name alone for the root's own entries) and
// its entries.
struct ReadGroup {
  std::vector<std::string> path;
  std::vector<ForeignRecord> entries;
};

class XmlReader {
 public:
  XmlReader(std::string_view bytes, const ReadCancel* cancel)
      : xml_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))), cancel_(cancel) {}

  ReadResult read();

 private:
  bool fail(ReadProblem problem, const QString& detail = {});
  // Fails with the XML parser's own error.
  bool failAsParsed();
  bool expectKeePassFile();
  bool readMeta();
  bool readRoot();
  // Reads a <Group> into groups_ (itself first, then its subgroups). `parentPath` is empty for the
  // root's children; `isRoot` for the root group itself.
  bool readGroup(const std::vector<std::string>& parentPath, bool isRoot, int depth);
  bool readEntry(ForeignRecord& entry);
  bool readString(ForeignRecord& entry);
  int countHistory();
  std::string elementText();

  QXmlStreamReader xml_;
  ReadResult result_;
  std::vector<ReadGroup> groups_;
  QString recycleBin_;
  bool binEnabled_ = true;
  bool sawRoot_ = false;
  int records_ = 0;
  const ReadCancel* cancel_;
};

// The bytes of a group path once joined with "/".
std::size_t pathBytes(const std::vector<std::string>& path) {
  std::size_t bytes = 0;
  for (const std::string& part : path) {
    bytes += part.size() + 1;
  }
  return bytes;
}

bool XmlReader::fail(ReadProblem problem, const QString& detail) {
  if (!result_.failure) {
    result_.failure = ReadFailure{problem, xml_.lineNumber(), detail.toStdString()};
  }
  return false;
}

bool XmlReader::failAsParsed() {
  // Qt's own messages end with a full stop; the front ends go on after the detail.
  QString words = xml_.errorString();
  if (words.endsWith(QLatin1Char('.'))) {
    words.chop(1);
  }
  return fail(xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError ? ReadProblem::XmlEndsEarly
                                                                            : ReadProblem::NotWellFormedXml,
              words);
}

std::string XmlReader::elementText() {
  // The value may be a secret: the program's own copies on the way (the QString, its UTF-8) are
  // overwritten. (What the XML parser keeps in its own buffers is beyond reach.)
  QString read = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
  QByteArray utf8 = read.toUtf8();
  std::string text;
  if (utf8.size() > static_cast<qsizetype>(maxValueBytes)) {
    fail(ReadProblem::ValueTooLong);
  } else {
    text.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  }
  explicit_bzero(read.data(), static_cast<std::size_t>(read.size()) * sizeof(QChar));
  explicit_bzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
  return text;
}

bool XmlReader::expectKeePassFile() {
  // Up to the document element by hand: a document type declaration is refused before its entities
  // are ever expanded.
  while (!xml_.atEnd() && !xml_.isStartElement()) {
    if (xml_.readNext() == QXmlStreamReader::DTD) {
      return fail(ReadProblem::DocumentType);
    }
  }
  if (!xml_.isStartElement()) {
    return xml_.hasError() ? failAsParsed()
                           : fail(ReadProblem::NotWellFormedXml, QStringLiteral("the file holds no XML element"));
  }
  if (xml_.name() != QLatin1String("KeePassFile")) {
    return fail(ReadProblem::NotKeePassXml, xml_.name().toString());
  }
  return true;
}

bool XmlReader::readMeta() {
  while (xml_.readNextStartElement()) {
    if (xml_.name() == QLatin1String("RecycleBinUUID")) {
      recycleBin_ = xml_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else if (xml_.name() == QLatin1String("RecycleBinEnabled")) {
      binEnabled_ = xml_.readElementText(QXmlStreamReader::IncludeChildElements)
                        .trimmed()
                        .compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    } else {
      xml_.skipCurrentElement();
    }
  }
  return !xml_.hasError();
}

bool XmlReader::readRoot() {
  sawRoot_ = true;
  while (xml_.readNextStartElement()) {
    if (xml_.name() == QLatin1String("Group")) {
      if (!readGroup({}, true, 0)) {
        return false;
      }
    } else {
      xml_.skipCurrentElement();
    }
  }
  return !xml_.hasError();
}

int XmlReader::countHistory() {
  int entries = 0;
  while (xml_.readNextStartElement()) {
    if (xml_.name() == QLatin1String("Entry")) {
      ++entries;
    }
    xml_.skipCurrentElement();
  }
  return entries;
}

bool XmlReader::readString(ForeignRecord& entry) {
  QString key;
  std::string value;
  const platform::WipeOnExit wipeValue(value);
  bool hasKey = false;
  while (xml_.readNextStartElement()) {
    if (xml_.name() == QLatin1String("Key")) {
      key = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
      hasKey = true;
    } else if (xml_.name() == QLatin1String("Value")) {
      if (xml_.attributes().value(QLatin1String("Protected")).compare(QLatin1String("True"), Qt::CaseInsensitive) ==
          0) {
        return fail(ReadProblem::EncipheredValue);
      }
      value = elementText();
    } else {
      xml_.skipCurrentElement();
    }
  }
  if (xml_.hasError()) {
    return false;
  }
  if (!hasKey) {
    return fail(ReadProblem::StringWithoutKey);
  }
  if (key == QLatin1String("Title")) {
    entry.title = std::move(value);
  } else if (key == QLatin1String("UserName")) {
    entry.userName = std::move(value);
  } else if (key == QLatin1String("Password")) {
    entry.password = std::move(value);
  } else if (key == QLatin1String("Notes")) {
    entry.notes = std::move(value);
  } else if (key == QLatin1String("Email")) {
    entry.email = std::move(value);
  } else {
    entry.extras.emplace_back(key.toStdString(), std::move(value));
  }
  return true;
}

bool XmlReader::readEntry(ForeignRecord& entry) {
  if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
    return fail(ReadProblem::Cancelled);
  }
  std::string tags;
  while (xml_.readNextStartElement()) {
    const QStringView name = xml_.name();
    if (name == QLatin1String("String")) {
      if (!readString(entry)) {
        return false;
      }
    } else if (name == QLatin1String("Binary")) {
      ++result_.tally.attachments;
      xml_.skipCurrentElement();
    } else if (name == QLatin1String("History")) {
      result_.tally.history += countHistory();
    } else if (name == QLatin1String("Tags")) {
      tags = elementText();
    } else {
      xml_.skipCurrentElement();
    }
  }
  if (!tags.empty()) {
    entry.extras.emplace_back("Tags", std::move(tags));
  }
  return !xml_.hasError();
}

bool XmlReader::readGroup(const std::vector<std::string>& parentPath, bool isRoot, int depth) {
  if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
    return fail(ReadProblem::Cancelled);
  }
  if (depth > maxGroupDepth) {
    return fail(ReadProblem::GroupsTooDeep);
  }
  if (groups_.size() >= static_cast<std::size_t>(maxImportGroups)) {
    return fail(ReadProblem::TooManyGroups);
  }
  // A group's name and UUID come before its entries and subgroups in every KeePass file; they are
  // still taken wherever they stand, and the entries kept until the group ends.
  const std::size_t slot = groups_.size();
  groups_.emplace_back();
  std::string name;
  QString uuid;
  std::vector<ForeignRecord> entries;
  while (xml_.readNextStartElement()) {
    const QStringView element = xml_.name();
    if (element == QLatin1String("Name")) {
      name = elementText();
      // The path is copied into every subgroup: bounded, it stays small however deep the groups go.
      if (pathBytes(parentPath) + name.size() > maxGroupNameBytes) {
        return fail(ReadProblem::GroupNameTooLong);
      }
    } else if (element == QLatin1String("UUID")) {
      uuid = xml_.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else if (element == QLatin1String("Entry")) {
      if (++records_ > maxImportRecords) {
        return fail(ReadProblem::TooManyRecords);
      }
      if (!readEntry(entries.emplace_back())) {
        return false;
      }
    } else if (element == QLatin1String("Group")) {
      std::vector<std::string> path = parentPath;
      if (!isRoot) {
        path.push_back(name);
      }
      // The subgroup's path is fixed up below once this group's name is known for certain.
      if (!readGroup(path, false, depth + 1)) {
        return false;
      }
    } else {
      xml_.skipCurrentElement();
    }
  }
  if (xml_.hasError()) {
    return false;
  }
  // The all-zero UUID names no group: the file has no recycle bin.
  const bool recycled = binEnabled_ && !isRoot && !recycleBin_.isEmpty() &&
                        recycleBin_ != QLatin1String("AAAAAAAAAAAAAAAAAAAAAA==") && uuid == recycleBin_;
  if (recycled) {
    // The bin and everything below it are left out; their entries are counted.
    for (std::size_t i = slot; i < groups_.size(); ++i) {
      result_.tally.recycled += static_cast<int>(groups_[i].entries.size());
    }
    result_.tally.recycled += static_cast<int>(entries.size());
    groups_.resize(slot);
    return true;
  }
  ReadGroup& group = groups_[slot];
  group.path = parentPath;
  if (!isRoot || !entries.empty()) {
    group.path.push_back(name);
  }
  group.entries = std::move(entries);
  for (std::size_t i = slot + 1; i < groups_.size(); ++i) {
    // Subgroups read before this group's <Name> carry the name it had then; set it now.
    if (!isRoot) {
      groups_[i].path[parentPath.size()] = name;
    }
  }
  if (isRoot && group.entries.empty()) {
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  return true;
}

ReadResult XmlReader::read() {
  if (!expectKeePassFile()) {
    store::wipeGroupsOfRecords(result_.groups);
    return std::move(result_);
  }
  while (xml_.readNextStartElement()) {
    const QStringView element = xml_.name();
    const bool read = element == QLatin1String("Meta")   ? readMeta()
                      : element == QLatin1String("Root") ? readRoot()
                                                         : (xml_.skipCurrentElement(), !xml_.hasError());
    if (!read) {
      break;
    }
  }
  if (!result_.failure && !xml_.hasError() && !sawRoot_) {
    fail(ReadProblem::NoRoot);
  }
  if (!result_.failure && !xml_.hasError()) {
    // Whatever follows the document element must still be well-formed.
    while (!xml_.atEnd()) {
      xml_.readNext();
    }
  }
  if (!result_.failure && xml_.hasError()) {
    failAsParsed();
  }
  if (result_.failure) {
    store::wipeGroupsOfRecords(result_.groups);
    return std::move(result_);
  }
  for (const ReadGroup& read : groups_) {
    std::string path;
    for (std::size_t i = 0; i < read.path.size(); ++i) {
      path.append(i == 0 ? "" : "/").append(read.path[i]);
    }
    ExchangeGroup& group = result_.groups.emplace_back();
    group.name = storedGroupNameOf(path, result_.tally);
    for (const ForeignRecord& entry : read.entries) {
      group.records.push_back(storedRecordOf(entry, result_.tally));
    }
    result_.tally.records += static_cast<int>(group.records.size());
  }
  result_.tally.groups = static_cast<int>(result_.groups.size());
  return std::move(result_);
}

}  // namespace

ReadResult readKeePassXml(std::string_view bytes, const ReadCancel* cancel) {
  if (std::optional<ReadFailure> unreadable = firstUnreadableByte(bytes)) {
    ReadResult refused;
    refused.failure = std::move(unreadable);
    return refused;
  }
  return XmlReader(bytes, cancel).read();
}

}  // namespace exchange
