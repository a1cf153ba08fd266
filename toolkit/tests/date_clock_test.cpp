/*
 * Checks the date and clock displays pixel by pixel on an emulated PC started at a chosen local
 * time. The code under test draws, the area is captured, and the same area is then cleared and
 * drawn by hand with Line and GPrint for comparison; the tests thus pin text, place and colours,
 * not the shape of the glyphs. Meanwhile a hook on the mouse interrupt records whether and when
 * the pointer was hidden and shown.
 */
#include "toolkit/date_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/vga/rom_fonts.h"
#include "toolkit/gprint.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ModalPc;

constexpr int64_t kDayUs = int64_t{86'400} * 1'000'000;
constexpr int64_t kHourUs = int64_t{3600} * 1'000'000;

// Local microseconds of a date from 1970 and a time of day.
int64_t LocalUs(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  // Years are counted from March, so a leap day falls at the end and January and February belong
  // to the year before. For 7 March 1994: era 4, yoe 394, doy 6, doe 143,911, and 4 * 146,097 +
  // 143,911 - 719,468 = 8831 days after 1 January 1970, a Monday. The divisions assume a year that
  // isn't negative.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = int64_t{era} * 146'097 + doe - 719'468;
  return days * kDayUs + hour * kHourUs + (minute * 60 + second) * int64_t{1'000'000};
}

// Settings with the ROM's 8x16 font standing in for the system font.
ShellSettings SettingsWithFont(Toolkit& kit, const char* textColour) {
  const auto font = machine::RomFont8x16();
  // The settings name the font by machine address, so the glyphs must lie in machine memory and
  // stay in the font buffer until the drawing is done.
  const machine::FarPtr at = kit.FontBuffer();
  for (size_t i = 0; i < font.size(); ++i)
    kit.Machine().Poke8(at.seg, static_cast<uint16_t>(at.off + i), font[i]);
  ShellSettings settings;
  settings.textColour = textColour;
  settings.systemFontPointer = at;
  return settings;
}

std::vector<uint8_t> Pixels(machine::Machine& pc, int x1, int y1, int x2, int y2) {
  // Row by row with both corners included, so pixel (x, y) is at (y - y1) * (x2 - x1 + 1) + (x -
  // x1).
  std::vector<uint8_t> pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) pixels.push_back(pc.Vga().PixelIndex(x, y));
  }
  return pixels;
}

// What the mouse driver was asked and how the screen area looked at each
// hide (AX=2) and show (AX=1).
class PointerWatch {
 public:
  PointerWatch(machine::Machine& pc, int x1, int y1, int x2, int y2)
      : pc_(pc), previous_(pc.Interrupts().Vector(0x33)) {
    handle_ = pc.Interrupts().Install([this, x1, y1, x2, y2](machine::Regs& regs) {
      // The area is captured before the call goes on to the driver, so a hide event holds the
      // picture from before the hiding.
      if (regs.ax == 1 || regs.ax == 2) events_.push_back({regs.ax, Pixels(pc_, x1, y1, x2, y2)});
      pc_.Interrupts().CallAt(previous_, regs);
    });
    pc.Interrupts().SetVector(0x33, handle_.Address());
  }
  // The old vector goes back before handle_ is destroyed, so the interrupt doesn't point at a
  // service that is gone.
  ~PointerWatch() { pc_.Interrupts().SetVector(0x33, previous_); }
  struct Event {
    uint16_t function;
    std::vector<uint8_t> area;
  };
  const std::vector<Event>& Events() const { return events_; }

 private:
  machine::Machine& pc_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
  std::vector<Event> events_;
};

TEST(DateClockTest, NameTables) {
  std::string name = "kept";
  MonthName(13, name);
  EXPECT_EQ(name, "kept");
  MonthName(0, name);
  EXPECT_EQ(name, "kept");
  MonthName(9, name);
  EXPECT_EQ(name, "September ");
  WeekdayName(8, name);
  EXPECT_EQ(name, "September ");
  WeekdayName(4, name);
  EXPECT_EQ(name, "Wednesday, ");
  // 11 to 13 take "th" in spite of their last digit, while 21 to 23 and 31 follow it.
  const std::vector<std::pair<int16_t, std::string>> suffixes = {
      {1, "st, "},  {2, "nd, "},  {3, "rd, "},  {4, "th, "},  {11, "th, "}, {12, "th, "}, {13, "th, "},
      {20, "th, "}, {21, "st, "}, {22, "nd, "}, {23, "rd, "}, {24, "th, "}, {30, "th, "}, {31, "st, "},
  };
  for (const auto& [day, want] : suffixes) {
    std::string suffix;
    DaySuffix(day, suffix);
    EXPECT_EQ(suffix, want) << day;
  }
  std::string suffix = "kept";
  DaySuffix(32, suffix);
  EXPECT_EQ(suffix, "kept");
}

TEST(DateClockTest, ShowDateDrawsTheLongDateLeavingThePointerAlone) {
  struct Case {
    int64_t clock;
    std::string text;
  };
  const std::vector<Case> cases = {
      {LocalUs(1994, 3, 7), "Monday, March 7th, 1994"},
      {LocalUs(1994, 3, 1), "Tuesday, March 1st, 1994"},
      {LocalUs(1994, 3, 22), "Tuesday, March 22nd, 1994"},
      {LocalUs(1994, 3, 23), "Wednesday, March 23rd, 1994"},
      {LocalUs(1994, 3, 11), "Friday, March 11th, 1994"},
      {LocalUs(2001, 12, 31), "Monday, December 31st, 2001"},
  };
  for (const Case& c : cases) {
    ModalPc pc(c.clock);
    std::vector<uint8_t> drawn, expected;
    std::vector<PointerWatch::Event> events;
    pc.Run([&](ProgramContext& ctx) {
      const ShellSettings settings = SettingsWithFont(ctx.kit, "14");
      {
        // The inner scope unhooks the watch before the reference is drawn, so that drawing adds no
        // events.
        PointerWatch watch(pc.Machine(), 60, 400, 639, 450);
        ShowDate(ctx, settings);
        events = watch.Events();
      }
      drawn = Pixels(pc.Machine(), 60, 400, 639, 450);
      ctx.rt.Graphics().Line(60, 400, 639, 450, 0, runtime::LineShape::kFilledBox);
      GPrint(ctx, settings.systemFontPointer, c.text, 80, 425, kStyleShadowedTall, 14, 10, 0, 0);
      expected = Pixels(pc.Machine(), 60, 400, 639, 450);
    });
    EXPECT_EQ(drawn, expected) << c.text;
    // Two blank pictures would be equal too; this makes sure that text in colour 14 is there.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 14), 0) << c.text;
    EXPECT_TRUE(events.empty()) << c.text;  // the pointer stays as the caller set it
  }
}

TEST(DateClockTest, ShowClockTwelveHourPanel) {
  struct Case {
    int hour, minute, second;
    std::string text;
  };
  // Midnight is written as hour 00, not 12, while noon stays 12 and 13 becomes 01. Seconds are
  // dropped, not rounded: 11:59:59 is still 11:59.
  const std::vector<Case> cases = {
      {0, 5, 0, "00:05 AM"},  {0, 15, 30, "00:15 AM"}, {9, 45, 0, "09:45 AM"}, {11, 59, 59, "11:59 AM"},
      {12, 0, 0, "12:00 PM"}, {12, 30, 0, "12:30 PM"}, {13, 5, 0, "01:05 PM"}, {23, 59, 59, "11:59 PM"},
  };
  for (const Case& c : cases) {
    ModalPc pc(LocalUs(1994, 3, 7, c.hour, c.minute, c.second));
    std::string time = "unset";
    std::vector<uint8_t> drawn, expected;
    std::vector<PointerWatch::Event> events;
    pc.Run([&](ProgramContext& ctx) {
      const ShellSettings settings = SettingsWithFont(ctx.kit, "15");
      // A background in colour 6 makes a stray pixel outside the panel visible, black ones
      // included.
      ctx.rt.Graphics().Line(420, 410, 570, 460, 6, runtime::LineShape::kFilledBox);
      {
        PointerWatch watch(pc.Machine(), 420, 410, 570, 460);
        ShowClock(ctx, settings, time, 1);
        events = watch.Events();
      }
      drawn = Pixels(pc.Machine(), 420, 410, 570, 460);
      // The same panel drawn by hand.
      ctx.rt.Graphics().Line(420, 410, 570, 460, 6, runtime::LineShape::kFilledBox);
      ctx.rt.Graphics().Line(438, 421, 550, 444, 8, runtime::LineShape::kFilledBox);
      // Twelve stripes on the odd rows 421 to 443; row 444 stays grey, which the corner check
      // below relies on.
      for (int y = 421; y <= 443; y += 2) ctx.rt.Graphics().Line(438, y, 550, y, 1);
      GPrint(ctx, settings.systemFontPointer, c.text, 450, 425, kStyleShadowedTall, 15, 10, 0, 0);
      expected = Pixels(pc.Machine(), 420, 410, 570, 460);
    });
    EXPECT_EQ(time, c.text);
    EXPECT_EQ(drawn, expected) << c.text;
    EXPECT_EQ(drawn[(421 - 410) * 151 + (438 - 420)], 1) << "a stripe at the panel's top";
    EXPECT_EQ(drawn[(444 - 410) * 151 + (550 - 420)], 8) << "grey at the bottom right";
    EXPECT_EQ(drawn[(430 - 410) * 151 + (437 - 420)], 6) << "nothing left of the panel";
    // One hide, then one show. The picture at the show is already the final one and that at the
    // hide isn't, so the panel was finished while the pointer was hidden.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].function, 2);
    EXPECT_EQ(events[1].function, 1);
    EXPECT_EQ(events[1].area, drawn);
    EXPECT_NE(events[0].area, drawn);
  }
}

}  // namespace
}  // namespace txpc::toolkit
