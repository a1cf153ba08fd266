/*
 * Inserts and erases records in a database opened on an emulated machine, then compares the whole
 * file and the list's counters with what they should be. RunOnRow opens the database, loads a
 * page, places the cursor and runs one command, while the keys or clicks that answer it are
 * already queued. Erasing copies the remaining records to TMP.TMP, deletes the database and
 * renames the copy. The last tests make one of those DOS calls fail and check where the records
 * end up.
 */
#include "phone/record_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/interrupts.h"
#include "machine/machine.h"
#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"

namespace txpc::phone {
namespace {

using testing::FailingDos;
using testing::kMs;
using testing::Named;
using testing::People;
using testing::PhonePc;
using testing::RecordBytes;

// Opens the list at returnRecord (0: the end), puts the cursor on row, runs
// the command and closes the list.
struct ListAfter {
  // Copied from the list state after the command but before CloseDatabase.
  int16_t total = 0;
  int16_t top = 0;
  int16_t rows = 0;
  int16_t cursor = 0;
  int16_t added = 0;
};

ListAfter RunOnRow(PhonePc& pc, int16_t returnRecord, int16_t row, void (*command)(PhoneContext&),
                   const std::function<void(PhoneContext&)>& during = {}) {
  ListAfter after;
  pc.Run(
      [&](PhoneContext& ctx) {
        ctx.list.returnRecord = returnRecord;
        OpenDatabase(ctx);
        LoadPage(ctx);
        ctx.list.cursorRow = row;
        // Runs once the database is open and the page loaded, so a DOS failure set up here can't
        // disturb the opening.
        if (during) during(ctx);
        command(ctx);
        after = {ctx.list.totalRecords, ctx.list.topRecord, ctx.list.rowsOnPage, ctx.list.cursorRow,
                 ctx.list.recordAdded};
        CloseDatabase(ctx);
      },
      "WORK.TXP");
  return after;
}

// The record the form leaves after Esc at once: the first name visited.
PhoneRecord LeftAtOnce() {
  PhoneRecord record;
  // Setting even an empty text marks the field as visited: it is filled with blanks, whereas
  // untouched fields keep their NUL bytes. The comparison of raw bytes depends on this.
  record.Set(Field::kFirstName, "");
  return record;
}

TEST(InsertRecord, OnRowOneOfRecordSevenShiftsSevenToTheEndDownByOne) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(10));
  pc.Input().Key(500 * kMs, "Esc");
  // Record 7 is the top of the page, so row 1 is record 7 itself and the new record takes index 6
  // in the file. Rows on the page are then 11 - 7 + 1 = 5.
  const ListAfter after = RunOnRow(pc, 7, 1, InsertRecord);
  std::vector<PhoneRecord> want = People(10);
  want.insert(want.begin() + 6, LeftAtOnce());
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(want));
  EXPECT_EQ(after.total, 11);
  EXPECT_EQ(after.rows, 5) << "records 7 to 11 on the page";
  EXPECT_EQ(after.cursor, 1);
  EXPECT_EQ(after.added, 0);
}

TEST(InsertRecord, OnTheBottomOfFileRowAppendsAndMovesToTheBottomRow) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  pc.Input().Key(500 * kMs, "Esc");
  // Three records fill rows 1 to 3, so row 4 is the bottom-of-file row. After the append that row
  // is number 5, and the cursor goes there, ready for another record.
  const ListAfter after = RunOnRow(pc, 0, 4, InsertRecord);
  std::vector<PhoneRecord> want = People(3);
  want.push_back(LeftAtOnce());
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(want));
  EXPECT_EQ(after.total, 4);
  EXPECT_EQ(after.rows, 4);
  EXPECT_EQ(after.cursor, 5);
  EXPECT_EQ(after.added, 1);
}

TEST(InsertRecord, TheTypedFieldsAreWrittenAsTheNewRecord) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(2));
  pc.Input().Hm().TypeAt(500 * kMs, "Jo");
  pc.Input().Keys(2000 * kMs, {"Enter", "Esc"}, 500 * kMs);
  // Falls between the Enter at 2000 ms and the Esc at 2500 ms, so the text lands in the last name.
  // Machine time decides the order, not the order of these calls.
  pc.Input().Hm().TypeAt(2200 * kMs, "Smith");
  RunOnRow(pc, 0, 1, InsertRecord);
  const std::vector<PhoneRecord> records = pc.ReadRecords("WORK.TXP");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Raw(Field::kFirstName), "Jo" + std::string(17, ' '));
  EXPECT_EQ(records[0].Raw(Field::kLastName), "Smith" + std::string(15, ' '));
  EXPECT_EQ(records[0].Raw(Field::kAddress1), std::string(30, '\0')) << "never visited";
  // The insert was made on row 1, so the former first record is now second.
  EXPECT_EQ(records[1], People(2)[0]);
}

// When the delete question gets its answer; the tests time their looks at the screen from here.
constexpr uint64_t kAnswerAt = 500 * kMs;

TEST(EraseRecord, EnterRemovesTheRecordAndLeavesNoScratchFile) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(5));
  pc.Input().Key(kAnswerAt, "Enter");
  const ListAfter after = RunOnRow(pc, 0, 2, EraseRecord);
  std::vector<PhoneRecord> want = People(5);
  // Row 2 of a page that starts at record 1 is index 1.
  want.erase(want.begin() + 1);
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(want));
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TMP.TMP")));
  EXPECT_EQ(after.total, 4);
  EXPECT_EQ(after.top, 1);
  EXPECT_EQ(after.cursor, 5) << "the bottom-of-file row";
}

TEST(EraseRecord, EscOrTheRedButtonChangesNothing) {
  for (const bool byClick : {false, true}) {
    PhonePc pc;
    pc.WriteRecords("WORK.TXP", People(3));
    if (byClick) {
      pc.Input().Click(kAnswerAt, 586, 158);
    } else {
      pc.Input().Key(kAnswerAt, "Esc");
    }
    const ListAfter after = RunOnRow(pc, 0, 1, EraseRecord);
    EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(People(3))) << byClick;
    // The cursor staying on its row is a second sign that nothing ran, since a completed erase
    // moves it to the bottom-of-file row.
    EXPECT_EQ(after.cursor, 1);
  }
}

TEST(EraseRecord, TheGreenButtonConfirmsAndTheConfirmationIsShownUntilThen) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  pc.Input().Click(kAnswerAt, 560, 158);
  bool asked = false;
  // Looks 100 ms before the click, while the question is still waiting.
  pc.Input().Hm().At(kAnswerAt - 100 * kMs, [&](machine::Machine&) {
    asked = pc.SystemTextAt("Delete the highlighted record?", 300, 151, 8, 15);
  });
  RunOnRow(pc, 0, 3, EraseRecord);
  EXPECT_TRUE(asked);
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes({People(3)[0], People(3)[1]}));
}

TEST(EraseRecord, TheOnlyRecordOfPersonalTxpGivesWayToTheSampleAgain) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", {Named("Only")});
  pc.Input().Key(kAnswerAt, "Enter");
  int16_t total = 0;
  // No list name is passed, so the fixture's own default is opened. An emptied PERSONAL.TXP gets
  // the sample record when it is reopened; an emptied WORK.TXP stays empty, as the failed rename
  // below shows.
  pc.Run([&](PhoneContext& ctx) {
    OpenDatabase(ctx);
    LoadPage(ctx);
    ctx.list.cursorRow = 1;
    EraseRecord(ctx);
    total = ctx.list.totalRecords;
    CloseDatabase(ctx);
  });
  EXPECT_EQ(pc.ReadHome("PERSONAL.TXP"), SampleRecord().Bytes());
  EXPECT_EQ(total, 1);
}

TEST(EraseRecord, AStaleScratchFileLongerThanTheDatabaseBringsNothingBack) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  // Only two records are copied over these eight. If the old file weren't emptied first, six of
  // its records would follow them into the database.
  pc.WriteRecords("TMP.TMP", People(8));
  pc.Input().Key(kAnswerAt, "Enter");
  RunOnRow(pc, 0, 1, EraseRecord);
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes({People(3)[1], People(3)[2]}));
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TMP.TMP")));
}

struct FailedErase {
  // A count of at least 1 proves that the program really met the failure, so the test can't pass
  // without it.
  int failures = 0;
  bool said = false;
  ListAfter after;
};

// EraseRecord on row 1 of WORK.TXP's three records, Enter to its question,
// with the DOS request function on name failing; whether message stands 50
// ticks from the end of the copy.
FailedErase EraseWhileFailing(PhonePc& pc, uint8_t function, const std::string& name,
                              std::string_view message) {
  pc.WriteRecords("WORK.TXP", People(3));
  pc.Input().Key(kAnswerAt, "Enter");
  FailedErase erase;
  pc.Input().Hm().At(kAnswerAt + 1000 * kMs,
                     [&](machine::Machine&) { erase.said = pc.SystemTextAt(message, 303, 151, 8, 14); });
  // Declared out here so that the count can still be read after the run, but created inside it
  // because it needs the running machine.
  std::unique_ptr<FailingDos> failing;
  erase.after = RunOnRow(pc, 0, 1, EraseRecord, [&](PhoneContext& ctx) {
    failing = std::make_unique<FailingDos>(ctx.machine, function, name);
  });
  erase.failures = failing->Failures();
  return erase;
}

TEST(EraseRecord, ARenameThatFailsAfterTheDeleteKeepsTheRecordsInTmpTmpAndSaysSo) {
  PhonePc pc;
  // 0x56 is the DOS rename. By then WORK.TXP is already deleted, so TMP.TMP is the only copy of
  // the records and must not be removed.
  const FailedErase erase = EraseWhileFailing(pc, 0x56, "TMP.TMP", "Records kept in TMP.TMP !!");
  EXPECT_GE(erase.failures, 1);
  EXPECT_TRUE(erase.said);
  EXPECT_EQ(pc.ReadHome("TMP.TMP"), RecordBytes({People(3)[1], People(3)[2]}));
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), "") << "reopened empty; the records are in TMP.TMP";
  EXPECT_EQ(erase.after.total, 0);
}

TEST(EraseRecord, ADeleteThatFailsKeepsTheDatabaseAndRemovesTheScratchFile) {
  PhonePc pc;
  // 0x41 is the DOS delete. Here the database file still exists, so the scratch copy can go.
  const FailedErase erase = EraseWhileFailing(pc, 0x41, "WORK.TXP", "Can't update WORK.TXP !!");
  EXPECT_GE(erase.failures, 1);
  EXPECT_TRUE(erase.said);
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TMP.TMP")));
  EXPECT_TRUE(std::filesystem::exists(pc.HomeFile("WORK.TXP")));
  // A record is 312 bytes. Only the first two are compared, and they are the ones that were to be
  // kept.
  EXPECT_EQ(pc.ReadHome("WORK.TXP").substr(0, 2 * 312), RecordBytes({People(3)[1], People(3)[2]}));
}

}  // namespace
}  // namespace txpc::phone
