// KeePass 2 XML: what the writer puts in a file, what the reader takes from files KeePassXC writes,
// and the line and element named when a file is malformed.
#include <gtest/gtest.h>

#include <string>

#include "awkward_records.h"
#include "exchange/keepass_xml_reader.h"
#include "exchange/keepass_xml_writer.h"
#include "malformed_import_files.h"

namespace {

using awkward::gb;
using exchange::ExchangeGroup;
using exchange::ExchangeGroups;

// A file as keepassxc-cli export writes it, cut down to what matters, with a bit of everything the
// reader must leave out, count or move into the notes.
const std::string keePassXcFile = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<KeePassFile>
	<Meta>
		<Generator>KeePassXC</Generator>
		<RecycleBinEnabled>True</RecycleBinEnabled>
		<RecycleBinUUID>YmluYmluYmluYmluYmluYg==</RecycleBinUUID>
		<Binaries><Binary ID="0">aGVsbG8=</Binary></Binaries>
	</Meta>
	<Root>
		<Group>
			<UUID>cm9vdHJvb3Ryb290cm9vdA==</UUID>
			<Name>Passwords</Name>
			<IconID>48</IconID>
			<Entry>
				<UUID>ZW50cnllbnRyeWVudHJ5ZQ==</UUID>
				<String><Key>Title</Key><Value>at the root</Value></String>
			</Entry>
			<Group>
				<UUID>aW50ZXJuZXRpbnRlcm5ldA==</UUID>
				<Name>Internet</Name>
				<Times><CreationTime>2026-12-12T20:22:14Z</CreationTime></Times>
				<Group>
					<UUID>bWFpbG1haWxtYWlsbWFpbA==</UUID>
					<Name>Mail</Name>
					<Entry>
						<UUID>Z21haWxnbWFpbGdtYWlsZw==</UUID>
						<IconID>0</IconID>
						<Tags>work;mail</Tags>
						<String><Key>Notes</Key><Value>line1
line2</Value></String>
						<String><Key>Password</Key><Value ProtectInMemory="True">s3cret "x" &lt;&amp;&gt;</Value></String>
						<String><Key>Title</Key><Value>邮箱</Value></String>
						<String><Key>URL</Key><Value>https://mail.example.com</Value></String>
						<String><Key>UserName</Key><Value>bob</Value></String>
						<String><Key>Email</Key><Value>bob@example.com</Value></String>
						<String><Key>otp</Key><Value></Value></String>
						<String><Key>Recovery code</Key><Value>1234-5678</Value></String>
						<Binary><Key>scan.png</Key><Value Ref="0"/></Binary>
						<AutoType><Enabled>True</Enabled><Association><Window>x</Window></Association></AutoType>
						<History>
							<Entry><String><Key>Title</Key><Value>old title</Value></String></Entry>
							<Entry><String><Key>Title</Key><Value>older title</Value></String></Entry>
						</History>
					</Entry>
				</Group>
			</Group>
			<Group>
				<UUID>YmluYmluYmluYmluYmluYg==</UUID>
				<Name>Recycle Bin</Name>
				<Entry><String><Key>Title</Key><Value>thrown away</Value></String></Entry>
				<Group><Name>inside the bin</Name><Entry><String><Key>Title</Key><Value>also</Value></String></Entry></Group>
			</Group>
			<Group>
				<UUID>ZW1wdHllbXB0eWVtcHR5ZQ==</UUID>
				<Name>Empty</Name>
			</Group>
		</Group>
		<DeletedObjects/>
	</Root>
</KeePassFile>
)";

// The sample holds history, an attachment, a recycle bin with a group inside, an empty group and
// an empty value, so each count in the tally below has a case to meet.
TEST(KeePassXmlReader, TakesTheRecordsOfAKeePassXcExport) {
  const exchange::ReadResult read = exchange::readKeePassXml(keePassXcFile);
  ASSERT_TRUE(read.ok()) << "line " << read.failure->line << ": " << read.failure->detail;

  // Groups by their path without the root; the root's own entries in a group named as the root;
  // groups without entries kept; the recycle bin and everything in it left out.
  ASSERT_EQ(read.groups.size(), 4U);
  // The root's own entry makes a group of the root's name. Groups follow document order, and a
  // child is named by its path below the root, which is why Mail appears as "Internet/Mail".
  EXPECT_EQ(read.groups[0].name, "Passwords");
  EXPECT_EQ(read.groups[1].name, "Internet");
  EXPECT_EQ(read.groups[2].name, "Internet/Mail");
  EXPECT_EQ(read.groups[3].name, "Empty");
  // Internet holds only a subgroup and Empty holds nothing, yet each is still a group of its own.
  EXPECT_TRUE(read.groups[1].records.empty());
  EXPECT_TRUE(read.groups[3].records.empty());
  ASSERT_EQ(read.groups[0].records.size(), 1U);
  EXPECT_EQ(read.groups[0].records[0], (AccountRecord{"at the root", "", "", "", ""}));

  ASSERT_EQ(read.groups[2].records.size(), 1U);
  const AccountRecord& mail = read.groups[2].records[0];
  // The title comes back in the stored form that gb gives. The password has its entities decoded,
  // and ProtectInMemory makes no difference to its value. The Email string becomes a field of its
  // own, not a line of the notes.
  EXPECT_EQ(mail.name, gb("邮箱"));
  EXPECT_EQ(mail.id, "bob");
  EXPECT_EQ(mail.password, "s3cret \"x\" <&>");
  EXPECT_EQ(mail.email, "bob@example.com");
  // Values with no field of their own follow the notes as lines, in the order found; empty ones
  // are not added. Line breaks become CRLF.
  EXPECT_EQ(mail.info,
            "line1\r\nline2\r\nURL: https://mail.example.com\r\nRecovery code: 1234-5678\r\nTags: work;mail");

  // The history entries, the attachment and the two entries in the bin and its subgroup are
  // counted but never imported. movedToNotes is 3, for URL, Recovery code and Tags; the empty otp
  // value adds nothing. Tags is the last line of the notes even though its element comes before
  // the strings.
  EXPECT_EQ(read.tally.records, 2);
  EXPECT_EQ(read.tally.groups, 4);
  EXPECT_EQ(read.tally.history, 2);
  EXPECT_EQ(read.tally.attachments, 1);
  EXPECT_EQ(read.tally.recycled, 2);
  EXPECT_EQ(read.tally.movedToNotes, 3);
  EXPECT_EQ(read.tally.beyondGbk, 0);
}

// "<RecycleBinEnabled>True" is 19 plus 4 characters, the 23 replaced. With the bin switched off
// its two entries count as records, 2 plus 2 making 4, and its groups take places 3 and 4 in
// document order, which moves Empty to place 5.
TEST(KeePassXmlReader, ARecycleBinThatIsSwitchedOffIsAGroupLikeAnyOther) {
  std::string file = keePassXcFile;
  file.replace(file.find("<RecycleBinEnabled>True"), 23, "<RecycleBinEnabled>False");
  const exchange::ReadResult read = exchange::readKeePassXml(file);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.tally.recycled, 0);
  EXPECT_EQ(read.tally.records, 4);
  EXPECT_EQ(read.groups[3].name, "Recycle Bin");
  EXPECT_EQ(read.groups[4].name, "Recycle Bin/inside the bin");
}

// The root R has no entries, so it gives no group and its child is groups[0]. A line break in a
// name becomes a space, and the CR from &#13; together with the LF after it make one space, giving
// "a b". The group name and the title make flattenedNames 2. The emoji and 𠀀 make beyondGbk 2, and
// the group name still comes in whole.
TEST(KeePassXmlReader, NamesKeepNoLineBreakAndCharactersBeyondGbkAreCounted) {
  const exchange::ReadResult read = exchange::readKeePassXml(
      "<KeePassFile><Root><Group><Name>R</Name><Group><Name>two\nlines 😀</Name><Entry>"
      "<String><Key>Title</Key><Value>a&#13;\nb</Value></String>"
      "<String><Key>Notes</Key><Value>𠀀</Value></String>"
      "</Entry></Group></Group></Root></KeePassFile>");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.groups[0].name, gb("two lines 😀"));
  EXPECT_EQ(read.groups[0].records[0].name, "a b");
  EXPECT_EQ(read.tally.flattenedNames, 2);
  EXPECT_EQ(read.tally.beyondGbk, 2);
}

TEST(KeePassXmlReader, GroupsWithABlankNameGiveTheirEntriesToImported) {
  // The store refuses a blank group name; the entries of such groups, and of a root without a name,
  // come in all the same.
  const exchange::ReadResult read = exchange::readKeePassXml(
      "<KeePassFile><Root><Group><Name></Name><Entry><String><Key>Title</Key><Value>in the root</Value></String>"
      "</Entry><Group><Name> \t</Name><Entry><String><Key>Title</Key><Value>blank</Value></String></Entry></Group>"
      "<Group><Name>\u3000</Name><Group><Name>below</Name></Group></Group>"
      "</Group></Root></KeePassFile>");
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.groups.size(), 4U);
  EXPECT_EQ(read.groups[0], (exchange::ExchangeGroup{"Imported", {{"in the root", "", "", "", ""}}}));
  EXPECT_EQ(read.groups[1], (exchange::ExchangeGroup{"Imported", {{"blank", "", "", "", ""}}}));
  EXPECT_EQ(read.groups[2].name, "Imported");
  EXPECT_EQ(read.groups[3].name, gb("\u3000/below")) << "a path below a blank name is no blank name";
  EXPECT_EQ(read.tally.unnamedGroups, 3);
}

// The expected pieces pin the layout: an outer group "Quorvel" around the stored groups, six tabs
// before each Value, the notes' CRLF written as LF, the password's Value marked ProtectInMemory,
// and Email as a String of its own.
TEST(KeePassXmlWriter, WritesWhatKeePassReads) {
  ExchangeGroups groups{{gb("网站"), {{gb("名"), "id", "pw", "e@x.cn", "a\r\nb"}}}};
  exchange::WriteTally tally;
  const std::string xml = exchange::keePassXmlOf(groups, tally);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << xml;
  for (const std::string& expected :
       {std::string("<Name>Quorvel</Name>"), std::string("<Name>网站</Name>"),
        std::string("<Key>Title</Key>\n\t\t\t\t\t\t<Value>名</Value>"),
        std::string("<Key>UserName</Key>\n\t\t\t\t\t\t<Value>id</Value>"),
        std::string("<Key>Password</Key>\n\t\t\t\t\t\t<Value ProtectInMemory=\"True\">pw</Value>"),
        std::string("<Key>Notes</Key>\n\t\t\t\t\t\t<Value>a\nb</Value>"),
        std::string("<Key>Email</Key>\n\t\t\t\t\t\t<Value>e@x.cn</Value>")}) {
    EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
  }
  EXPECT_EQ(tally.controlCharacterTexts, 0);
}

// The bell cannot be written in XML 1.0, so it is dropped and the name comes back as "bell";
// controlCharacterTexts counts the one text that lost it.
TEST(KeePassXmlWriter, ControlCharactersXmlCannotCarryAreLeftOutAndCounted) {
  ExchangeGroups groups{{"g", {{"bell\x07", "", "", "", "lone\rcarriage return"}}}};
  exchange::WriteTally tally;
  const exchange::ReadResult read = exchange::readKeePassXml(exchange::keePassXmlOf(groups, tally));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(tally.controlCharacterTexts, 1);
  EXPECT_EQ(read.groups[0].records[0].name, "bell");
  // A lone CR is no line break of the notes: it goes out as a character reference and comes back.
  EXPECT_EQ(read.groups[0].records[0].info, "lone\rcarriage return");
}

// Beyond equality this checks the counts: all 120 records, nothing moved to the notes or
// flattened, and at least one text beyond GBK. That shows the awkward set holds such characters
// and that they still come back equal.
TEST(KeePassXml, EveryAwkwardRecordComesBackByteForByte) {
  const ExchangeGroups groups = awkward::groupsOf(120, 7);
  exchange::WriteTally tally;
  const exchange::ReadResult read = exchange::readKeePassXml(exchange::keePassXmlOf(groups, tally));
  ASSERT_TRUE(read.ok()) << "line " << read.failure->line << ": " << read.failure->detail;
  EXPECT_EQ(read.groups, groups);
  EXPECT_EQ(read.tally.records, 120);
  EXPECT_EQ(read.tally.movedToNotes, 0);
  EXPECT_EQ(read.tally.flattenedNames, 0);
  EXPECT_GT(read.tally.beyondGbk, 0);
}

class KeePassXmlMalformed : public testing::TestWithParam<MalformedImportFile> {};

// The cases come from malformedImportFiles for this format. A failed read gives no group at all,
// and its detail is shown when the line or the problem differs.
TEST_P(KeePassXmlMalformed, NamesTheLineAndTheProblemAndGivesNoRecords) {
  const exchange::ReadResult read = exchange::readKeePassXml(GetParam().file);
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(read.groups.empty());
  EXPECT_EQ(read.failure->line, GetParam().line) << read.failure->detail;
  EXPECT_EQ(read.failure->problem, GetParam().problem) << read.failure->detail;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeePassXmlMalformed,
                         testing::ValuesIn(malformedImportFiles(exchange::Format::KeePassXml)),
                         [](const testing::TestParamInfo<MalformedImportFile>& info) {
                           return caseName(info.param.what);
                         });

// A root element other than KeePassFile is named in the detail; for crossed tags the detail is the
// XML parser's message.
TEST(KeePassXmlReader, NamesTheElementAndGivesTheParsersOwnWords) {
  const exchange::ReadResult other = exchange::readKeePassXml("<html><body/></html>");
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.failure->detail, "html");
  const exchange::ReadResult crossed = exchange::readKeePassXml("<KeePassFile><Root></KeePassFile></Root>");
  ASSERT_FALSE(crossed.ok());
  EXPECT_EQ(crossed.failure->detail, "Opening and ending tag mismatch") << "without Qt's full stop";
}

}  // namespace
