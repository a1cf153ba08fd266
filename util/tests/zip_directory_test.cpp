/*
 * Checks how ReadZipDirectory turns archive bytes held in memory into rows, a size total and an
 * end-record flag. BuildZip makes the bytes from a ZipLayout, and Read serves them through a
 * callback taking an offset and a count. One test compares all three results over a table of
 * intact and damaged archives; the other covers a very large member count and RowSize.
 */
#include "util/zip_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/testing/zip_writer.h"

namespace txpc::util {
namespace {

using machine::testing::BuildZip;
using machine::testing::ZipLayout;
using machine::testing::ZipMember;

ZipDirectory Read(const std::string& bytes) {
  return ReadZipDirectory(bytes.size(), [&](uint64_t offset, size_t count) {
    // substr throws when the offset is beyond the end, so such reads give an empty string; a read
    // that straddles the end comes back short.
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
  });
}

ZipLayout TwoMembers() {
  ZipLayout layout;
  layout.members = {ZipMember("ONE.TXT", "1234567"), ZipMember("a_long_member_name.text", "xy")};
  layout.members[0].comment = "a file comment to step over";
  layout.members[0].extra = std::string(9, '\0');
  return layout;
}

struct Case {
  const char* what;
  std::string bytes;
  bool found;
  // A row is the name cut or padded to 12 characters, a space, then the size.
  std::vector<std::string> rows;
  uint64_t total;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const std::vector<std::string> two = {"ONE.TXT      7", "a_long_membe 2"};
  cases.push_back({"two members, comments and extras stepped over", BuildZip(TwoMembers()), true, two, 9});
  cases.push_back({"an empty archive: its record at offset 0 is not searched", BuildZip({}), false, {}, 0});
  ZipLayout withSignature = TwoMembers();
  // The record's fields are then taken from the comment's text, so the end record counts as found
  // but yields no rows.
  withSignature.comment = "PK\x05\x06 inside the comment";
  cases.push_back({"a comment holding the signature: the last match wins and stops the walk",
                   BuildZip(withSignature),
                   true,
                   {},
                   0});
  ZipLayout longComment = TwoMembers();
  // With the 22-byte end record, this puts the record's start 1,375 bytes before the end of the
  // file.
  longComment.comment = std::string(1353, 'c');
  cases.push_back({"a 1,353-byte comment is still found", BuildZip(longComment), true, two, 9});
  longComment.comment += "c";
  cases.push_back({"a 1,354-byte comment is not", BuildZip(longComment), false, {}, 0});
  ZipLayout overCounted = TwoMembers();
  overCounted.declaredEntries = 40;
  cases.push_back({"more entries declared than headers", BuildZip(overCounted), true, two, 9});
  ZipLayout pastEnd = TwoMembers();
  pastEnd.directoryOffset = 0x7ffffff0;
  cases.push_back({"a directory offset past the end", BuildZip(pastEnd), true, {}, 0});
  ZipLayout atStart = TwoMembers();
  atStart.directoryOffset = 0;
  cases.push_back({"an offset at a local header, not a central one", BuildZip(atStart), true, {}, 0});
  std::string truncated = BuildZip(TwoMembers());
  const size_t directory = truncated.find("PK\x01\x02");
  // The first header's 46 fixed bytes and 7-byte name end at 53, before the cut, so its row
  // survives.
  truncated.erase(directory + 60, 30);  // the second header cut short
  cases.push_back({"a truncated central directory", truncated, true, {"ONE.TXT      7"}, 7});
  return cases;
}

TEST(ZipDirectoryTest, RowsAndTotalsOfWellFormedAndDamagedArchives) {
  for (const Case& c : Cases()) {
    const ZipDirectory read = Read(c.bytes);
    EXPECT_EQ(read.endRecordFound, c.found) << c.what;
    EXPECT_EQ(read.rows, c.rows) << c.what;
    EXPECT_EQ(read.totalSize, c.total) << c.what;
  }
}

TEST(ZipDirectoryTest, SixtyFiveThousandMembersAndNineDigitSizes) {
  ZipLayout layout;
  // 65,535 is the largest count the end record's 16-bit entry field can hold.
  for (int i = 0; i < 65535; ++i) layout.members.emplace_back("F" + std::to_string(i), "");
  const ZipDirectory many = Read(BuildZip(layout));
  ASSERT_EQ(many.rows.size(), 65535u);
  EXPECT_EQ(many.rows.back(), "F65534       0");
  // A size of nine digits keeps eight in the row, and the tagged total adds those.
  const std::string row = "BIG.DAT      12345678";
  EXPECT_EQ(RowSize(row), 12345678u);
}

}  // namespace
}  // namespace txpc::util
