// An import file holding one record whose protected fields (id, password, e-mail, notes) are fresh
// secrets (memory_scan.h), for the tests of what an import leaves in memory: the file written with
// no copy left in the test's own memory, and the check that a scan found no copy of any field.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "memory_scan.h"
#include "platform/memory_privacy.h"
#include "store/account_record.h"

namespace memory_scan {

class SecretImportFile {
 public:
  // The file's formats, by the names quorvel-cli's --format takes.
  static constexpr const char* kFormats[] = {"csv", "xml"};

  // Fresh secrets, each placed in `scan` in UTF-8 (the file's form) and in the code page (the form
  // records are read into).
  explicit SecretImportFile(MemoryScan& scan) {
    for (const Secret& secret : secrets_) {
      std::string bytes = secret.utf8();
      utf8Needles_.push_back(scan.add(bytes));
      platform::wipe(bytes);
      bytes = secret.codePageTail();
      codePageNeedles_.push_back(scan.add(bytes));
      platform::wipe(bytes);
    }
  }

  // Writes the file in `format` to `path`: one record "card" in the group "Bank", then `fillers`
  // records without secrets (to make the reading take a while). Its text is made in one buffer that
  // never grows, and overwritten.
  bool write(const std::string& path, const std::string& format, int fillers = 0) const {
    const bool csv = format == "csv";
    const char* const* parts = csv ? kCsvParts : kXmlParts;
    std::string text;
    text.reserve(4096 + static_cast<std::size_t>(fillers) * 160);
    text += parts[0];
    for (std::size_t i = 0; i < std::size(secrets_); ++i) {
      std::string field = secrets_[i].utf8(0);
      text += field;
      platform::wipe(field);
      text += parts[i + 1];
    }
    for (int n = 1; n <= fillers; ++n) {
      text += csv ? "\"Root/Bank\",\"filler " + std::to_string(n) + "\",\"\",\"\",\"\",\"\"\n"
                  : "<Entry><String><Key>Title</Key><Value>filler " + std::to_string(n) + "</Value></String></Entry>";
    }
    text += csv ? "" : kXmlEnd;
    const bool written = writeUnbuffered(path, text);
    platform::wipe(text);
    return written;
  }

  // The record "card" holding the secrets, in the folder's code page, for laying in a folder; the
  // caller wipes it (store::wipeRecord) once laid.
  AccountRecord record() const {
    return {"card", secrets_[0].codePage(), secrets_[1].codePage(), secrets_[2].codePage(), secrets_[3].codePage()};
  }

  // Fails the test for every copy of a field `found` holds, the id left out when `withId` is false
  // (the account list shows it).
  void expectNoCopy(const Found& found, bool withId = true) const {
    ASSERT_FALSE(found.counts.empty()) << "/proc/self/mem could not be read";
    std::string report;
    for (const std::string& place : found.places) {
      report += "\n" + place;
    }
    for (std::size_t i = withId ? 0 : 1; i < std::size(secrets_); ++i) {
      EXPECT_EQ(found.counts[utf8Needles_[i]], 0) << kWhat[i] << " in UTF-8" << report;
      EXPECT_EQ(found.counts[codePageNeedles_[i]], 0) << kWhat[i] << " in the code page" << report;
    }
    describeHits(found);
  }

 private:
  static constexpr const char* kWhat[] = {"the id", "the password", "the e-mail", "the notes"};
  // The file's text around the four fields, in each format.
  static constexpr const char* kCsvParts[] = {
      "\"Group\",\"Title\",\"Username\",\"Password\",\"Email\",\"Notes\"\n\"Root/Bank\",\"card\",\"", "\",\"",
      "\",\"", "\",\"", "\"\n"};
  static constexpr const char* kXmlParts[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile><Root><Group><Name>Root</Name><Group>"
      "<Name>Bank</Name><Entry><String><Key>Title</Key><Value>card</Value></String>"
      "<String><Key>UserName</Key><Value>",
      "</Value></String><String><Key>Password</Key><Value>", "</Value></String><String><Key>Email</Key><Value>",
      "</Value></String><String><Key>Notes</Key><Value>", "</Value></String></Entry>"};
  static constexpr const char* kXmlEnd = "</Group></Group></Root></KeePassFile>\n";

  const Secret secrets_[4] = {Secret::made(Secret::kChinese[0]), Secret::made(Secret::kChinese[1]),
                              Secret::made(Secret::kChinese[2]), Secret::made(Secret::kChinese[3])};
  std::vector<std::size_t> utf8Needles_;
  std::vector<std::size_t> codePageNeedles_;
};

}  // namespace memory_scan
