// Calling a reading off: a reader whose cancel is set stops with ReadProblem::Cancelled and gives no
// records, whichever format; one whose cancel stays clear reads the file whole.
#include <gtest/gtest.h>

#include <string>

#include "awkward_records.h"
#include "exchange/csv_writer.h"
#include "exchange/formats.h"
#include "exchange/keepass_xml_writer.h"

namespace {

TEST(ReadCancel, ASetCancelStopsEitherReaderWithNoRecords) {
  const exchange::ExchangeGroups groups = awkward::groupsOf(50, 5);
  exchange::WriteTally tally;
  const struct {
    const char* what;
    exchange::Format format;
    std::string bytes;
  } cases[] = {
      {"CSV", exchange::Format::Csv, exchange::csvOf(groups)},
      {"KeePass 2 XML", exchange::Format::KeePassXml, exchange::keePassXmlOf(groups, tally)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exchange::ReadCancel cancel{false};
    const exchange::ReadResult whole = exchange::readExchangeFile(c.format, c.bytes, &cancel);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.groups, groups);

    cancel.store(true);
    const exchange::ReadResult stopped = exchange::readExchangeFile(c.format, c.bytes, &cancel);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.failure->problem, exchange::ReadProblem::Cancelled);
    EXPECT_TRUE(stopped.groups.empty());
  }
}

}  // namespace
