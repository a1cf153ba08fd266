/*
 * Runs the whole text viewer: title row, 23-row page and key line on screen, with mouse clicks,
 * printing and the clean-up at the end. Keys, clicks, printer changes and screen shots are set at
 * simulated times first and take place while View runs; shots and printed bytes are checked
 * afterwards. Printing interrupts the paging and, whether it finishes, is stopped or fails, leads
 * back to the file's first page, so these tests need another Esc to end.
 */
#include "viewer/text_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/tests/viewer_fixture.h"

namespace txpc::viewer {
namespace {

using testing::kMs;
using testing::NumberedLines;
using testing::NumberedPage;
using testing::ViewerTest;

// Fills all 80 columns, and its layout fixes where clicks count: Dn is at columns 34 and 35, PgDn
// at 44 to 47, (P)rint at 73 to 79. Moving a word means changing the click columns in the tests
// below.
constexpr std::string_view kKeyLine =
    "ESC  Ctrl-Left  Left  Right  Up  Dn  PgUp  PgDn  Home  End              (P)rint ";

using TextViewerTest = ViewerTest;

TEST_F(TextViewerTest, DrawsTheTitleTheKeyLineAndThePageAndEndsOnACleanScreen) {
  Write("README.TXT", NumberedLines(1, 10));
  const auto& shot = ShotAt(200 * kMs);
  Key(300 * kMs, "Esc");
  ASSERT_TRUE(View("readme.txt"));

  const std::string title =
      " Viewing: README.TXT" + std::string(34, ' ') + "Talvex SHELL (tm) " + std::string(8, ' ');
  EXPECT_EQ(shot.chars[1], title);
  // One run for each colour, 80 cells in all: the file name takes 10 of them, so another name
  // would also change the 34 blanks that follow.
  std::string titleColours = std::string(1, '\x17') + std::string(9, '\x14') + std::string(10, '\x1C') +
                             std::string(34, '\x17') + std::string(6, '\x1B') + std::string(6, '\x1F') +
                             std::string(14, '\x17');
  EXPECT_EQ(shot.attributes[1], titleColours);
  EXPECT_EQ(shot.chars[25], kKeyLine);
  EXPECT_EQ(shot.attributes[25], std::string(80, '\x1C'));
  EXPECT_EQ(shot.Page(), NumberedPage(1, 10));
  for (int row = 2; row <= 24; ++row)
    EXPECT_EQ(shot.attributes[static_cast<size_t>(row)], std::string(80, '\x30'));

  // Taken after the viewer has ended: every row must be blank in the normal attribute 07h, the
  // title and key line included.
  const testing::TextShot after = Screen();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(after.chars[static_cast<size_t>(row)], std::string(80, ' ')) << row;
    EXPECT_EQ(after.attributes[static_cast<size_t>(row)], std::string(80, '\x07')) << row;
  }
}

TEST_F(TextViewerTest, AMissingFileOrNoNameEndsAtOnce) {
  // No Esc is set, so the viewer has to end by itself.
  ASSERT_TRUE(View("NOSUCH.TXT"));
  EXPECT_EQ(Screen().chars[1], std::string(80, ' '));
  ASSERT_TRUE(View(""));
  EXPECT_EQ(Screen().chars[25], std::string(80, ' '));
}

TEST_F(TextViewerTest, TheKeyLineTakesClicks) {
  Write("MANY.TXT", NumberedLines(1, 100));
  // The tops follow from 100 lines: 1 + 23 = 24, one more is 25, End gives 100 - 22 = 78, and PgUp
  // 78 - 23 = 55.
  Click(200 * kMs, 25, 44);  // PgDn
  const auto& down = ShotAt(500 * kMs);
  Click(600 * kMs, 25, 34);  // Dn
  const auto& oneMore = ShotAt(900 * kMs);
  Click(1000 * kMs, 25, 56);  // End
  const auto& end = ShotAt(1300 * kMs);
  Click(1400 * kMs, 25, 38);  // PgUp
  const auto& up = ShotAt(1700 * kMs);
  Click(1800 * kMs, 25, 50);  // Home
  const auto& home = ShotAt(2100 * kMs);
  Click(2200 * kMs, 12, 3);   // on the page: nothing
  Click(2400 * kMs, 25, 65);  // between End and (P)rint: nothing
  const auto& same = ShotAt(2700 * kMs);
  Click(2800 * kMs, 25, 3);  // ESC
  ASSERT_TRUE(View("MANY.TXT"));
  EXPECT_EQ(down.Page(), NumberedPage(24));
  EXPECT_EQ(oneMore.Page(), NumberedPage(25));
  EXPECT_EQ(end.Page(), NumberedPage(78));
  EXPECT_EQ(up.Page(), NumberedPage(55));
  EXPECT_EQ(home.Page(), NumberedPage(1));
  EXPECT_EQ(same.Page(), NumberedPage(1));
  // The click between End and (P)rint has not started a print either.
  EXPECT_EQ(Printed(), "");
}

TEST_F(TextViewerTest, PrintsEveryLineAfterTheReadinessBytesAndViewsAgain) {
  Write("LF.TXT", NumberedLines(1, 30, "\n"));
  Key(200 * kMs, "PgDn");
  Key(400 * kMs, "p");
  const auto& back = ShotAt(700 * kMs);
  Click(800 * kMs, 25, 75);  // (P)rint
  const auto& again = ShotAt(1100 * kMs);
  Key(1200 * kMs, "Esc");
  ASSERT_TRUE(View("LF.TXT"));
  const std::string file = NumberedLines(1, 30, "\r\n");
  // The file has bare LFs, but each line is printed with CR LF. The blank and backspace sent ahead
  // to test the printer appear once per print.
  EXPECT_EQ(Printed(), " \b" + file + " \b" + file);
  EXPECT_EQ(back.Page(), NumberedPage(1));
  EXPECT_EQ(again.Page(), NumberedPage(1));
}

TEST_F(TextViewerTest, EscDuringPrintingStopsAfterALine) {
  Write("LONG.TXT", NumberedLines(1, 2000));
  Key(200 * kMs, "P");
  // Comes 50 ms into the print, long before 2,000 lines are out.
  Key(250 * kMs, "Esc");
  const auto& back = ShotAt(1000 * kMs);
  Key(1100 * kMs, "Esc");
  ASSERT_TRUE(View("LONG.TXT"));
  const std::string printed = Printed();
  ASSERT_GT(printed.size(), 2u);
  EXPECT_EQ(printed.substr(0, 2), " \b");
  const std::string lines = printed.substr(2);
  EXPECT_LT(lines.size(), NumberedLines(1, 2000).size());
  // Rebuilds the text from the number of line ends printed; it matches only if the output stops
  // after a whole line.
  EXPECT_EQ(lines, NumberedLines(1, static_cast<int>(std::count(lines.begin(), lines.end(), '\n'))));
  EXPECT_EQ(back.Page(), NumberedPage(1));
}

TEST_F(TextViewerTest, APrinterNotReadyGetsTheMessageAndAKey) {
  Write("NOTE.TXT", NumberedLines(1, 5));
  // Offline from the start, so not even the readiness bytes reach the paper.
  PrinterStateAt(0, machine::PrinterState::kOffline);
  Key(200 * kMs, "P");
  const auto& message = ShotAt(500 * kMs);
  Key(600 * kMs, "x");
  const auto& back = ShotAt(900 * kMs);
  Key(1000 * kMs, "Esc");
  ASSERT_TRUE(View("NOTE.TXT"));
  // The box is 32 columns wide from column 25; these codes are the double-line frame characters of
  // the PC's character set.
  EXPECT_EQ(message.chars[17].substr(24, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
  EXPECT_EQ(message.chars[18].substr(24, 32), "\xBA    Printer is not ready.     \xBA");
  EXPECT_EQ(message.chars[19].substr(24, 32), "\xBA  Press <ANY-KEY> to Return.  \xBA");
  EXPECT_EQ(message.chars[20].substr(24, 32), "\xC8" + std::string(30, '\xCD') + "\xBC");
  EXPECT_EQ(message.attributes[17].substr(24, 32), std::string(32, '\x03'));
  // The text inside the frame has its own attribute, 07h, against 03h for the frame.
  EXPECT_EQ(message.attributes[18].substr(25, 29), std::string(29, '\x07'));
  EXPECT_EQ(back.Page(), NumberedPage(1, 5));
  EXPECT_EQ(Printed(), "");
}

TEST_F(TextViewerTest, APrinterThatStopsMidFileEndsThePrintWithTheMessage) {
  Write("LONG.TXT", NumberedLines(1, 2000));
  Key(200 * kMs, "P");
  // Printing began at 200 ms, so the paper runs out with part of the file already printed; the
  // sizes checked at the end hold the output between the two readiness bytes and the full text.
  PrinterStateAt(300 * kMs, machine::PrinterState::kPaperOut);
  const auto& message = ShotAt(600 * kMs);
  Key(700 * kMs, "x");
  const auto& back = ShotAt(1000 * kMs);
  Key(1100 * kMs, "Esc");
  ASSERT_TRUE(View("LONG.TXT"));
  EXPECT_EQ(message.chars[18].substr(25, 29), "    Printer is not ready.    ");
  EXPECT_EQ(back.Page(), NumberedPage(1));
  const std::string printed = Printed();
  EXPECT_GT(printed.size(), 2u);
  EXPECT_LT(printed.size(), 2 + NumberedLines(1, 2000).size());
}

// The viewer hides the text cursor while it pages and puts back the shape it
// found (the BIOS's cursor word at 0040:0060), so the prompt after it has one.
TEST_F(TextViewerTest, TheCursorShapeComesBackAtTheEnd) {
  Write("README.TXT", NumberedLines(1, 10));
  const uint16_t before = run_.Machine().Peek16(0x40, 0x60);
  uint16_t during = 0;
  // Read while the viewer is waiting for a key, as its own change is undone by the time View
  // returns.
  run_.Hm().At(200 * kMs, [&during](machine::Machine& pc) { during = pc.Peek16(0x40, 0x60); });
  Key(300 * kMs, "Esc");
  ASSERT_TRUE(View("README.TXT"));
  // Bit 13 of the cursor word, bit 5 of the start line, is what switches the cursor off.
  EXPECT_EQ(during & 0x2000, 0x2000);
  EXPECT_EQ(run_.Machine().Peek16(0x40, 0x60), before);
  EXPECT_EQ(before & 0x2000, 0);
}

}  // namespace
}  // namespace txpc::viewer
