/*
 * Checks the fixed 312-byte record layout and the functions that read and write files of such
 * records. The record tests work on bytes in memory; the others put files into a PhonePc's home
 * directory, call the code under test inside Run and compare the files afterwards. Within Run the
 * order is OpenDatabase, LoadPage, reads of ctx.list, then CloseDatabase. The record count is
 * worked out from the file length, so some tests choose lengths that are no multiple of 312.
 */
#include "phone/record_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/phone_record.h"
#include "phone/tests/phone_fixture.h"

namespace txpc::phone {
namespace {

using testing::FailingDos;
using testing::Named;
using testing::People;
using testing::PhonePc;
using testing::RecordBytes;

// Summing the widths while comparing offsets proves that no field overlaps the next or leaves a
// gap. The table must stay in offset order for this to hold.
TEST(PhoneRecord, FieldsLieEndToEndOverThe312Bytes) {
  int offset = 0;
  for (const FieldSpan span : kFieldTable) {
    EXPECT_EQ(span.offset, offset);
    offset += span.width;
  }
  EXPECT_EQ(offset, 312);
  EXPECT_EQ(SpanOf(Field::kPhoneHome).offset, 184);
  EXPECT_EQ(SpanOf(Field::kComment).width, 68);
}

TEST(PhoneRecord, SetCutsOrBlankPadsAndLeavesTheOtherFieldsNul) {
  PhoneRecord record;
  // 25 characters for a field of 19, so "-Maria" is cut; the 3 characters of the zip get 7 blanks.
  record.Set(Field::kFirstName, "Alexandra-Josephine-Maria");
  record.Set(Field::kZip, "123");
  const std::string bytes = record.Bytes();
  EXPECT_EQ(bytes.substr(9, 19), "Alexandra-Josephine");
  EXPECT_EQ(bytes.substr(144, 10), "123       ");
  EXPECT_EQ(bytes.substr(0, 9), std::string(9, '\0'));
  // The last name lies between the two fields set and stays NUL, which is how a field never
  // written differs from one set to an empty text.
  EXPECT_EQ(bytes.substr(28, 20), std::string(20, '\0'));
  EXPECT_EQ(bytes.substr(154), std::string(312 - 154, '\0'));
}

TEST(PhoneRecord, ValueStripsBlanksAndNulsAtBothEndsOnly) {
  // The length 11 is needed because a plain literal would end at its first NUL. The input stops
  // after 20 of the 312 bytes, so the last name lies beyond it and reads as empty.
  PhoneRecord record = PhoneRecord::FromBytes(std::string(9, ' ') + std::string("\0 Ann Lee \0", 11));
  EXPECT_EQ(record.Value(Field::kFirstName), "Ann Lee");
  EXPECT_EQ(record.Raw(Field::kFirstName).substr(0, 11), std::string("\0 Ann Lee \0", 11));
  EXPECT_EQ(record.Value(Field::kLastName), "");
}

// A half goes to the even neighbour: 468 / 312 = 1.5 gives 2, and 780 / 312 = 2.5 gives 2 as well.
// 40000 records do not fit an int16_t and are held at 32767.
TEST(RecordCount, RoundsTheLengthOver312HalvesToEven) {
  struct Case {
    int64_t bytes;
    int16_t records;
  };
  for (const Case c : std::vector<Case>{{0, 0},
                                        {156, 0},
                                        {157, 1},
                                        {311, 1},
                                        {312, 1},
                                        {312 + 156, 2},
                                        {312 + 157, 2},
                                        {2 * 312 + 155, 2},
                                        {2 * 312 + 156, 2},
                                        {2 * 312 + 157, 3},
                                        {int64_t{40000} * 312, 32767}}) {
    EXPECT_EQ(RecordCount(c.bytes), c.records) << c.bytes << " bytes";
  }
}

TEST(LoadLastDatabaseName, FirstStartCreatesTelrosIfoAndTheSampleRecord) {
  PhonePc pc;
  std::string name;
  int16_t top = 0, total = 0;
  pc.Run([&](PhoneContext& ctx) {
    LoadLastDatabaseName(ctx, name);
    ctx.list.listFileName = name;
    OpenDatabase(ctx);
    LoadPage(ctx);
    top = ctx.list.topRecord;
    total = ctx.list.totalRecords;
    CloseDatabase(ctx);
  });
  EXPECT_EQ(name, "PERSONAL.TXP");
  EXPECT_EQ(pc.ReadHome("TELROS.IFO"), "PERSONAL.TXP\r\n");
  EXPECT_EQ(top, 1);
  EXPECT_EQ(total, 1);
  const std::string bytes = pc.ReadHome("PERSONAL.TXP");
  ASSERT_EQ(bytes.size(), 312u);
  EXPECT_EQ(bytes, SampleRecord().Bytes());
  EXPECT_EQ(bytes.substr(0, 9), std::string(9, '\0')) << "the sample has no key";
  for (const FieldSpan span : kFieldTable) {
    if (span.offset == 0) continue;
    const std::string field = bytes.substr(static_cast<size_t>(span.offset), static_cast<size_t>(span.width));
    EXPECT_EQ(field.find('\0'), std::string::npos) << "field at " << span.offset << " is blank-padded";
    EXPECT_NE(field.find_first_not_of(' '), std::string::npos) << "field at " << span.offset << " is written";
  }
}

TEST(LoadLastDatabaseName, ReadsTheFirstLineWithoutLeadingBlanksAndTakesAnEmptyOrBadFileAsMissing) {
  struct Case {
    std::string content;
    std::string name;
    std::string fileAfter;
  };
  // An empty or blank first line counts as no name, so the default is used and written back. The
  // overlong line also gives the default, but its file is not rewritten.
  for (const Case& c : std::vector<Case>{
           {"  WORK.TXP\r\nOTHER.TXP\r\n", "WORK.TXP", "  WORK.TXP\r\nOTHER.TXP\r\n"},
           {"", "PERSONAL.TXP", "PERSONAL.TXP\r\n"},
           {"   \r\n", "PERSONAL.TXP", "PERSONAL.TXP\r\n"},
           // A line too long for a string: a bad file, left as it is.
           {std::string(40'000, 'W') + "\r\n", "PERSONAL.TXP", std::string(40'000, 'W') + "\r\n"}}) {
    PhonePc pc;
    pc.WriteHome("TELROS.IFO", c.content);
    std::string name;
    pc.Run([&](PhoneContext& ctx) { LoadLastDatabaseName(ctx, name); });
    EXPECT_EQ(name, c.name) << c.content.substr(0, 20);
    EXPECT_EQ(pc.ReadHome("TELROS.IFO"), c.fileAfter) << c.content.substr(0, 20);
    EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TELROS.$$$")));
  }
}

TEST(LoadLastDatabaseName, ATelrosIfoThatCannotBeReadGivesPersonalTxpAndStaysAsItIs) {
  PhonePc pc;
  pc.WriteHome("TELROS.IFO", "WORK.TXP\r\n");
  std::string name;
  pc.Run([&](PhoneContext& ctx) {
    // 0x3D is the DOS call that opens an existing file. Counting the failures shows that the open
    // was tried and refused, not skipped.
    const FailingDos open(ctx.machine, 0x3D, "TELROS.IFO");
    LoadLastDatabaseName(ctx, name);
    EXPECT_GE(open.Failures(), 1);
  });
  EXPECT_EQ(name, "PERSONAL.TXP");
  EXPECT_EQ(pc.ReadHome("TELROS.IFO"), "WORK.TXP\r\n");
}

struct Opened {
  int16_t top = 0;
  int16_t total = 0;
  int16_t rows = 0;
  std::vector<std::string> firstNames;
};

// Returns the list state as it was before closing. returnRecord 0 asks for the default page near
// the end of the file; another value becomes the first record of the page. Slots count from 1.
Opened Open(PhonePc& pc, const std::string& name, int16_t returnRecord = 0) {
  Opened o;
  pc.Run(
      [&](PhoneContext& ctx) {
        ctx.list.returnRecord = returnRecord;
        OpenDatabase(ctx);
        LoadPage(ctx);
        o = {ctx.list.topRecord, ctx.list.totalRecords, ctx.list.rowsOnPage, {}};
        for (int16_t i = 1; i <= ctx.list.rowsOnPage; ++i)
          o.firstNames.push_back(ctx.list.Slot(i).Value(Field::kFirstName));
        CloseDatabase(ctx);
      },
      name);
  return o;
}

// Unlike PERSONAL.TXP, which gets a sample record on the first start, this file is created with no
// bytes. topRecord is 1 even though there is no record 1.
TEST(OpenDatabase, AnEmptyDatabaseOfAnotherNameStaysEmpty) {
  PhonePc pc;
  const Opened o = Open(pc, "WORK.TXP");
  EXPECT_EQ(o.total, 0);
  EXPECT_EQ(o.rows, 0);
  EXPECT_EQ(o.top, 1);
  EXPECT_TRUE(std::filesystem::exists(pc.HomeFile("WORK.TXP")));
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), "");
}

// By default the top is total - 14 but at least 1: 30 records start at 16 and show 15 rows. A
// return record can fill 16 rows, as 40 records from 1 do, or fewer near the end: 30 - 25 + 1 = 6.
TEST(OpenDatabase, ThePageStartsFifteenFromTheEndOrAtTheReturnRecord) {
  struct Case {
    int records;
    int16_t returnRecord;
    int16_t top;
    int16_t rows;
  };
  for (const Case c : std::vector<Case>{{30, 0, 16, 15},
                                        {10, 0, 1, 10},
                                        {15, 0, 1, 15},
                                        {16, 0, 2, 15},
                                        {40, 0, 26, 15},
                                        {30, 25, 25, 6},
                                        {40, 1, 1, 16}}) {
    PhonePc pc;
    pc.WriteRecords("WORK.TXP", People(c.records));
    const Opened o = Open(pc, "WORK.TXP", c.returnRecord);
    SCOPED_TRACE(std::to_string(c.records) + " records, return " + std::to_string(c.returnRecord));
    EXPECT_EQ(o.total, c.records);
    EXPECT_EQ(o.top, c.top);
    EXPECT_EQ(o.rows, c.rows);
    ASSERT_FALSE(o.firstNames.empty());
    EXPECT_EQ(o.firstNames.front(), "Person " + std::to_string(c.top));
    EXPECT_EQ(o.firstNames.back(), "Person " + std::to_string(c.top + c.rows - 1));
  }
}

// Three records and 156 bytes make 1092 / 312 = 3.5, counted as 4, so the tail becomes a row of
// its own. Two records and 156 bytes make 2.5, counted as 2, and the tail is left out.
TEST(OpenDatabase, AHalfRecordTailCountsByRoundingAndReadsAsBlanksWithoutGrowingTheFile) {
  for (const size_t tail : {size_t{156}, size_t{157}}) {
    PhonePc pc;
    const std::string bytes = RecordBytes(People(3)) + std::string(tail, 'x');
    pc.WriteHome("WORK.TXP", bytes);
    const Opened o = Open(pc, "WORK.TXP");
    SCOPED_TRACE("tail " + std::to_string(tail));
    EXPECT_EQ(o.total, 4) << "3.5 rounds to the even 4, 3.503 to the nearest 4";
    EXPECT_EQ(o.rows, o.total);
    EXPECT_EQ(pc.ReadHome("WORK.TXP"), bytes) << "a read writes nothing";
  }
  PhonePc even;
  even.WriteHome("WORK.TXP", RecordBytes(People(2)) + std::string(156, 'x'));
  EXPECT_EQ(Open(even, "WORK.TXP").total, 2) << "2.5 rounds to 2";
}

// AppendRecord takes the record from a list slot and the target by name, so this test needs no
// OpenDatabase first. The key is set to show that it is copied along with the form fields.
TEST(AppendRecord, WritesTheSlotBehindTheLastRecordOfTheTarget) {
  PhonePc pc;
  pc.WriteRecords("CLPBOARD.DAT", {Named("First")});
  PhoneRecord copied = Named("Copied", "Record");
  copied.Set(Field::kKey, "17");
  pc.Run([&](PhoneContext& ctx) {
    ctx.list.Slot(3) = copied;
    AppendRecord(ctx, "CLPBOARD.DAT", 3);
    AppendRecord(ctx, "NEW.DAT", 3);
  });
  EXPECT_EQ(pc.ReadHome("CLPBOARD.DAT"), RecordBytes({Named("First"), copied}));
  EXPECT_EQ(pc.ReadHome("NEW.DAT"), copied.Bytes()) << "a missing target is created";
}

TEST(AppendAllRecords, AppendsEverySourceRecordInOrder) {
  PhonePc pc;
  pc.WriteRecords("QUERY.DAT", People(3));
  pc.WriteRecords("CLPBOARD.DAT", {Named("Kept")});
  pc.Run([&](PhoneContext& ctx) { AppendAllRecords(ctx, "QUERY.DAT", "CLPBOARD.DAT"); });
  std::vector<PhoneRecord> want{Named("Kept")};
  for (const PhoneRecord& r : People(3)) want.push_back(r);
  EXPECT_EQ(pc.ReadHome("CLPBOARD.DAT"), RecordBytes(want));
  EXPECT_EQ(pc.ReadHome("QUERY.DAT"), RecordBytes(People(3)));
}

}  // namespace
}  // namespace txpc::phone
