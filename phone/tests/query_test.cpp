/*
 * Fills in the query form with queued keys and clicks, lets QueryDatabase search a four-person
 * book, and checks the QUERY.DAT it writes. RunQuery hands back the list name and the query source
 * afterwards, which tell whether the program moved to the result or stayed on the database. The
 * file CAPS_OFF.DAT carries the case setting: while it exists, upper and lower case match each
 * other. One test calls RecordMatches directly for bytes that the form cannot show.
 */
#include "phone/query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "phone/record_files.h"
#include "phone/record_form.h"
#include "phone/tests/phone_fixture.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::kTickUs;
using testing::Named;
using testing::PhonePc;
using testing::RecordBytes;

PhoneRecord Person(std::string_view first, std::string_view last, std::string_view city,
                   std::string_view zip) {
  PhoneRecord record = Named(first, last);
  record.Set(Field::kCity, city);
  record.Set(Field::kZip, zip);
  return record;
}

// The last names hold "smi" in three different spellings, so a search with case and one without
// give different results. The tests refer to these people by record number, counted from 1.
const std::vector<PhoneRecord> kBook{
    Person("Ann", "SMITH", "Leeds", "LS1 4AB"),
    Person("Bob", "Smithers", "York", "YO2 3CD"),
    Person("Cat", "Jones", "Leeds", "LS6 2EF"),
    Person("Dan", "blacksmith", "Hull", "HU5 7GH"),
};

// A query text typed into a form field (0-based, in edit order).
struct Typed {
  // In this order 0 is the first name, 1 the last name, 4 the city and 6 the zip.
  int field = 0;
  std::string text;
};

// Walks to each field with Enter, types its text and ends with endKey.
void QueueQuery(PhonePc& pc, const std::vector<Typed>& texts, std::string_view endKey = "F1") {
  uint64_t at = 500 * kMs;
  int current = 0;
  for (const Typed& t : texts) {
    for (; current < t.field; ++current) {
      pc.Input().Key(at, "Enter");
      at += 250 * kMs;
    }
    pc.Input().Hm().TypeAt(at, t.text);
    // Leaves 250 ms for each letter and one pause more before the next key: "Zed" typed at 500 ms
    // is followed by F1 at 1500 ms.
    at += 250 * kMs * (t.text.size() + 1);
  }
  pc.Input().Key(at, endKey);
}

struct QueryRun {
  std::string dbName;
  std::string querySource;
};

QueryRun RunQuery(PhonePc& pc, std::string querySource = "") {
  QueryRun run;
  pc.Run(
      [&](PhoneContext& ctx) {
        ctx.list.querySourceName = querySource;
        // QueryDatabase gets a copy of the name that it may change, and this copy says which list
        // to show next.
        std::string name = ctx.list.listFileName;
        QueryDatabase(ctx, name);
        run = {name, ctx.list.querySourceName};
      },
      "WORK.TXP");
  return run;
}

// The database records with these numbers, each with its number as the key.
std::vector<PhoneRecord> Matches(const std::vector<int>& numbers) {
  std::vector<PhoneRecord> records;
  for (const int n : numbers) {
    // Record numbers start at 1 and the vector at 0. The key is what later leads from a match back
    // to its record in the database.
    PhoneRecord record = kBook[static_cast<size_t>(n - 1)];
    record.Set(Field::kKey, std::to_string(n));
    records.push_back(record);
  }
  return records;
}

TEST(QueryDatabase, WritesTheMatchesWithTheirRecordNumbersAsKeys) {
  struct Case {
    std::vector<Typed> texts;
    bool capsOff;
    std::vector<int> matches;
  };
  // The texts match anywhere in a field. With case, "smi" is found only inside "blacksmith";
  // without it, SMITH and Smithers match too. Where two fields are filled, both must match: Leeds
  // alone gives records 1 and 3, and the "2" in the zip leaves only 3.
  const std::vector<Case> cases{
      {{}, false, {1, 2, 3, 4}},                   // nothing typed: every record
      {{{1, "smi"}}, false, {4}},                  // case counts
      {{{1, "smi"}}, true, {1, 2, 4}},             // case folded
      {{{1, "SMITH"}, {4, "Leeds"}}, false, {1}},  // two fields ANDed
      {{{4, "Leeds"}, {6, "2"}}, false, {3}},      // zip LS6 2EF only
      {{{6, "1"}}, false, {1}},                    // the digit anywhere in the zip
      {{{0, "a"}, {1, "s"}}, true, {1, 3, 4}},     // Ann SMITH, Cat Jones, Dan blacksmith
  };
  for (const Case& c : cases) {
    PhonePc pc;
    pc.WriteRecords("WORK.TXP", kBook);
    if (c.capsOff) pc.WriteHome("CAPS_OFF.DAT", "CAPS OFF\r\n");
    QueueQuery(pc, c.texts);
    const QueryRun run = RunQuery(pc);
    const std::string label = c.texts.empty() ? "(none)" : c.texts[0].text;
    EXPECT_EQ(pc.ReadHome("QUERY.DAT"), RecordBytes(Matches(c.matches))) << label;
    EXPECT_EQ(run.dbName, "QUERY.DAT") << label;
    EXPECT_EQ(run.querySource, "WORK.TXP") << label;
    EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(kBook)) << label;
  }
}

TEST(RecordMatches, LooksAtTheRawBytesOfTheWholeField) {
  PhoneRecord record;
  // The word starts at offset 62, just past the part on show, so a match proves that the whole
  // field is searched.
  const std::string comment = std::string(62, 'x') + "HIDDEN";  // beyond the 61 the form shows
  record.Set(Field::kComment, comment);
  // The length is given because a plain literal would end at the NUL.
  record.Set(Field::kFirstName, std::string_view("Ann\0Lee", 7));  // a NUL inside, blanks after
  PhoneRecord query;
  query.Set(Field::kComment, "HIDDEN");
  // The last argument is 1 when case counts and 0 when it doesn't.
  EXPECT_TRUE(RecordMatches(record, query, 1));
  // An emptied query field no longer restricts the search, which leaves the first name alone to
  // decide.
  query.Set(Field::kComment, "");
  query.Set(Field::kFirstName, "Lee");
  EXPECT_TRUE(RecordMatches(record, query, 1));
  query.Set(Field::kFirstName, "lee");
  EXPECT_FALSE(RecordMatches(record, query, 1));
  EXPECT_TRUE(RecordMatches(record, query, 0));
  query.Set(Field::kFirstName, "Ann Lee");
  EXPECT_FALSE(RecordMatches(record, query, 0)) << "a NUL is no blank";
}

TEST(QueryDatabase, NoMatchSaysSoFor50TicksAndLeavesTheListOnTheDatabase) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", kBook);
  QueueQuery(pc, {{0, "Zed"}});
  // The moment F1 is pressed, by the same sum QueueQuery makes for the three letters of "Zed".
  const uint64_t searchAt = 500 * kMs + 4 * 250 * kMs;
  bool said = false;
  bool gone = false;
  pc.Input().Hm().At(searchAt + 45 * kTickUs, [&](machine::Machine&) {
    said = pc.SystemTextAt("No matching records were found !!", 178, 206, 10, 14, true);
  });
  uint64_t endUs = 0;
  pc.Run(
      [&](PhoneContext& ctx) {
        std::string name = ctx.list.listFileName;
        QueryDatabase(ctx, name);
        endUs = ctx.machine.Clock().NowUs();
        EXPECT_EQ(name, "WORK.TXP");
        gone = true;
      },
      "WORK.TXP");
  EXPECT_TRUE(said);
  EXPECT_TRUE(gone);
  // A wait of 50 ticks that begins partway through a tick can be shorter than 50 full ones, so 49
  // is the bound.
  EXPECT_GE(endUs, searchAt + 49 * kTickUs);
  EXPECT_EQ(pc.ReadHome("QUERY.DAT"), "") << "an empty result stays behind";
  EXPECT_EQ(pc.ReadHome("WORK.TXP"), RecordBytes(kBook));
}

TEST(QueryDatabase, AResultLeftByAnEarlierRunIsReplacedNotAddedTo) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", kBook);
  // Two old records against one match: had the file been written over without being emptied, the
  // second would still be there.
  pc.WriteRecords("QUERY.DAT", {Named("Stale"), Named("Stale")});
  QueueQuery(pc, {{0, "Bob"}});
  RunQuery(pc);
  EXPECT_EQ(pc.ReadHome("QUERY.DAT"), RecordBytes(Matches({2})));
}

TEST(QueryDatabase, EscSearchesNothingAndKeepsTheQuerySource) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", kBook);
  QueueQuery(pc, {{0, "Ann"}}, "Esc");
  // The source starts out different from WORK.TXP, so a query that wrongly recorded its source
  // would show up here.
  const QueryRun run = RunQuery(pc, "OLD.TXP");
  EXPECT_EQ(run.dbName, "WORK.TXP");
  EXPECT_EQ(run.querySource, "OLD.TXP");
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("QUERY.DAT")));
}

TEST(QueryDatabase, F2WritesCapsOffDatAndASecondF2TakesItAwayAgain) {
  for (const bool capsOffAtStart : {false, true}) {
    PhonePc pc;
    pc.WriteRecords("WORK.TXP", kBook);
    if (capsOffAtStart) pc.WriteHome("CAPS_OFF.DAT", "CAPS OFF\r\n");
    pc.Input().Key(500 * kMs, "F2");
    bool afterOne = false;
    bool checkShown = false;
    // Looks between the two F2 presses, when the setting is the opposite of the one at the start.
    pc.Input().Hm().At(900 * kMs, [&](machine::Machine&) {
      afterOne = std::filesystem::exists(pc.HomeFile("CAPS_OFF.DAT"));
      // The check mark's stroke lies in the glyph colour 12 inside the switch.
      checkShown = false;
      for (int y = 176; y < 199; ++y)
        for (int x = 495; x < 518; ++x) checkShown = checkShown || pc.Hm().PixelIndex(x, y) == 12;
    });
    pc.Input().Key(1000 * kMs, "F2");
    pc.Input().Key(1500 * kMs, "Esc");
    RunQuery(pc);
    EXPECT_EQ(afterOne, !capsOffAtStart);
    // The mark means that case counts, so it appears exactly when the file is gone. Starting with
    // CAPS_OFF.DAT, one F2 removes the file and draws the mark.
    EXPECT_EQ(checkShown, capsOffAtStart) << "the switch shows the new setting";
    if (capsOffAtStart) {
      // The second F2 has restored the starting state, and leaving with Esc doesn't undo what F2
      // wrote.
      EXPECT_EQ(pc.ReadHome("CAPS_OFF.DAT"), "CAPS OFF\r\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("CAPS_OFF.DAT")));
    }
  }
}

TEST(QueryDatabase, ClicksPickAFieldSwitchTheCaseAndBeginTheSearch) {
  PhonePc pc;
  pc.WriteRecords("WORK.TXP", kBook);
  pc.Input().Click(500 * kMs, 400, 150);  // the last name's box
  pc.Input().Hm().TypeAt(1000 * kMs, "smith");
  pc.Input().Click(2500 * kMs, 470, 215);  // the case box: case off
  pc.Input().Click(3500 * kMs, 100, 100);  // F1 = Begin Query
  const QueryRun run = RunQuery(pc);
  // Record 4 alone holds "smith" in small letters. Records 1 and 2 match only because the click on
  // the case box took effect before the search.
  EXPECT_EQ(pc.ReadHome("QUERY.DAT"), RecordBytes(Matches({1, 2, 4})));
  EXPECT_EQ(run.dbName, "QUERY.DAT");
  EXPECT_TRUE(std::filesystem::exists(pc.HomeFile("CAPS_OFF.DAT")));
}

}  // namespace
}  // namespace txpc::phone
