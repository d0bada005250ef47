// The malformed files an import must refuse, in both formats, with what each reader reports (the line
// and the kind of problem) and what quorvel-cli's English words for it hold. The readers' tests, the
// command line's and the window's all go through this one table.
#pragma once

#include <string>
#include <vector>

#include "exchange/exchange_records.h"

// One refused file: the case's name, the format it is read as, its bytes, the line the reader must
// report, the kind of problem, and a piece of the English message.
struct MalformedImportFile {
  const char* what;
  exchange::Format format;
  std::string file;
  long long line;
  exchange::ReadProblem problem;
  // Found in quorvel-cli's English words for the problem.
  std::string englishHolds;
};

inline const std::vector<MalformedImportFile>& malformedImportFiles() {
  using exchange::Format;
  using exchange::ReadProblem;
  // The lambda runs once, on the first call, so the large inputs below are built only once and
  // then shared by every caller.
  static const std::vector<MalformedImportFile> files = [] {
    // Three columns, to set the field count each later row must match.
    const std::string header = "\"Group\",\"Title\",\"Username\"\n";
    // A single record over two physical lines, because the quoted field holds a newline.
    const std::string twoLines = "\"G/a\",\"multi\nline\",\"x\"\n";
    const std::string entryStart = "<KeePassFile>\n<Root>\n<Group><Name>R</Name>\n<Entry>\n";
    const std::string entryEnd = "</Entry>\n</Group>\n</Root>\n</KeePassFile>\n";
    // One entity used many times over: expanded, a few hundred bytes grow to gigabytes.
    std::string billionLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE KeePassFile [<!ENTITY a \"" +
                                std::string(4000, 'a') + "\">]>\n<KeePassFile><Root><Group><Name>";
    for (int i = 0; i < 1000; ++i) {
      billionLaughs += "&a;";
    }
    billionLaughs += "</Name></Group></Root></KeePassFile>\n";
    std::string manyGroups = header;
    for (int g = 0; g <= 10000; ++g) {
      manyGroups += "\"R/g" + std::to_string(g) + "\",\"t\",\"u\"\n";
    }
    std::string manyColumns = "Title";
    for (int c = 0; c < 200; ++c) {
      manyColumns += ",c" + std::to_string(c);
    }
    manyColumns += "\n";
    std::string deep = "<KeePassFile><Root>";
    // 2000 <Group> elements are opened and never closed, all on one line. The case expects
    // GroupsTooDeep rather than XmlEndsEarly, so the depth limit has to trip before the reader
    // reaches the end.
    for (int depth = 0; depth < 2000; ++depth) {
      deep += "<Group><Name>g</Name>";
    }
    return std::vector<MalformedImportFile>{
        {"empty", Format::Csv, "", 1, ReadProblem::EmptyFile, "empty"},
        {"only a mark", Format::Csv, "\xEF\xBB\xBF", 1, ReadProblem::EmptyFile, "empty"},
        {"no title column", Format::Csv, "Group,Name\nG,x\n", 1, ReadProblem::NoTitleColumn, "Title"},
        {"a quote inside a bare field", Format::Csv, header + twoLines + "G,ab\"c,d\n", 4, ReadProblem::QuoteOutOfPlace,
         "quote"},
        {"text after a closing quote", Format::Csv, header + "\"G\",\"a\"b,c\n", 2, ReadProblem::QuoteOutOfPlace,
         "quote"},
        {"a quote never closed", Format::Csv, header + twoLines + "\"G\",\"open\n\n", 4, ReadProblem::UnclosedQuote,
         "not closed"},
        {"a short row after a multi-line one", Format::Csv, header + twoLines + "\"G\",\"x\n\"\n", 4,
         ReadProblem::WrongFieldCount, "the row has 2 fields where the first row names 3 columns"},
        {"a long row", Format::Csv, header + "a,b,c,d\n", 2, ReadProblem::WrongFieldCount, "4 fields"},
        {"empty XML", Format::KeePassXml, "", 1, ReadProblem::XmlEndsEarly, "end of document"},
        {"not XML", Format::KeePassXml, "Group,Title\n", 1, ReadProblem::NotWellFormedXml, ""},
        {"another document", Format::KeePassXml, "<?xml version=\"1.0\"?>\n<html><body/></html>", 2,
         ReadProblem::NotKeePassXml, "<html>"},
        {"no root", Format::KeePassXml, "<KeePassFile>\n<Meta/>\n</KeePassFile>\n", 3, ReadProblem::NoRoot, "<Root>"},
        {"cut off", Format::KeePassXml, entryStart + "<String><Key>Title</Key><Value>x", 5, ReadProblem::XmlEndsEarly,
         ""},
        {"crossed tags", Format::KeePassXml, entryStart + "<String><Key>Title</Value></Key>\n" + entryEnd, 5,
         ReadProblem::NotWellFormedXml, "Opening and ending tag mismatch"},
        {"a string without its key", Format::KeePassXml,
         entryStart + "\n<String><Value>x</Value></String>\n" + entryEnd, 6, ReadProblem::StringWithoutKey,
         "<String> without <Key>"},
        {"an enciphered value", Format::KeePassXml,
         entryStart + "<String><Key>Password</Key><Value Protected=\"True\">AAEC</Value></String>\n" + entryEnd, 5,
         ReadProblem::EncipheredValue, "Protected"},
        {"junk after the document", Format::KeePassXml, entryStart + entryEnd + "<KeePassFile>", 9,
         ReadProblem::NotWellFormedXml, ""},
        {"groups nested beyond reason", Format::KeePassXml, deep, 1, ReadProblem::GroupsTooDeep, "nested"},
        {"a document type declaration", Format::KeePassXml, billionLaughs, 2, ReadProblem::DocumentType, "DOCTYPE"},
        {"Latin-1, not UTF-8 (CSV)", Format::Csv, header + "\"G\",\"caf\xE9\",\"p\xE4ss\"\n", 2, ReadProblem::NotUtf8,
         "not UTF-8"},
        {"Latin-1, not UTF-8 (XML)", Format::KeePassXml,
         entryStart + "<String><Key>Title</Key><Value>caf\xE9</Value></String>\n" + entryEnd, 5, ReadProblem::NotUtf8,
         "not UTF-8"},
        {"a NUL inside a value", Format::Csv, header + std::string("\"G\",\"ab\0cd\",\"x\"\n", 15), 2,
         ReadProblem::NulByte, "NUL"},
        {"a value beyond the limit", Format::Csv, header + "G," + std::string((1 << 20) + 1, 'v') + ",x\n", 2,
         ReadProblem::ValueTooLong, "limit"},
        {"a group name beyond the limit", Format::KeePassXml,
         "<KeePassFile><Root><Group><Name>R</Name><Group><Name>" + std::string(2000, 'n') +
             "</Name></Group></Group></Root></KeePassFile>",
         1, ReadProblem::GroupNameTooLong, "limit"},
        {"more groups than the limit", Format::Csv, manyGroups, 10002, ReadProblem::TooManyGroups, "limit"},
        {"more columns than the limit", Format::Csv, manyColumns, 1, ReadProblem::TooManyColumns, "limit"},
    };
  }();
  // Every call returns the same static vector.
  return files;
}

// The cases of one format.
inline std::vector<MalformedImportFile> malformedImportFiles(exchange::Format format) {
  // Copies of the matching cases, in table order. A format with no cases gives an empty vector.
  std::vector<MalformedImportFile> chosen;
  for (const MalformedImportFile& file : malformedImportFiles()) {
    if (file.format == format) {
      chosen.push_back(file);
    }
  }
  return chosen;
}

// A test name made of `what`.
inline std::string caseName(const char* what) {
  // Every character that is not an ASCII letter or digit becomes '_'. For example, "Latin-1, not
  // UTF-8 (CSV)" becomes "Latin_1__not_UTF_8__CSV_".
  std::string name = what;
  for (char& c : name) {
    c = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  }
  return name;
}
