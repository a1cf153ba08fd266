/*
 * Runs the files menu on a simulated PC with keys scheduled in advance, then checks the list
 * state, the files left on disk and messages seen on the screen. A test writes its record files,
 * lays keys on a timeline with Choose and TypeName, whose returned time is where the next key may
 * go, and then calls RunFilesMenu, which plays them. Screen checks are callbacks set for a moment
 * when the text should be up.
 */
#include "phone/files_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "phone/main_screen.h"
#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::kTickUs;
using testing::Named;
using testing::NamesOf;
using testing::People;
using testing::PhonePc;
using testing::RecordBytes;

// Copied before the database is closed, so a test can look at the list after the run has ended.
struct ListAfter {
  std::string listFileName;
  int16_t listMode = 0;
  int16_t total = 0;
  int16_t rows = 0;
  int16_t cursor = 0;
  std::string clipboardSource;
};

// FilesMenu on the list file listFileName, opened at its end with the
// highlight on row 1; the list as it stands afterwards.
ListAfter RunFilesMenu(PhonePc& pc, const std::string& listFileName = "PERSONAL.TXP",
                       const std::function<void(PhoneContext&)>& during = {}) {
  ListAfter after;
  pc.Run(
      [&](PhoneContext& ctx) {
        // Derived from the name, so a test picks the starting mode by its file, such as QUERY.DAT
        // for the query list.
        ctx.list.listMode = ListModeOf(listFileName);
        OpenDatabase(ctx);
        LoadPage(ctx);
        // Differs from the row a reopened list with records gets, so the cursor afterwards tells
        // whether the menu reopened it.
        ctx.list.cursorRow = 1;
        if (during) during(ctx);
        FilesMenu(ctx);
        after = {ctx.list.listFileName, ctx.list.listMode,  ctx.list.totalRecords,
                 ctx.list.rowsOnPage,   ctx.list.cursorRow, ctx.list.clipboardSourceName};
        CloseDatabase(ctx);
      },
      listFileName);
  return after;
}

// Menu line `line` with Down and Enter; the time after it.
uint64_t Choose(PhonePc& pc, int line, uint64_t atUs = 500 * kMs) {
  for (int i = 1; i < line; ++i, atUs += 150 * kMs) pc.Input().Key(atUs, "Down");
  pc.Input().Key(atUs, "Enter");
  return atUs + 500 * kMs;
}

// Numbered from 1 for Choose; the separator takes a line of its own and has to be counted.
enum MenuLine { kOpen = 1, kCreate, kDelete, kSeparator, kOpenClipboard, kCopyTo, kCopyFrom, kClear };

TEST(FilesMenuOpen, ThePickedDatabaseBecomesTheListAndTelrosIfosName) {
  PhonePc pc;
  // Created in the order of their names, so that directory order is that order too.
  pc.WriteRecords("EMPTY.TXP", {});
  pc.WriteRecords("PERSONAL.TXP", People(2));
  pc.WriteRecords("WORK.TXP", People(20));
  const uint64_t at = Choose(pc, kOpen);
  Choose(pc, 3, at);
  const ListAfter after = RunFilesMenu(pc);
  EXPECT_EQ(after.listFileName, "WORK.TXP");
  EXPECT_EQ(pc.ReadHome("TELROS.IFO"), "WORK.TXP\r\n");
  EXPECT_EQ(after.total, 20);
  EXPECT_EQ(after.rows, 15) << "the page at the end";
  EXPECT_EQ(after.cursor, 16) << "the bottom-of-file row";
}

TEST(FilesMenuOpen, EscInTheFileListOrTheMenuKeepsTheList) {
  // 1 presses Esc in the menu, 2 in the file list it opens.
  for (const int escAt : {1, 2}) {
    PhonePc pc;
    pc.WriteRecords("PERSONAL.TXP", People(2));
    pc.WriteRecords("WORK.TXP", People(3));
    if (escAt == 1) {
      pc.Input().Key(500 * kMs, "Esc");
    } else {
      pc.Input().Key(Choose(pc, kOpen), "Esc");
    }
    const ListAfter after = RunFilesMenu(pc);
    EXPECT_EQ(after.listFileName, "PERSONAL.TXP") << escAt;
    EXPECT_EQ(after.cursor, 1) << escAt;
    EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("TELROS.IFO"))) << escAt;
  }
}

TEST(FilesMenuOpen, WithoutAnyDatabaseFileAShortMessageStandsForTheList) {
  PhonePc pc;
  // A list whose name does not end in .TXP, so the search finds nothing.
  pc.WriteRecords("BOOK.DAT", People(2));
  const uint64_t at = Choose(pc, kOpen);
  bool said = false;
  pc.Input().Hm().At(at + 200 * kMs, [&](machine::Machine&) {
    said = pc.SystemTextAt("No *.TXP files found !!", 313, 151, 9, 14);
  });
  // No key follows the message, so it has to go away by itself.
  const ListAfter after = RunFilesMenu(pc, "BOOK.DAT");
  EXPECT_TRUE(said);
  EXPECT_EQ(after.listFileName, "BOOK.DAT");
}

// Types the name into the Create field and presses Enter; the time after.
uint64_t TypeName(PhonePc& pc, uint64_t atUs, std::string_view name) {
  // Clears what a rejected name left in the field before typing. With "ab" at 1150 ms, typing
  // starts at 1400, Enter comes at 2150 and 2400 is returned.
  pc.Input().Key(atUs, "Alt-C");
  pc.Input().Hm().TypeAt(atUs + 250 * kMs, name);
  pc.Input().Key(atUs + 250 * kMs * (name.size() + 2), "Enter");
  return atUs + 250 * kMs * (name.size() + 3);
}

TEST(FilesMenuCreate, ANewNameBecomesAnEmptyDatabaseInCapitals) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", People(2));
  TypeName(pc, Choose(pc, kCreate), "ab");
  const ListAfter after = RunFilesMenu(pc);
  // Typed in small letters without an extension: capitals and .TXP are added.
  EXPECT_EQ(after.listFileName, "AB.TXP");
  EXPECT_EQ(pc.ReadHome("AB.TXP"), "");
  EXPECT_EQ(pc.ReadHome("TELROS.IFO"), "AB.TXP\r\n");
  EXPECT_EQ(after.total, 0);
  EXPECT_EQ(after.cursor, 1) << "the bottom-of-file row of an empty list";
}

TEST(FilesMenuCreate, RejectedNamesAreAskedForAgainWithTheirMessage) {
  struct Case {
    std::string typed;
    std::string message;
  };
  // In turn: no name, a wildcard, a name already taken in another letter case, and a folder that
  // does not exist.
  const std::vector<Case> cases{
      {"", "Not a valid DOS filename !!"},
      {"a*b", "Not a valid DOS filename !!"},
      {"personal", "This file already exists !!"},
      {"NODIR\\X", "Can't create this file !!"},
  };
  for (const Case& c : cases) {
    PhonePc pc;
    pc.WriteRecords("PERSONAL.TXP", People(2));
    const uint64_t rejectedAt = TypeName(pc, Choose(pc, kCreate), c.typed);
    bool said = false;
    // Halfway through the 50 ticks the message stays.
    pc.Input().Hm().At(rejectedAt + 25 * kTickUs,
                       [&](machine::Machine&) { said = pc.SystemTextAt(c.message, 325, 209, 9, 14); });
    // Corrected after the 50 ticks: the field still holds the text typed.
    TypeName(pc, rejectedAt + 60 * kTickUs, "new");
    const ListAfter after = RunFilesMenu(pc);
    EXPECT_TRUE(said) << c.typed;
    EXPECT_EQ(after.listFileName, "NEW.TXP") << c.typed;
    EXPECT_EQ(pc.ReadHome("PERSONAL.TXP"), RecordBytes(People(2))) << c.typed;
  }
}

TEST(FilesMenuCreate, EscReopensTheCurrentDatabaseAtItsEnd) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", People(20));
  pc.Input().Key(Choose(pc, kCreate), "Esc");
  const ListAfter after = RunFilesMenu(pc);
  EXPECT_EQ(after.listFileName, "PERSONAL.TXP");
  // Unlike Esc in the Open list, this way out opens the database again, so the name is recorded
  // and the highlight goes to row 16, after a page of 15.
  EXPECT_EQ(pc.ReadHome("TELROS.IFO"), "PERSONAL.TXP\r\n");
  EXPECT_EQ(after.cursor, 16);
}

TEST(FilesMenuDelete, AnotherDatabaseGoesAfterEnterAndStaysAfterEsc) {
  for (const std::string answer : {"Enter", "Esc"}) {
    PhonePc pc;
    pc.WriteRecords("OLD.TXP", People(1));
    pc.WriteRecords("PERSONAL.TXP", People(2));
    const uint64_t at = Choose(pc, 1, Choose(pc, kDelete));
    bool asked = false;
    pc.Input().Hm().At(at + 100 * kMs, [&](machine::Machine&) {
      asked = pc.SystemTextAt("Delete OLD.TXP ?", 310, 151, 10, 15);
    });
    pc.Input().Key(at + 300 * kMs, answer);
    const ListAfter after = RunFilesMenu(pc);
    EXPECT_TRUE(asked);
    EXPECT_EQ(std::filesystem::exists(pc.HomeFile("OLD.TXP")), answer == "Esc");
    EXPECT_EQ(after.listFileName, "PERSONAL.TXP");
    EXPECT_EQ(after.cursor, 1) << "the list as it was";
  }
}

TEST(FilesMenuDelete, TheOpenDatabaseIsRefusedUnderAnySpellingOfItsName) {
  // The spelling is the name the list was opened under, while the menu offers the file as it finds
  // it, so the comparison has to recognise the file and not the text.
  for (const std::string spelling : {"PERSONAL.TXP", "personal.txp", "C:\\TALVEX\\PERSONAL.TXP",
                                     ".\\Personal.Txp", "\\talvex\\..\\TALVEX\\PERSONAL.TXP"}) {
    PhonePc pc;
    pc.WriteRecords("PERSONAL.TXP", People(2));
    const uint64_t at = Choose(pc, 1, Choose(pc, kDelete));
    bool said = false;
    pc.Input().Hm().At(at + 25 * kTickUs, [&](machine::Machine&) {
      said = pc.SystemTextAt("This file is currently open !!", 313, 151, 9, 14);
    });
    // A delete question left waiting would take this Enter and the file would be gone.
    pc.Input().Key(at + 55 * kTickUs, "Enter");  // nothing asks
    RunFilesMenu(pc, spelling);
    EXPECT_TRUE(said) << spelling;
    EXPECT_EQ(pc.ReadHome("PERSONAL.TXP"), RecordBytes(People(2))) << spelling;
  }
}

TEST(FilesMenuClipboard, CopyToTwiceAppendsTheListTwiceInOrder) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", People(3));
  pc.WriteRecords("CLPBOARD.DAT", {Named("Kept")});
  Choose(pc, kCopyTo);
  RunFilesMenu(pc);
  // Time runs on across runs of the same PC, so the second run's keys start later.
  Choose(pc, kCopyTo, 5000 * kMs);
  const ListAfter after = RunFilesMenu(pc);
  // The record already there stays first, followed by two copies of the list: 1 + 3 + 3 = 7.
  std::vector<PhoneRecord> want{Named("Kept")};
  for (int copy = 0; copy < 2; ++copy)
    for (const PhoneRecord& r : People(3)) want.push_back(r);
  EXPECT_EQ(NamesOf(pc.ReadRecords("CLPBOARD.DAT")), NamesOf(want));
  EXPECT_EQ(pc.ReadHome("CLPBOARD.DAT"), RecordBytes(want));
  EXPECT_EQ(pc.ReadHome("PERSONAL.TXP"), RecordBytes(People(3)));
  EXPECT_EQ(after.cursor, 4) << "reopened at the bottom-of-file row";
}

TEST(FilesMenuClipboard, CopyFromAppendsTheClipboardToTheListAndDoesNothingWithoutOne) {
  for (const bool withClipboard : {true, false}) {
    PhonePc pc;
    pc.WriteRecords("PERSONAL.TXP", People(2));
    if (withClipboard) pc.WriteRecords("CLPBOARD.DAT", {Named("Clip 1"), Named("Clip 2")});
    Choose(pc, kCopyFrom);
    const ListAfter after = RunFilesMenu(pc);
    std::vector<PhoneRecord> want = People(2);
    if (withClipboard) want.insert(want.end(), {Named("Clip 1"), Named("Clip 2")});
    EXPECT_EQ(pc.ReadHome("PERSONAL.TXP"), RecordBytes(want)) << withClipboard;
    EXPECT_EQ(after.total, withClipboard ? 4 : 2);
    // Four records put the bottom-of-file row at 5; without a clipboard the highlight stays where
    // it was.
    EXPECT_EQ(after.cursor, withClipboard ? 5 : 1) << "the list reopened only after a copy";
    EXPECT_EQ(std::filesystem::exists(pc.HomeFile("CLPBOARD.DAT")), withClipboard);
  }
}

TEST(FilesMenuClipboard, ClearDeletesTheClipboardAndTheSeparatorDoesNothing) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", People(2));
  pc.WriteRecords("CLPBOARD.DAT", People(4));
  Choose(pc, kSeparator);
  RunFilesMenu(pc);
  EXPECT_TRUE(std::filesystem::exists(pc.HomeFile("CLPBOARD.DAT")));
  Choose(pc, kClear, 3000 * kMs);
  RunFilesMenu(pc);
  EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("CLPBOARD.DAT")));
  Choose(pc, kClear, 6000 * kMs);
  EXPECT_EQ(RunFilesMenu(pc).listFileName, "PERSONAL.TXP") << "nothing to clear";
}

TEST(FilesMenuClipboard, OpenTheClipboardMakesItTheListInModeThree) {
  PhonePc pc;
  pc.WriteRecords("PERSONAL.TXP", People(2));
  Choose(pc, kOpenClipboard);
  const ListAfter after = RunFilesMenu(pc);
  EXPECT_EQ(after.listFileName, "CLPBOARD.DAT");
  EXPECT_EQ(after.listMode, 3);
  EXPECT_EQ(after.clipboardSource, "PERSONAL.TXP");
  EXPECT_EQ(after.total, 0);
  EXPECT_EQ(pc.ReadHome("CLPBOARD.DAT"), "") << "created empty";
}

TEST(FilesMenuClipboard, TheQueryListOffersTheFourClipboardItemsAndItsCopiesKeepTheirKeys) {
  PhonePc pc;
  std::vector<PhoneRecord> matches = People(2);
  // The keys are set so that comparing whole record bytes shows whether the copy kept them.
  matches[0].Set(Field::kKey, "7");
  matches[1].Set(Field::kKey, "12");
  pc.WriteRecords("QUERY.DAT", matches);
  bool menu = false;
  pc.Input().Hm().At(400 * kMs, [&](machine::Machine&) {
    // Row 10 holds the highlighted first line in its own colours; row 13, the fourth, holds Clear.
    menu = toolkit::testing::CellsAt(pc.Hm(), 10, 9, 19, 15, 4) == "Open The ClipBoard " &&
           toolkit::testing::CellsAt(pc.Hm(), 13, 9, 19, 7, 8) == "Clear The ClipBoard" &&
           toolkit::testing::CellsAt(pc.Hm(), 14, 9, 19, 7, 8) != "Clear The ClipBoard";
  });
  // A plain number, as this shorter menu starts with the clipboard items and MenuLine does not fit
  // it.
  Choose(pc, 2);  // Copy To ClipBoard
  RunFilesMenu(pc, "QUERY.DAT");
  EXPECT_TRUE(menu);
  EXPECT_EQ(pc.ReadHome("CLPBOARD.DAT"), RecordBytes(matches));

  Choose(pc, 1, 3000 * kMs);  // Open The ClipBoard
  const ListAfter after = RunFilesMenu(pc, "QUERY.DAT");
  EXPECT_EQ(after.listMode, 3);
  EXPECT_EQ(after.clipboardSource, "QUERY.DAT") << "Esc in the clipboard goes back to the query list";
}

}  // namespace
}  // namespace txpc::phone
