/*
 * Runs the phone book as a program on a booted headless machine, working it by keys and mouse and
 * checking both screen and files. A scenario first prepares host files and replacement programs,
 * then lays out input, waits and Check() bodies along machine time, and calls Boot() before the
 * final assertions on files and captured variables. The order of steps matters, since the
 * highlight and the elapsed time carry over from one step to the next.
 */
#include "phone/phone_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "phone/record_files.h"
#include "phone/tests/phone_scenario.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::Named;
using testing::People;
using testing::PhoneScenario;

constexpr int kBackground = 8;  // TX_PHON's defaults: background 8, text colour 3
constexpr int kTextColour = 3;

class PhoneBookScenario : public PhoneScenario {
 protected:
  ::testing::AssertionResult IconAt(std::string_view name, int x, int y) {
    const std::string bytes = ReadHome(std::string(name));
    std::array<uint8_t, toolkit::kIconImageBytes> image{};
    std::copy_n(bytes.begin() + toolkit::kMemoryImageHeaderBytes, image.size(), image.begin());
    const toolkit::IconPixels icon = toolkit::DecodeIconImage(image);
    for (int i = 0; i < 32 * 32; ++i) {
      if (pc_->PixelIndex(x - 1 + i % 32, y - 1 + i / 32) != icon[static_cast<size_t>(i)])
        return ::testing::AssertionFailure() << name << " at " << x << "," << y << " pixel " << i;
    }
    return ::testing::AssertionSuccess();
  }
  // Boots straight into TX_PHON from the shell directory.
  void StartWithoutMenu() {
    toolkit::testing::WriteHostFile(C("AUTOEXEC.BAT"), "CD \\TALVEX\r\nTX_PHON\r\n");
  }
};

TEST_F(PhoneBookScenario, TheFirstStartFromTheShellMenuShowsTheSampleRecordOnTheMainScreen) {
  Start();
  StartPhoneBook();
  // The pointer rests on the first navigation button, whose left edge is at x 284, and this brings
  // up the help line checked at the end.
  Move(297, 87, 300 * kMs);
  Check([&] {
    machine::HeadlessMachine& hm = Hm();
    EXPECT_EQ(hm.PixelIndex(0, 0), 7);
    EXPECT_EQ(hm.PixelIndex(5, 5), kBackground);
    EXPECT_EQ(hm.PixelIndex(10, 18), 0);
    EXPECT_EQ(hm.PixelIndex(11, 100), 15);
    EXPECT_TRUE(SystemTextAt("Talvex SHELL - telaROSTER", 165, 29, 16, kTextColour, true));
    for (int y = 26; y <= 62; y += 2) EXPECT_EQ(hm.PixelIndex(141, y), kBackground) << y;
    EXPECT_TRUE(IconAt("TALVEX51.ICN", 62, 29));
    EXPECT_TRUE(IconAt("TALVEX54.ICN", 103, 29));
    EXPECT_TRUE(IconAt("TALVEX08.ICN", 589, 29));
    EXPECT_TRUE(IconAt("TALVEX01.ICN", 21, 29));
    const std::array<std::string_view, 6> commands{"TALVEX09.ICN", "TALVEX38.ICN", "TALVEX30.ICN",
                                                   "TALVEX24.ICN", "TALVEX34.ICN", "TALVEX29.ICN"};
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(IconAt(commands[static_cast<size_t>(k)], 33 + 41 * k, 80));
    EXPECT_TRUE(SystemTextAt("PERSONAL.TXP", 35, 119, 9, 11));
    EXPECT_TRUE(SystemTextAt(" 1", 145, 119, 9, 15));
    EXPECT_TRUE(SystemTextAt("First Name", 290, 112, 9, 15));
    // Names fill 19 cells, here "Robin" and 14 blanks. With one record the bottom-of-file line is
    // row 2, and the highlight starts there, so scenarios that need a record press Up first.
    EXPECT_EQ(FirstName(1), "Robin" + std::string(14, ' '));
    EXPECT_EQ(FirstName(2, true), "  (bottom of file) ");
    EXPECT_EQ(HighlightedRow(), 2);
    EXPECT_TRUE(SystemTextAt("Wednesday, June 1st, 1994", 80, 418, 10, kTextColour, true));
    EXPECT_TRUE(SystemTextAt("08:30 AM", 450, 418, 10, kTextColour, true));
    EXPECT_EQ(CellsAtPixel(20, 400, 44, 0, 7), "(Up Arrow) Move highlight bar UP one record.");
  });
  Key("Esc", 2000 * kMs);
  Check([&] { EXPECT_TRUE(Hm().ScreenHasText("Talvex SHELL")) << "back at the shell's menu"; });
  Boot();
  EXPECT_EQ(ReadHome("TELROS.IFO"), "PERSONAL.TXP\r\n");
  EXPECT_EQ(ReadHome("PERSONAL.TXP"), SampleRecord().Bytes());
}

// The list starts as Person 1 and Person 2; Zed is added as row 3 and renamed Amy, then Person 2
// is erased, which lifts Amy to row 2. The highlight stands on the bottom-of-file row after the
// insertion and again after the erasure, so one Up then reaches the last record.
TEST_F(PhoneBookScenario, AddChangeEraseAndCopyToTheClipboardReachTheFiles) {
  WriteRecords("PERSONAL.TXP", People(2));
  Start();
  StartPhoneBook();
  // I on the bottom-of-file row: a third record.
  Key("I", 1500 * kMs);
  Type("Zed");
  Key("Enter");
  Type("Last");
  Key("Esc", 1500 * kMs);
  Check([&] {
    EXPECT_EQ(FirstName(3), "Zed" + std::string(16, ' '));
    EXPECT_EQ(HighlightedRow(), 4);
    EXPECT_TRUE(SystemTextAt(" 3", 145, 119, 9, 15));
  });
  // C on it: the first name cleared and typed anew.
  Key("Up");
  Key("C", 1500 * kMs);
  Key("Alt-C");
  Type("Amy");
  Key("Esc", 1500 * kMs);
  // E on Person 2, confirmed.
  Key("Up");
  Key("E", 1000 * kMs);
  Key("Enter", 1500 * kMs);
  Check([&] {
    EXPECT_EQ(FirstName(2), "Amy" + std::string(16, ' '));
    EXPECT_EQ(HighlightedRow(), 3);
  });
  // Enter on Amy, a right click on Person 1.
  Key("Up");
  Key("Enter", 2500 * kMs);
  Click(350, 136, 1, 2500 * kMs);
  Key("Esc", 1500 * kMs);
  Boot();
  const std::vector<PhoneRecord> records = ReadRecords("PERSONAL.TXP");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], People(2)[0]);
  EXPECT_EQ(records[1].Raw(Field::kFirstName), "Amy" + std::string(16, ' '));
  EXPECT_EQ(records[1].Raw(Field::kLastName), "Last" + std::string(16, ' '));
  EXPECT_EQ(records[1].Raw(Field::kAddress1), std::string(30, '\0'));
  // The clipboard keeps the order of copying, Amy by Enter and then Person 1 by the right click,
  // which is the reverse of their order in the list.
  EXPECT_EQ(ReadHome("CLPBOARD.DAT"), records[1].Bytes() + records[0].Bytes());
  EXPECT_FALSE(std::filesystem::exists(Home("TMP.TMP")));
}

TEST_F(PhoneBookScenario, ChangeEraseAndDialAskForAHighlightedRecordFirst) {
  Start();
  StartPhoneBook();
  // No Up is pressed, so the highlight stays on the bottom-of-file row and the commands find no
  // record to work on.
  for (const std::string_view verb : {"Change", "Erase", "Dial"}) {
    Key(verb == "Change" ? "C" : verb == "Erase" ? "E" : "D", 1000 * kMs);
    // verb is copied because the check can run after the loop has moved on to another verb.
    Check([&, verb] {
      EXPECT_TRUE(SystemTextAt("the entry that you want to " + std::string(verb), 300, 168, 9, 14)) << verb;
    });
    Wait(4000 * kMs);
  }
  Check([&] { EXPECT_EQ(FirstName(1), "Robin" + std::string(14, ' ')) << "the list drawn again"; });
  Boot();
  EXPECT_FALSE(std::filesystem::exists(Home("LASTDIAL.DAT")));
}

TEST_F(PhoneBookScenario, DialWithoutTxDialSaysItIsMissingFor50Ticks) {
  std::filesystem::remove(Home("TX_DIAL.EXE"));
  Start();
  StartPhoneBook();
  Key("Up");
  Key("D", 300 * kMs);
  Check([&] { EXPECT_TRUE(SystemTextAt("Missing TX_DIAL.EXE file !!", 305, 153, 10, 14, true)); });
  // 50 ticks of about 54.9 ms make some 2.75 s: the message is up 300 ms after D, and 2600 ms
  // later, at 2.9 s, it has gone.
  Wait(2600 * kMs);
  Check([&] { EXPECT_FALSE(SystemTextAt("Missing TX_DIAL.EXE file !!", 305, 153, 10, 14, true)); });
  Boot();
  EXPECT_FALSE(std::filesystem::exists(Home("LASTDIAL.DAT")));
}

TEST_F(PhoneBookScenario, DialHandsTheChosenNumberToTxDialAndComesBack) {
  std::vector<std::string> handed;
  // LASTDIAL.DAT is read at the moment TX_DIAL starts, so the vector holds what the dialer is
  // handed, one entry per start.
  Install("TX_DIAL", [&](machine::Machine&) { handed.push_back(ReadHome("LASTDIAL.DAT")); });
  Start();
  StartPhoneBook();
  Key("Up");
  Key("D", 1000 * kMs);
  Check([&] { EXPECT_TRUE(Hm().ScreenHasText("Select Number To Dial")); });
  Key("Down");
  Key("Enter", 1500 * kMs);
  Check([&] {
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(FirstName(1, true), "Robin" + std::string(14, ' ')) << "the same record highlighted";
    EXPECT_TRUE(SystemTextAt("PERSONAL.TXP", 35, 119, 9, 11));
    EXPECT_TRUE(IconAt("TALVEX54.ICN", 103, 29));
  });
  // Esc in the menu dials nothing.
  Key("D", 1000 * kMs);
  Key("Esc", 1000 * kMs);
  Boot();
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], "(555) 010-7741\r\n");
}

TEST_F(PhoneBookScenario, LeavingWithEscDrawsTheExitScreenAndStartsTheShellInPlace) {
  // With no shell menu at the beginning, the one start of TALVEX that is counted is the one made
  // on leaving.
  StartWithoutMenu();
  std::vector<std::string> screen;
  int starts = 0;
  Install("TALVEX", [&](machine::Machine&) {
    ++starts;
    for (int row = 0; row < 25; ++row) screen.push_back(Hm().TextRow(row));
  });
  Start();
  Wait(2500 * kMs);
  Key("Esc", 1500 * kMs);
  Boot();
  ASSERT_EQ(starts, 1);
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[0], std::string(80, '-'));
  EXPECT_EQ(screen[24], std::string(80, '-'));
  EXPECT_EQ(screen[11].substr(26, 27), "Working.     Please WAIT !!");
}

TEST_F(PhoneBookScenario, WithoutTalvexExeTheEndIsSilentInTextMode) {
  StartWithoutMenu();
  // With no TALVEX.EXE to go on to, the exit screen must be left out as well, and DOS shows its
  // prompt again.
  std::filesystem::remove(Home("TALVEX.EXE"));
  Start();
  Wait(2500 * kMs);
  Key("Esc", 1500 * kMs);
  Check([&] {
    EXPECT_FALSE(Hm().ScreenHasText("Working."));
    EXPECT_TRUE(Hm().ScreenHasText("C:\\TALVEX>")) << "back at the prompt";
    EXPECT_NE(Hm().TextRow(0), std::string(80, '-'));
  });
  Boot();
}

TEST_F(PhoneBookScenario, OutsideTheShellItStopsWithTheAbortLinesOnTheGraphicsScreen) {
  StartWithoutMenu();
  std::filesystem::remove(Home("TALVEX.VER"));
  // The flag stays false if the check never runs, so asserting it after Boot() also proves that
  // the check took place.
  bool abortShown = false;
  Install("TALVEX", [&](machine::Machine&) { ADD_FAILURE() << "the shell was started"; });
  Start();
  Wait(100 * kMs);
  Check([&] { abortShown = Hm().ScreenHasText("Program Abort !!"); });
  Boot();
  EXPECT_TRUE(abortShown);
  EXPECT_FALSE(std::filesystem::exists(Home("TELROS.IFO"))) << "nothing read or written";
  EXPECT_FALSE(std::filesystem::exists(Home("PERSONAL.TXP")));
}

TEST_F(PhoneBookScenario, TheClockChangesWithTheMinute) {
  Start();
  StartPhoneBook();
  Check([&] { EXPECT_TRUE(SystemTextAt("08:30 AM", 450, 418, 10, kTextColour, true)); });
  Wait(57'000 * kMs);
  Check([&] { EXPECT_TRUE(SystemTextAt("08:31 AM", 450, 418, 10, kTextColour, true)); });
  Boot();
}

// Home puts the highlight on row 1, and x 323 lies on the second navigation button, 26 pixels
// right of the first. Five ticks are about 275 ms, so 150 ms after the press one move has been
// made, while by 650 ms the repeats have reached row 16, the last in the window. At the end of the
// list the bottom-of-file line takes row 16, which leaves Person 40 on row 15.
TEST_F(PhoneBookScenario, AHeldDownButtonMovesOnceWaitsFiveTicksThenRepeats) {
  WriteRecords("PERSONAL.TXP", People(40));
  Start();
  StartPhoneBook();
  Key("Home", 600 * kMs);
  Move(323, 87, 100 * kMs);
  Press();
  Wait(150 * kMs);
  Check([&] { EXPECT_EQ(HighlightedRow(), 2) << "one move, then the pause"; });
  Wait(500 * kMs);
  Check([&] { EXPECT_EQ(HighlightedRow(), 16) << "repeating"; });
  Release();
  Wait(400 * kMs);
  Check([&] {
    EXPECT_EQ(FirstName(15), "Person 40" + std::string(10, ' ')) << "held to the end";
    EXPECT_EQ(FirstName(16, true), "  (bottom of file) ");
  });
  Boot();
}

// The expected row is (y - 120) / 16, rounded with halves going to the even number: y 144 gives
// 1.5 and y 160 gives 2.5, both row 2. y 300 gives 11.25, past the three records, and is held at
// row 4.
TEST_F(PhoneBookScenario, ClicksInTheListSelectTheRoundedRow) {
  WriteRecords("PERSONAL.TXP", People(3));
  Start();
  StartPhoneBook();
  Click(350, 144);
  Check([&] { EXPECT_EQ(HighlightedRow(), 2) << "1.5 rounds to 2"; });
  Click(350, 160);
  Check([&] { EXPECT_EQ(HighlightedRow(), 2) << "2.5 rounds to 2"; });
  Click(350, 300);
  Check([&] { EXPECT_EQ(HighlightedRow(), 4) << "below the records: the bottom-of-file row"; });
  Boot();
}

// Up comes first so that a record is highlighted and its label shown. Right at column 1 changes
// nothing, two Lefts reach column 3, and 58 more would give column 61, which wraps to 1.
TEST_F(PhoneBookScenario, TheLabelScrollsLeftWrappingAfterSixtyAndRightStopsAtOne) {
  Start();
  StartPhoneBook();
  Key("Up");
  Key("Right");
  Check([&] { EXPECT_EQ(CellsAtPixel(32, 160, 13, 0, 7), "Robin Example"); });
  Key("Left");
  Key("Left");
  Check([&] { EXPECT_EQ(CellsAtPixel(32, 160, 13, 0, 7), "bin Example  "); });
  for (int i = 0; i < 58; ++i) Key("Left", 200 * kMs);
  Wait(300 * kMs);
  Check([&] { EXPECT_EQ(CellsAtPixel(32, 160, 13, 0, 7), "Robin Example") << "column 61 wraps to 1"; });
  Boot();
}

// The key serves as a record number in the database: 25 puts Person 25 on row 1, highlighted. x7
// is not a plain number and 99 exceeds the 30 records, so both leave the list at its usual start,
// with Person 16 on top and the bottom-of-file line, entry 31, highlighted on row 16.
TEST_F(PhoneBookScenario, EscInTheQueryListOpensTheDatabaseAtTheMatchOnlyForAKeyItHolds) {
  WriteRecords("PERSONAL.TXP", People(30));
  for (const auto& [key, top, row] :
       std::vector<std::tuple<std::string, int, int>>{{"25", 25, 1}, {"x7", 16, 16}, {"99", 16, 16}}) {
    SCOPED_TRACE(key);
    PhoneRecord match = Named("Match");
    match.Set(Field::kKey, key);
    WriteRecords("QUERY.DAT", {match});
    toolkit::testing::WriteHostFile(Home("TELROS.IFO"), "QUERY.DAT\r\n");
    Start();
    StartPhoneBook();
    Check([&] { EXPECT_TRUE(SystemTextAt("QUERY.DAT", 35, 119, 9, 10)); });
    Key("Up");
    Key("Esc", 1500 * kMs);
    Check([&, top = top, row = row] {
      EXPECT_TRUE(SystemTextAt("PERSONAL.TXP", 35, 119, 9, 11));
      EXPECT_EQ(HighlightedRow(), row);
      EXPECT_EQ(FirstName(1, row == 1),
                "Person " + std::to_string(top) + std::string(top < 10 ? 11 : 10, ' '));
    });
    Boot();
    EXPECT_FALSE(std::filesystem::exists(Home("QUERY.DAT")));
    // The next pass boots afresh, so the time at which its steps are placed goes back to 1.5 s.
    at_ = 1'500 * kMs;
  }
}

}  // namespace
}  // namespace txpc::phone
