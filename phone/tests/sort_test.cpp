#include "phone/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/testing/screen_cells.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::Named;
using testing::People;
using testing::PhonePc;
using testing::RecordBytes;
using toolkit::testing::CellsAtPixel;
using toolkit::testing::InterruptSpy;

// The sort's menu order of the fields.
constexpr Field kMenuFields[] = {Field::kFirstName, Field::kLastName,  Field::kAddress1, Field::kAddress2,
                                 Field::kCity,      Field::kState,     Field::kZip,      Field::kCountry,
                                 Field::kPhoneHome, Field::kPhoneWork, Field::kPhoneFax, Field::kComment};

// Picks menu line `line` (1-12) with Down and Enter from atUs on.
uint64_t PickField(PhonePc& pc, int line, uint64_t atUs = 500 * kMs) {
  for (int i = 1; i < line; ++i, atUs += 200 * kMs) pc.Input().Key(atUs, "Down");
  pc.Input().Key(atUs, "Enter");
  return atUs;
}

struct SortRun {
  int writes = 0;  // INT 21h writes while the sort ran
  std::string lastPassShown;
};

SortRun RunSort(PhonePc& pc, const std::string& name = "WORK.TXP") {
  SortRun run;
  pc.Run(
      [&](PhoneContext& ctx) {
        InterruptSpy dos(ctx.machine, 0x21);
        SortDatabase(ctx, name);
        run.writes = dos.Count(0x40);
      },
      name);
  return run;
}

// Records whose field holds each value in turn, the first name telling them apart.
std::vector<PhoneRecord> WithValues(Field field, const std::vector<std::string>& values) {
  std::vector<PhoneRecord> records;
  for (size_t i = 0; i < values.size(); ++i) {
    PhoneRecord record = Named("R" + std::to_string(i + 1));
    if (field == Field::kFirstName) record = PhoneRecord{};
    record.Set(field, values[i]);
    records.push_back(record);
  }
  return records;
}

TEST(SortDatabase, SortsByEachOfTheTwelveFieldsFoldedToCapitalsAndStable) {
  for (int line = 1; line <= 12; ++line) {
    const Field field = kMenuFields[line - 1];
    PhonePc pc;
    // "bob" and "BOB" compare equal and keep their order; "Al" sorts before "Alan".
    const std::vector<PhoneRecord> records = WithValues(field, {"carl", "bob", "Alan", "BOB", "Al", "9z"});
    pc.WriteRecords("WORK.TXP", records);
    PickField(pc, line);
    RunSort(pc);
    const std::vector<size_t> order{5, 4, 2, 1, 3, 0};
    std::vector<PhoneRecord> want;
    for (const size_t i : order) want.push_back(records[i]);
    EXPECT_EQ(testing::NamesOf(pc.ReadRecords("WORK.TXP")), testing::NamesOf(want)) << "menu line " << line;
    EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(want)) << "menu line " << line;
  }
}

TEST(SortDatabase, AValueNeverEditedSortsBeforeTheSameValueBlankPadded) {
  PhonePc pc;
  PhoneRecord blanks = Named("Same", "Padded");
  PhoneRecord nuls = Named("", "Nuls");
  nuls.Set(Field::kFirstName, std::string_view("Same\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 19));
  PhoneRecord empty = Named("", "Empty");
  pc.WriteRecords("WORK.TXP", {blanks, nuls, empty});
  PickField(pc, 1);
  RunSort(pc);
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes({empty, nuls, blanks}));
}

// Reversed letters B, C, ... as first names: n records need n passes.
std::vector<PhoneRecord> Letters(int n) {
  std::vector<PhoneRecord> records;
  for (int i = 1; i <= n; ++i) records.push_back(Named(std::string(1, static_cast<char>('A' + i))));
  return records;
}

TEST(SortDatabase, EveryComparisonWritesBothRecordsPassAfterPassUntilNothingMoves) {
  struct Case {
    int records;
    bool reversed;
    int passes;
  };
  // A sorted file takes one pass; a reversed one of n records n passes (the
  // last exchanging nothing); a lone record one pass without a comparison.
  for (const Case c : {Case{5, false, 1}, Case{5, true, 5}, Case{1, false, 1}}) {
    PhonePc pc;
    const std::vector<PhoneRecord> sorted = Letters(c.records);
    std::vector<PhoneRecord> start = sorted;
    if (c.reversed) std::reverse(start.begin(), start.end());
    pc.WriteRecords("WORK.TXP", start);
    PickField(pc, 1);
    const SortRun run = RunSort(pc);
    EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(sorted)) << c.records << c.reversed;
    EXPECT_EQ(run.writes, 2 * c.passes * (c.records - 1)) << c.records << c.reversed;
  }
}

// The right button held from a while after the choice, once the menu has
// gone, to releaseUs: it stops nothing, and the panel stays up at the end
// until it is released.
void HoldRightButton(PhonePc& pc, uint64_t fromUs, uint64_t releaseUs) {
  pc.Input().Button(fromUs, true, 1);
  pc.Input().Button(releaseUs, false, 1);
}

TEST(SortDatabase, ThePanelShowsTheCountAndTheLastPass) {
  PhonePc pc;
  std::vector<PhoneRecord> start = Letters(9);
  std::reverse(start.begin(), start.end());
  pc.WriteRecords("WORK.TXP", start);
  const uint64_t chosenAt = PickField(pc, 1);
  HoldRightButton(pc, chosenAt + 100 * kMs, chosenAt + 4000 * kMs);
  bool shown = false;
  std::string count;
  std::string pass;
  pc.Input().Hm().At(chosenAt + 3000 * kMs, [&](machine::Machine&) {
    shown = pc.SystemTextAt("Sorting Database... Please Wait !!", 110, 258, 10, 15, true);
    count = CellsAtPixel(pc.Hm(), 100, 293, 15, 8, 0, 7) + "|" + CellsAtPixel(pc.Hm(), 218, 293, 2, 8, 1, 7);
    pass = CellsAtPixel(pc.Hm(), 290, 293, 14, 8, 0, 7) + "|" + CellsAtPixel(pc.Hm(), 400, 293, 2, 8, 4, 7);
  });
  bool restored = false;
  pc.Input().Hm().At(chosenAt + 4500 * kMs,
                     [&](machine::Machine&) { restored = pc.Filled(80, 250, 540, 320, 0); });
  pc.Run(
      [&](PhoneContext& ctx) {
        SortDatabase(ctx, "WORK.TXP");
        toolkit::WaitTicks(ctx, 18);
      },
      "WORK.TXP");
  EXPECT_TRUE(shown);
  EXPECT_EQ(count, "Number To Sort:| 9");
  EXPECT_EQ(pass, "Number Sorted:| 9");
  EXPECT_TRUE(restored) << "the screen under the panel is put back";
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(Letters(9)));
}

TEST(SortDatabase, EscOrTheEscButtonStopsTheSortWhenThePassIsComplete) {
  for (const bool byButton : {false, true}) {
    PhonePc pc;
    // 20 records: the first pass runs well beyond the moment the menu has gone.
    std::vector<PhoneRecord> start = Letters(20);
    std::reverse(start.begin(), start.end());
    pc.WriteRecords("WORK.TXP", start);
    const uint64_t chosenAt = PickField(pc, 1);
    if (byButton) {
      pc.Input().Move(chosenAt + 10 * kMs, 500, 285);
      pc.Input().Button(chosenAt + 100 * kMs, true);
      pc.Input().Button(chosenAt + 2000 * kMs, false);
    } else {
      pc.Input().Key(chosenAt + 100 * kMs, "Esc");
    }
    const SortRun run = RunSort(pc);
    // One pass carries the last letter to the end and moves every other one up.
    std::vector<PhoneRecord> want(start.begin() + 1, start.end());
    want.push_back(start.front());
    EXPECT_EQ(testing::NamesOf(pc.ReadRecords("WORK.TXP")), testing::NamesOf(want)) << byButton;
    EXPECT_EQ(run.writes, 2 * 19) << byButton;
  }
}

TEST(SortDatabase, EscInTheFieldMenuChangesNothingAndAnEmptyFileIsLeftAtOnce) {
  PhonePc pc;
  std::vector<PhoneRecord> start = Letters(3);
  std::reverse(start.begin(), start.end());
  pc.WriteRecords("WORK.TXP", start);
  pc.Input().Key(500 * kMs, "Esc");
  EXPECT_EQ(RunSort(pc).writes, 0);
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(start));

  pc.WriteHome("EMPTY.TXP", "");
  PickField(pc, 2, 2000 * kMs);
  EXPECT_EQ(RunSort(pc, "EMPTY.TXP").writes, 0);
  EXPECT_EQ(pc.ReadHome("EMPTY.TXP"), "");
}

TEST(SortDatabase, TheQueryResultsKeysMoveWithTheirRecords) {
  PhonePc pc;
  std::vector<PhoneRecord> start;
  for (const auto& [last, key] :
       std::vector<std::pair<std::string, std::string>>{{"Young", "7"}, {"Adams", "12"}, {"Moss", "3"}}) {
    PhoneRecord record = Named("X", last);
    record.Set(Field::kKey, key);
    start.push_back(record);
  }
  pc.WriteRecords("QUERY.DAT", start);
  PickField(pc, 2);
  RunSort(pc, "QUERY.DAT");
  const std::vector<PhoneRecord> sorted = pc.ReadRecords("QUERY.DAT");
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].Value(Field::kKey) + sorted[1].Value(Field::kKey) + sorted[2].Value(Field::kKey),
            "1237");
}

}  // namespace
}  // namespace txpc::phone
