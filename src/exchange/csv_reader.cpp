#include "exchange/csv_reader.h"

#include <csv.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/text_forms.h"
#include "platform/memory_privacy.h"
#include "store/records_import.h"

namespace exchange {

namespace {

enum class Column { group, title, userName, password, email, notes, extra, ignored };

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

Column columnNamed(const std::string& header) {
  static const std::map<std::string, Column> known = {
      {"group", Column::group},           {"title", Column::title},       {"username", Column::userName},
      {"user name", Column::userName},    {"password", Column::password}, {"notes", Column::notes},
      {"email", Column::email},           {"e-mail", Column::email},      {"icon", Column::ignored},
      {"last modified", Column::ignored}, {"created", Column::ignored}};
  const auto found = known.find(lowered(header));
  return found == known.end() ? Column::extra : found->second;
}

// libcsv's field buffer holds each field of the file in turn, passwords among them: it is
// overwritten whenever libcsv moves it or gives it back.
void wipeBlock(void* block) {
  if (block != nullptr) {
    explicit_bzero(block, malloc_usable_size(block));
  }
}

void* wipingRealloc(void* block, std::size_t size) {
  void* moved = std::malloc(size);
  if (moved == nullptr) {
    return nullptr;  // libcsv keeps the old block, as after a failed realloc
  }
  if (block != nullptr) {
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    wipeBlock(block);
    std::free(block);
  }
  return moved;
}

void wipingFree(void* block) {
  wipeBlock(block);
  std::free(block);
}

// Never a blank: libcsv then keeps blanks around unquoted fields, as RFC 4180 has them.
int noBlank(unsigned char) {
  return 0;
}

class CsvReader {
 public:
  explicit CsvReader(const ReadCancel* cancel) : cancel_(cancel) {}
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  // The fields and records of a reading that failed or was cancelled are overwritten.
  ~CsvReader() {
    wipeRow();
    store::wipeGroupsOfRecords(groups_);
  }
  ReadResult read(std::string_view bytes);

 private:
  static void onField(void* data, std::size_t size, void* self);
  static void onRowEnd(int terminator, void* self);
  void fieldRead(std::string field);
  void rowRead();
  void wipeRow();
  bool takeHeader();
  void takeRecord();
  void fail(long long line, ReadProblem problem, std::string detail = {});

  std::vector<std::string> row_;
  long long line_ = 1;     // the line the parser is in
  long long rowLine_ = 0;  // the line the current row began on
  // Where the last field or row ended, and whether it was a row: a field still open at the end of
  // the file began on that line, or on the next one after a row.
  long long boundaryLine_ = 0;
  bool boundaryEndedRow_ = true;
  bool headerTaken_ = false;
  int records_ = 0;
  std::vector<Column> columns_;
  std::vector<std::string> headers_;
  std::vector<ExchangeGroup> groups_;
  // The group of each path as written, and of each name as stored: two paths that differ only in
  // bytes that are no UTF-8 name the same group.
  std::map<std::string, std::size_t> pathIndex_;
  std::map<Text, std::size_t> nameIndex_;
  ReadResult result_;
  const ReadCancel* cancel_;
};

void CsvReader::fail(long long line, ReadProblem problem, std::string detail) {
  if (!result_.failure) {
    result_.failure = ReadFailure{problem, line, std::move(detail)};
  }
}

void CsvReader::onField(void* data, std::size_t size, void* self) {
  static_cast<CsvReader*>(self)->fieldRead(std::string(static_cast<const char*>(data), size));
}

void CsvReader::onRowEnd(int, void* self) {
  static_cast<CsvReader*>(self)->rowRead();
}

void CsvReader::fieldRead(std::string field) {
  if (row_.empty()) {
    // The field ends on the current line; the row began as many lines up as the field holds breaks.
    rowLine_ = line_ - static_cast<long long>(std::count(field.begin(), field.end(), '\n'));
  }
  const platform::WipeOnExit wipeField(field);
  if (result_.failure) {
    return;
  }
  if (field.size() > maxValueBytes) {
    fail(rowLine_, ReadProblem::ValueTooLong);
    return;
  }
  if (row_.size() >= static_cast<std::size_t>(maxImportColumns)) {
    fail(rowLine_, ReadProblem::TooManyColumns);
    return;
  }
  row_.push_back(std::move(field));
  boundaryLine_ = line_;
  boundaryEndedRow_ = false;
}

void CsvReader::rowRead() {
  boundaryLine_ = line_;
  boundaryEndedRow_ = true;
  if (!result_.failure) {
    if (!headerTaken_) {
      headerTaken_ = takeHeader();
    } else if (row_.size() != columns_.size()) {
      fail(rowLine_, ReadProblem::WrongFieldCount);
      result_.failure->fields = static_cast<int>(row_.size());
      result_.failure->columns = static_cast<int>(columns_.size());
    } else if (++records_ > maxImportRecords) {
      fail(rowLine_, ReadProblem::TooManyRecords);
    } else {
      takeRecord();
    }
  }
  wipeRow();
}

void CsvReader::wipeRow() {
  for (std::string& field : row_) {
    platform::wipe(field);
  }
  row_.clear();
}

bool CsvReader::takeHeader() {
  headers_ = row_;
  bool hasTitle = false;
  for (const std::string& header : headers_) {
    const Column column = columnNamed(header);
    hasTitle = hasTitle || column == Column::title;
    // A column named twice is read once; the second is a value of its own.
    const bool repeated = column != Column::extra && column != Column::ignored &&
                          std::find(columns_.begin(), columns_.end(), column) != columns_.end();
    columns_.push_back(repeated ? Column::extra : column);
  }
  if (!hasTitle) {
    fail(rowLine_, ReadProblem::NoTitleColumn);
  }
  return hasTitle;
}

void CsvReader::takeRecord() {
  ForeignRecord entry;
  std::string path;
  for (std::size_t i = 0; i < row_.size(); ++i) {
    std::string& field = row_[i];
    switch (columns_[i]) {
      case Column::group:
        path = std::move(field);
        break;
      case Column::title:
        entry.title = std::move(field);
        break;
      case Column::userName:
        entry.userName = std::move(field);
        break;
      case Column::password:
        entry.password = std::move(field);
        break;
      case Column::email:
        entry.email = std::move(field);
        break;
      case Column::notes:
        entry.notes = std::move(field);
        break;
      case Column::extra:
        entry.extras.emplace_back(headers_[i], std::move(field));
        break;
      case Column::ignored:
        break;
    }
  }
  const std::size_t slash = path.find('/');
  std::string name = path.empty()                 ? std::string(ungroupedName)
                     : slash == std::string::npos ? path
                                                  : path.substr(slash + 1);
  if (name.size() > maxGroupNameBytes) {
    fail(rowLine_, ReadProblem::GroupNameTooLong);
    return;
  }
  auto known = pathIndex_.find(name);
  if (known == pathIndex_.end()) {
    if (groups_.size() >= static_cast<std::size_t>(maxImportGroups)) {
      fail(rowLine_, ReadProblem::TooManyGroups);
      return;
    }
    Text stored = storedGroupNameOf(name, result_.tally);
    const auto [named, added] = nameIndex_.emplace(stored, groups_.size());
    if (added) {
      groups_.push_back(ExchangeGroup{std::move(stored), {}});
    }
    known = pathIndex_.emplace(std::move(name), named->second).first;
  }
  groups_[known->second].records.push_back(storedRecordOf(entry, result_.tally));
}

ReadResult CsvReader::read(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  }
  if (std::optional<ReadFailure> unreadable = firstUnreadableByte(bytes)) {
    result_.failure = std::move(unreadable);
    return std::move(result_);
  }
  csv_parser parser{};
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    fail(0, ReadProblem::CsvParserFailed, "the CSV parser could not be set up");
    return std::move(result_);
  }
  csv_set_space_func(&parser, noBlank);
  csv_set_realloc_func(&parser, wipingRealloc);
  csv_set_free_func(&parser, wipingFree);
  // The bytes go in a line at a time, so that the parser's position, and so the line of a fault, is
  // always known.
  std::size_t start = 0;
  while (start < bytes.size() && !result_.failure) {
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
      fail(line_, ReadProblem::Cancelled);
      break;
    }
    const std::size_t newline = bytes.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
    const std::size_t length = end - start;
    if (csv_parse(&parser, bytes.data() + start, length, onField, onRowEnd, this) != length) {
      if (csv_error(&parser) == CSV_EPARSE) {
        fail(line_, ReadProblem::QuoteOutOfPlace);
      } else {
        fail(line_, ReadProblem::CsvParserFailed, csv_strerror(csv_error(&parser)));
      }
    }
    start = end;
    if (newline != std::string_view::npos) {
      ++line_;
    }
  }
  if (!result_.failure && csv_fini(&parser, onField, onRowEnd, this) != 0) {
    fail(boundaryLine_ + (boundaryEndedRow_ ? 1 : 0), ReadProblem::UnclosedQuote);
  }
  csv_free(&parser);
  if (!result_.failure && !headerTaken_) {
    fail(1, ReadProblem::EmptyFile);
  }
  if (result_.failure) {
    store::wipeGroupsOfRecords(result_.groups);
    return std::move(result_);
  }
  for (ExchangeGroup& group : groups_) {
    result_.tally.records += static_cast<int>(group.records.size());
    result_.groups.push_back(std::move(group));
  }
  result_.tally.groups = static_cast<int>(result_.groups.size());
  return std::move(result_);
}

}  // namespace

ReadResult readCsv(std::string_view bytes, const ReadCancel* cancel) {
  return CsvReader(cancel).read(bytes);
}

}  // namespace exchange
