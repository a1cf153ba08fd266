/*
 * Drives the record form with keys and clicks queued at simulated times, then checks the database
 * file, the returned record number and the screen. Input is queued before Run, which plays it
 * while EditRecord is active; an edit ends with Esc or a click on its icon, which lets EditRecord
 * return. Some tests start from a NUL-filled record to tell visited fields, which come back
 * blank-padded, from untouched ones. The drawing tests call the form functions directly and read
 * the screen after Run.
 */
#include "phone/record_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::kTickUs;
using testing::Named;
using testing::People;
using testing::PhonePc;
using toolkit::testing::CellsAt;
using toolkit::testing::CellsAtPixel;

struct FormRun {
  int16_t recNo = 0;
  int16_t total = 0;
  int16_t added = 0;
  PhoneRecord slot;
};

// EditRecord on slot `slot` holding record recNo of WORK.TXP; the caller's
// write-back of the slot follows, as the commands do.
FormRun Edit(PhonePc& pc, int16_t recNo, int16_t slot = 1) {
  FormRun run;
  pc.Run(
      [&](PhoneContext& ctx) {
        OpenDatabase(ctx);
        ReadListRecord(ctx, recNo, slot);
        run.recNo = recNo;
        // EditRecord changes run.recNo as the user pages, and the slot then holds that record. The
        // write-back must use the changed number; the starting one would put the last record shown
        // over the one first opened.
        EditRecord(ctx, slot, run.recNo);
        WriteListRecord(ctx, slot, run.recNo);
        run.total = ctx.list.totalRecords;
        run.added = ctx.list.recordAdded;
        run.slot = ctx.list.Slot(slot);
        CloseDatabase(ctx);
      },
      "WORK.TXP");
  return run;
}

TEST(EditRecord, EnterWalksTheTwelveFieldsInOrderAndWritesEachVisitedOneBlankPadded) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", {PhoneRecord{}});
  uint64_t at = 500 * kMs;
  // Each round types one letter, then Enter 250 ms later: a to l for the twelve fields. The
  // twelfth Enter leads back to the first field, so Esc leaves from there without changing its
  // letter.
  for (char letter = 'a'; letter < 'a' + 12; ++letter) {
    pc.Input().Hm().TypeAt(at, std::string(1, letter));
    pc.Input().Key(at + 250 * kMs, "Enter");
    at += 500 * kMs;
  }
  pc.Input().Key(at, "Esc");
  const FormRun run = Edit(pc, 1);
  const std::vector<PhoneRecord> records = pc.ReadRecords("WORK.TXP");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Raw(Field::kKey), std::string(9, '\0')) << "the key is no form field";
  char letter = 'a';
  for (const FormField& f : kFormFields) {
    // kept is the number of characters a field stores: for the first name, the letter and 18
    // blanks.
    EXPECT_EQ(records[0].Raw(f.field),
              std::string(1, letter) + std::string(static_cast<size_t>(f.kept - 1), ' '))
        << f.caption;
    ++letter;
  }
  EXPECT_EQ(run.recNo, 1);
}

TEST(EditRecord, UpFromTheFirstNameGoesToTheCommentAndEnterThereBackToTheFirstName) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", {PhoneRecord{}});
  // The field order is a ring: Up from the first field reaches the last, and Enter on the last
  // reaches the first. Down then enters the last name, which Esc leaves with nothing typed, so it
  // turns from NUL to blanks.
  pc.Input().Key(500 * kMs, "Up");
  pc.Input().Hm().TypeAt(1000 * kMs, "Z");
  pc.Input().Key(1500 * kMs, "Enter");
  pc.Input().Hm().TypeAt(2000 * kMs, "A");
  pc.Input().Key(2500 * kMs, "Down");
  pc.Input().Key(3000 * kMs, "Esc");
  Edit(pc, 1);
  const PhoneRecord r = pc.ReadRecords("WORK.TXP").at(0);
  EXPECT_EQ(r.Raw(Field::kComment), "Z" + std::string(67, ' '));
  EXPECT_EQ(r.Raw(Field::kFirstName), "A" + std::string(18, ' '));
  EXPECT_EQ(r.Raw(Field::kLastName), std::string(20, ' ')) << "visited on the way out";
  for (const Field untouched : {Field::kAddress1, Field::kCity, Field::kPhoneFax})
    EXPECT_EQ(r.Raw(untouched), std::string(static_cast<size_t>(SpanOf(untouched).width), '\0'));
}

TEST(EditRecord, EachFieldKeepsAtMostItsWidth) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", {PhoneRecord{}});
  // One key at a time, so that none is lost to a full type-ahead buffer.
  const auto type = [&](uint64_t at, char c, int n) {
    for (int i = 0; i < n; ++i)
      pc.Input().Hm().TypeAt(at + static_cast<uint64_t>(i) * 150 * kMs, std::string(1, c));
    return at + static_cast<uint64_t>(n) * 150 * kMs;
  };
  // 25 keys from 500 ms end at 500 + 25 * 150 = 4250 ms, before the comment's keys start at 5000
  // ms. 6 of the 25 and 2 of the 70 do not fit and are dropped.
  pc.Input().Key(type(500 * kMs, 'n', 25), "Up");
  pc.Input().Key(type(5000 * kMs, 'c', 70) + 200 * kMs, "Esc");
  Edit(pc, 1);
  const PhoneRecord r = pc.ReadRecords("WORK.TXP").at(0);
  EXPECT_EQ(r.Raw(Field::kFirstName), std::string(19, 'n'));
  EXPECT_EQ(r.Raw(Field::kComment), std::string(68, 'c'));
}

TEST(ShowRecordForm, ShowsTheNumbersAndTheRawFieldsWithTheCommentCutTo61) {
  PhonePc pc;
  PhoneRecord record = Named("Ann", "Lee");
  std::string comment;
  // The letters run on, so a comment begun or cut at the wrong place gives a different text; equal
  // letters would hide a shift.
  for (int i = 0; i < 68; ++i) comment.push_back(static_cast<char>('A' + i % 26));
  record.Set(Field::kComment, comment);
  record.Set(Field::kZip, "1234567890");
  pc.Run([&](PhoneContext& ctx) {
    ctx.list.totalRecords = 42;
    ctx.list.Slot(5) = record;
    ShowRecordForm(ctx, 5, 17);
  });
  machine::HeadlessMachine& hm = pc.Hm();
  EXPECT_EQ(CellsAtPixel(hm, 265, 107, 3, 8, 0, 7), "17 ");
  EXPECT_EQ(CellsAtPixel(hm, 425, 107, 3, 8, 0, 7), "42 ");
  EXPECT_EQ(CellsAt(hm, 10, 15, 19, 0, 7), "Ann" + std::string(16, ' '));
  EXPECT_EQ(CellsAt(hm, 10, 49, 20, 0, 7), "Lee" + std::string(17, ' '));
  EXPECT_EQ(CellsAt(hm, 16, 66, 10, 0, 7), "1234567890");
  EXPECT_EQ(CellsAt(hm, 26, 15, 61, 0, 7), comment.substr(0, 61));
  // The comment starts in column 15, so its 61st cell is column 75 and ends at x 599. The strip
  // checked lies in the next cell.
  EXPECT_TRUE(pc.Filled(8 * 75 + 1, 16 * 25 + 1, 8 * 75 + 2, 16 * 25 + 15, 7)) << "nothing past the 61st";
  // The twelve sunken boxes: black on top, white at the bottom, grey inside.
  for (const FormField& f : kFormFields) {
    EXPECT_EQ(hm.PixelIndex(f.box.x1 + 2, f.box.y1), 0) << f.caption;
    EXPECT_EQ(hm.PixelIndex(f.box.x1 + 2, f.box.y2), 15) << f.caption;
  }
}

TEST(EditRecord, PgUpOnRecordOneWritesItAndShowsItAgain) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  // End first puts the cursor behind the text, so X is appended; without it the key would replace
  // the first letter.
  pc.Input().Key(500 * kMs, "End");
  pc.Input().Hm().TypeAt(800 * kMs, "X");
  pc.Input().Key(1200 * kMs, "PgUp");
  pc.Input().Key(2000 * kMs, "Esc");
  const FormRun run = Edit(pc, 1);
  EXPECT_EQ(run.recNo, 1);
  EXPECT_EQ(pc.ReadRecords("WORK.TXP").at(0).Value(Field::kFirstName), "Person 1X");
  EXPECT_EQ(pc.ReadRecords("WORK.TXP").size(), 3u);
}

TEST(EditRecord, PgUpAndPgDnMoveBetweenRecordsWritingEachOne) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  // From record 2, PgDn shows 3, Enter goes to its last name, Q replaces the first letter, and
  // PgUp writes 3 before showing 2 again.
  pc.Input().Key(500 * kMs, "PgDn");
  pc.Input().Key(1000 * kMs, "Enter");
  pc.Input().Hm().TypeAt(1300 * kMs, "Q");
  pc.Input().Key(1700 * kMs, "PgUp");
  pc.Input().Key(2500 * kMs, "Esc");
  const FormRun run = Edit(pc, 2);
  EXPECT_EQ(run.recNo, 2);
  const std::vector<PhoneRecord> records = pc.ReadRecords("WORK.TXP");
  EXPECT_EQ(records.at(2).Value(Field::kLastName), "Qurname") << "typed over the first letter";
  EXPECT_EQ(records.at(1), People(3)[1]);
  EXPECT_EQ(run.total, 3);
  EXPECT_EQ(run.added, 0);
}

TEST(EditRecord, PgDnPastTheLastRecordAddsOneAndSaysSoFor20Ticks) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(2));
  constexpr uint64_t kPgDnAt = 500 * kMs;
  pc.Input().Key(kPgDnAt, "PgDn");
  pc.Input().Key(3000 * kMs, "Esc");
  bool shown = false, goneAfter = false;
  std::string total;
  // The two probes lie on either side of the 20 ticks, at 15 and 25. They run while EditRecord is
  // still active, before the Esc at 3000 ms, and write to locals that outlive the run.
  pc.Input().Hm().At(kPgDnAt + 15 * kTickUs, [&](machine::Machine&) {
    shown = pc.SystemTextAt("Adding a new record !", 277, 203, 9, 14);
  });
  pc.Input().Hm().At(kPgDnAt + 25 * kTickUs, [&](machine::Machine&) {
    goneAfter = !pc.SystemTextAt("Adding a new record !", 277, 203, 9, 14);
    total = CellsAtPixel(pc.Hm(), 425, 107, 2, 8, 0, 7);
  });
  const FormRun run = Edit(pc, 2);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(goneAfter);
  EXPECT_EQ(total, "3 ");
  EXPECT_EQ(run.recNo, 3);
  EXPECT_EQ(run.total, 3);
  EXPECT_EQ(run.added, 1);
  const std::vector<PhoneRecord> records = pc.ReadRecords("WORK.TXP");
  ASSERT_EQ(records.size(), 3u);
  // The new record is NUL throughout except for the first name, where the cursor stood: setting it
  // to an empty text gives 19 blanks.
  PhoneRecord visited;
  visited.Set(Field::kFirstName, "");
  EXPECT_EQ(records[2], visited) << "empty but for the visited first name";
}

TEST(EditRecord, ClicksPickAFieldPageOrLeave) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", People(3));
  const FormField& city = kFormFields[4];
  pc.Input().Click(500 * kMs, city.box.x1 + 10, city.box.y1 + 10);
  pc.Input().Hm().TypeAt(1000 * kMs, "Oslo");
  pc.Input().Click(1500 * kMs, 100, 115);  // the PgDn button
  pc.Input().Click(2500 * kMs, 100, 84);   // the PgUp button's edge: the same field again
  pc.Input().Click(3500 * kMs, 40, 110);   // the Esc icon
  const FormRun run = Edit(pc, 1);
  // The PgDn click led to record 2; had the click on the button's edge paged back, this would be
  // 1.
  EXPECT_EQ(run.recNo, 2);
  EXPECT_EQ(pc.ReadRecords("WORK.TXP").at(0).Value(Field::kCity), "Oslo");
  EXPECT_EQ(pc.ReadRecords("WORK.TXP").at(1), People(3)[1]) << "record 2 unchanged but for visited fields";
}

TEST(DrawRecordForm, TheQueryFormsCaseSwitchFollowsCapsOffDat) {
  for (const bool capsOff : {false, true}) {
    PhonePc pc;
    if (capsOff) pc.WriteHome("CAPS_OFF.DAT", "");
    // Neither 0 nor 1, so the check can pass only if DrawRecordForm sets the switch.
    int16_t caseSensitive = -5;
    pc.Run([&](PhoneContext& ctx) { DrawRecordForm(ctx, kQueryForm, caseSensitive); });
    EXPECT_EQ(caseSensitive, capsOff ? 0 : 1);
    // The check mark's first stroke, (6,12)-(10,20), in red on the dark face.
    EXPECT_EQ(pc.Hm().PixelIndex(493 + 6, 174 + 12), capsOff ? 8 : 12);
    EXPECT_TRUE(pc.SystemTextAt("F1 = Begin Query", 70, 91, 8, 0, true)) << "embossed: the top copy black";
  }
}

TEST(DrawRecordForm, TheEditFormHasItsTitleMoveButtonsAndCaptions) {
  PhonePc pc;
  // The call wants a variable for the case switch; its value is not checked for the edit form.
  int16_t unused = 0;
  pc.Run([&](PhoneContext& ctx) { DrawRecordForm(ctx, kEditForm, unused); });
  EXPECT_TRUE(pc.SystemTextAt("Edit current record,  press Esc when finished.", 90, 48, 10, 3, true));
  EXPECT_EQ(pc.Hm().PixelIndex(57, 100), 11) << "the PgUp button's bevel";
  EXPECT_EQ(pc.Hm().PixelIndex(59, 102), 3) << "its face";
  for (const FormField& f : kFormFields)
    EXPECT_TRUE(pc.SystemTextAt(f.caption, f.captionX, f.captionY - 4, 8, 15)) << f.caption;
}

TEST(ShowMustSelect, NamesTheVerbAndWaits80Ticks) {
  PhonePc pc;
  uint32_t ticks = 0;
  pc.Run([&](PhoneContext& ctx) {
    const uint32_t before = toolkit::TickCount(ctx);
    // The ticks are read right before and after the call, so the difference is the wait itself.
    // The text and its red box are checked after Run, so they must still be on the screen when the
    // function returns.
    ShowMustSelect(ctx, "Dial");
    ticks = toolkit::TickCount(ctx) - before;
  });
  EXPECT_EQ(ticks, 80u);
  EXPECT_TRUE(pc.SystemTextAt("You must first select (highlight)", 300, 150, 9, 14));
  EXPECT_TRUE(pc.SystemTextAt("the entry that you want to Dial", 300, 168, 9, 14));
  EXPECT_EQ(pc.Hm().PixelIndex(290, 190), 4);
}

}  // namespace
}  // namespace txpc::phone
