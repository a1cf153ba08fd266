/*
 * Tests the path of a key from the host to the program: a keystroke goes in through HostKeyDown or
 * a scheduled event, is translated into a BIOS code, lands in the ring in the BIOS data area and
 * leaves through INT 16h. The tests check the codes, the ring's limits, the shift flags and the
 * rule that delivery waits while interrupts are off. Some look straight at the ring's head and
 * tail words, since programs may do so too. The last test covers the names and characters from
 * which keystrokes are made.
 */
#include "machine/bios/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "machine/bios/keys.h"
#include "machine/machine.h"
#include "machine/testing/headless_machine.h"

namespace txpc::machine {
namespace {

MachineConfig FixedClock() {
  MachineConfig config;
  config.clockStartLocalUs = 0;
  return config;
}

Regs Int16(Machine& machine, uint8_t function) {
  Regs regs;
  regs.SetAh(function);
  machine.Int(0x16, regs);
  return regs;
}

// INT 16h 01h or 11h: the key waiting, if any.
std::optional<uint16_t> PeekKey(Machine& machine, uint8_t function) {
  // The status calls answer in the zero flag: set means no key is waiting, and AX is then not a
  // key. A waiting key stays in the ring.
  const Regs regs = Int16(machine, function);
  if (regs.Zero()) return std::nullopt;
  return regs.ax;
}

// Offsets within segment 40h. The ring's 16 two-byte slots run from 1Eh to 3Dh; the head names the
// next key to read, the tail the next free slot, and equal values mean that the ring is empty.
uint16_t RingHead(Machine& machine) { return machine.Peek16(0x40, 0x1A); }
uint16_t RingTail(Machine& machine) { return machine.Peek16(0x40, 0x1C); }

// One key as the two families of calls see it. Up is 48E0h to the extended calls and 4800h to the
// standard ones, which turn the E0h mark into 0. Keypad Enter goes from E00Dh to 1C0Dh, where the
// standard calls put back the main key's scan code.
struct KeyCase {
  const char* name;
  uint16_t extended;                 // INT 16h 10h/11h
  std::optional<uint16_t> standard;  // INT 16h 00h/01h; none: the key is not there for them
};

TEST(KeyboardTest, KeysGiveTheirBiosCodes) {
  const KeyCase cases[] = {
      {"a", 0x1E61, 0x1E61},
      {"A", 0x1E41, 0x1E41},
      {"Ctrl-A", 0x1E01, 0x1E01},
      {"Alt-A", 0x1E00, 0x1E00},
      {"Alt-z", 0x2C00, 0x2C00},
      {"!", 0x0221, 0x0221},
      {"Ctrl-2", 0x0300, 0x0300},
      {"Ctrl-6", 0x071E, 0x071E},
      {"Alt-0", 0x8100, 0x8100},
      {"Ctrl--", 0x0C1F, 0x0C1F},
      {"Alt-=", 0x8300, 0x8300},
      {":", 0x273A, 0x273A},
      {"Enter", 0x1C0D, 0x1C0D},
      {"Ctrl-Enter", 0x1C0A, 0x1C0A},
      {"Alt-Enter", 0x1C00, std::nullopt},
      {"Esc", 0x011B, 0x011B},
      {"Alt-Esc", 0x0100, std::nullopt},
      {"Tab", 0x0F09, 0x0F09},
      {"Shift-Tab", 0x0F00, 0x0F00},
      {"Ctrl-Tab", 0x9400, std::nullopt},
      {"Backspace", 0x0E08, 0x0E08},
      {"Ctrl-Backspace", 0x0E7F, 0x0E7F},
      {"Space", 0x3920, 0x3920},
      {"Ctrl-Space", 0x3920, 0x3920},
      {"Alt-[", 0x1A00, std::nullopt},
      {"Ctrl-\\", 0x2B1C, 0x2B1C},
      {"F1", 0x3B00, 0x3B00},
      {"Shift-F10", 0x5D00, 0x5D00},
      {"Ctrl-F5", 0x6200, 0x6200},
      {"Alt-F10", 0x7100, 0x7100},
      {"F11", 0x8500, std::nullopt},
      {"Ctrl-F12", 0x8A00, std::nullopt},
      {"Up", 0x48E0, 0x4800},
      {"Ctrl-Left", 0x73E0, 0x7300},
      {"Ctrl-PgUp", 0x84E0, 0x8400},
      {"Ctrl-Up", 0x8DE0, std::nullopt},
      {"PgDn", 0x51E0, 0x5100},
      {"Home", 0x47E0, 0x4700},
      {"End", 0x4FE0, 0x4F00},
      {"Del", 0x53E0, 0x5300},
      {"Ins", 0x52E0, 0x5200},
      {"Alt-Home", 0x9700, std::nullopt},
      // Num Lock is on after start-up: the keypad types digits, Shift gives movement.
      {"Keypad8", 0x4838, 0x4838},
      {"Shift-Keypad8", 0x4800, 0x4800},
      {"Keypad5", 0x4C35, 0x4C35},
      {"Shift-Keypad5", 0x4C00, std::nullopt},
      {"Ctrl-Keypad4", 0x7300, 0x7300},
      {"KeypadPeriod", 0x532E, 0x532E},
      {"KeypadPlus", 0x4E2B, 0x4E2B},
      {"KeypadEnter", 0xE00D, 0x1C0D},
      {"Ctrl-KeypadEnter", 0xE00A, 0x1C0A},
      {"KeypadDivide", 0xE02F, 0x352F},
      {"KeypadMultiply", 0x372A, 0x372A},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<KeyStroke> stroke = ParseKeyName(c.name);
    ASSERT_TRUE(stroke.has_value());
    // A new machine for each key, so that no waiting key or changed shift state carries over to
    // the next case.
    Machine machine(FixedClock());
    machine.Keyboard().HostKeyDown(*stroke);
    // The extended peek must come first: it leaves the key in place, while the standard peek
    // removes a key it does not know, and there would be nothing left to compare.
    EXPECT_EQ(PeekKey(machine, 0x11), c.extended);
    EXPECT_EQ(PeekKey(machine, 0x01), c.standard);
    // The standard status call drops a key it does not know; the reads agree with the peeks.
    if (c.standard) {
      EXPECT_EQ(Int16(machine, 0x00).ax, *c.standard);
    }
    // Empty on both paths: the read took a key the standard calls know, and the standard peek
    // dropped one they do not.
    EXPECT_EQ(PeekKey(machine, 0x11), std::nullopt);
  }
}

TEST(KeyboardTest, KeysTypedByATestReachTheProgramInOrder) {
  HeadlessMachine pc(FixedClock());
  pc.TypeAt(100'000, "dir *.");
  pc.KeyAt(100'000, *ParseKeyName("F3"));
  pc.TypeAt(200'000, "\r");
  std::vector<uint16_t> read;
  uint64_t firstKeyAtUs = 0;
  pc.Run([&](Machine& machine) {
    // Eight reads match the keys sent: six characters and F3 at 100 ms, then Enter at 200 ms. A
    // ninth would wait for a key that never comes, until the runaway limit.
    while (read.size() < 8) {
      read.push_back(Int16(machine, 0x00).ax);
      if (read.size() == 1) firstKeyAtUs = machine.Clock().NowUs();
    }
  });
  // F3 was added after the text for the same moment, so its 3D00h must follow the full stop's
  // 342Eh.
  const std::vector<uint16_t> expected = {0x2064, 0x1769, 0x1372, 0x3920, 0x092A, 0x342E, 0x3D00, 0x1C0D};
  EXPECT_EQ(read, expected);
  // The waiting read polled its way to the keys' time, 5 ms a poll.
  EXPECT_EQ(firstKeyAtUs, 100'000u);
  EXPECT_EQ(pc.Machine().Clock().NowUs(), 200'000u);
}

TEST(KeyboardTest, SixteenKeysIntoAnEmptyRingKeepFifteen) {
  HeadlessMachine pc(FixedClock());
  pc.TypeAt(0, "abcdefghijklmnop");
  std::string got;
  pc.Run([&](Machine& machine) {
    while (const std::optional<uint16_t> key = PeekKey(machine, 0x01)) {
      got += static_cast<char>(Int16(machine, 0x00).ax & 0xFF);
    }
  });
  // A ring with all 16 slots in use would have its head equal to its tail and look empty, so one
  // slot stays free. The sixteenth key, "p", is dropped with a beep.
  EXPECT_EQ(got, "abcdefghijklmno");
  EXPECT_EQ(pc.Beeps(), 1);
}

TEST(KeyboardTest, ProgramWritesToTheRingWithInterruptsOffAreNotTorn) {
  Machine machine(FixedClock());
  machine.Cli();
  // The key is held back, not lost. Delivered now, it would go into slot 1Eh, and the program's
  // own writes would cover it.
  machine.Keyboard().HostKeyDown(*ParseKeyName("x"));
  // A program stuffing the ring as its key routines do: F4 then "y".
  machine.Poke16(0x40, 0x1A, 0x1E);
  machine.Poke16(0x40, 0x1E, 0x3E00);
  machine.Poke16(0x40, 0x20, 0x1579);
  machine.Poke16(0x40, 0x1C, 0x22);
  Regs regs;
  machine.Int(0x10, regs);  // a machine call with interrupts off delivers nothing
  EXPECT_EQ(RingTail(machine), 0x22);
  machine.Sti();
  // The held "x" lands in slot 22h, behind the two keys the program stored at 1Eh and 20h, and
  // moves the tail to 24h. The reads then give F4, "y" and "x".
  EXPECT_EQ(RingTail(machine), 0x24);
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x3E00);
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x1579);
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x2D78);
  EXPECT_EQ(RingHead(machine), RingTail(machine));
}

TEST(KeyboardTest, KeysWaitForTheEndOfTheOutermostInterruptsOffScope) {
  Machine machine(FixedClock());
  {
    InterruptsOff outer(machine);
    {
      InterruptsOff inner(machine);
      machine.Keyboard().HostKeyDown(*ParseKeyName("x"));
    }
    EXPECT_FALSE(machine.InterruptsEnabled()) << "the inner scope gives back the outer one's state";
    machine.Out8(0x80, 0);  // a delivery point
    // The tail is still at the ring's first slot, so the port write delivered nothing.
    EXPECT_EQ(RingTail(machine), 0x1E);
  }
  EXPECT_TRUE(machine.InterruptsEnabled());
  EXPECT_EQ(RingTail(machine), 0x20) << "delivered when interrupts came back on";
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x2D78);
}

// The window's thread types while the program reads; it waits for each burst
// to be read so that no burst overflows the ring.
TEST(KeyboardTest, KeysFromAHostThreadArriveWholeAndInOrder) {
  Machine machine(FixedClock());
  const std::string text = "The quick brown fox jumps over the lazy dog, 0123456789 times!";
  // Below the ring's 15 keys, so a whole burst fits even if the program reads none of it
  // meanwhile. The 62 characters make six full bursts and one of two.
  constexpr size_t kBurst = 10;
  std::atomic<size_t> read = 0;
  std::thread host([&] {
    for (size_t start = 0; start < text.size(); start += kBurst) {
      for (size_t i = start; i < std::min(text.size(), start + kBurst); ++i) {
        machine.Keyboard().HostKeyDown(*KeyStrokeForChar(text[i]));
      }
      while (read.load() < std::min(text.size(), start + kBurst)) std::this_thread::yield();
    }
  });
  std::string got;
  while (got.size() < text.size()) {
    // This read waits when the ring is empty, so the loop needs no peek and may run ahead of the
    // typing thread.
    got += static_cast<char>(Int16(machine, 0x00).Al());
    // Published after the key has left the ring. The typing thread starts its next burst on this
    // count, so a count raised earlier could let it overfill the ring.
    read = got.size();
  }
  host.join();
  EXPECT_EQ(got, text);
}

TEST(KeyboardTest, TheRingWrapsAtItsEnd) {
  Machine machine(FixedClock());
  // Head and tail both at 3Ch: empty, with the last slot next. "1" goes there, "2" and "3" wrap to
  // 1Eh and 20h, and the tail ends at 22h.
  machine.Poke16(0x40, 0x1A, 0x3C);
  machine.Poke16(0x40, 0x1C, 0x3C);
  for (const char* name : {"1", "2", "3"}) machine.Keyboard().HostKeyDown(*ParseKeyName(name));
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x0231);
  EXPECT_EQ(RingHead(machine), 0x1E);
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x0332);
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x0433);
  EXPECT_EQ(RingTail(machine), 0x22);
}

TEST(KeyboardTest, ShiftFlagsFollowHostKeyDownsAndUps) {
  Machine machine(FixedClock());
  Keyboard& keyboard = machine.Keyboard();
  // AL holds one bit a key: 01h right Shift, 02h left Shift, 04h Ctrl, 08h Alt, 20h Num Lock, 40h
  // Caps Lock, 80h Insert. Left Shift with Num Lock on is therefore 22h.
  auto flags = [&] { return Int16(machine, 0x02).Al(); };
  EXPECT_EQ(flags(), 0x20);  // Num Lock on after start-up
  keyboard.HostKeyDown(KeyStroke{Key::kLeftShift});
  EXPECT_EQ(flags(), 0x22);
  keyboard.HostKeyDown(KeyStroke{Key::kB});  // a held Shift shifts the key
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x3042);
  // The right Shift goes down before the left comes up, so the two bits must be kept apart: 21h
  // remains, not 20h.
  keyboard.HostKeyDown(KeyStroke{Key::kRightShift});
  keyboard.HostKeyUp(Key::kLeftShift);
  EXPECT_EQ(flags(), 0x21);
  keyboard.HostKeyUp(Key::kRightShift);
  keyboard.HostKeyDown(KeyStroke{Key::kRightCtrl});
  keyboard.HostKeyDown(KeyStroke{Key::kLeftAlt});
  EXPECT_EQ(flags(), 0x2C);
  EXPECT_EQ(Int16(machine, 0x12).Ah(), 0x06);  // left Alt, right Ctrl
  keyboard.HostKeyUp(Key::kRightCtrl);
  keyboard.HostKeyUp(Key::kLeftAlt);
  EXPECT_EQ(flags(), 0x20);

  keyboard.HostKeyDown(KeyStroke{Key::kCapsLock});
  keyboard.HostKeyUp(Key::kCapsLock);
  keyboard.HostKeyDown(KeyStroke{Key::kNumLock});
  // Caps Lock switched on and stayed on after its release; Num Lock switched off as it went down.
  // The toggles change on the press, not on the release.
  EXPECT_EQ(flags(), 0x40);
  EXPECT_EQ(Int16(machine, 0x12).Ah(), 0x20);  // Num Lock still held
  keyboard.HostKeyDown(KeyStroke{Key::kQ});
  // This Shift belongs to the keystroke itself, with no Shift key held down. Together with Caps
  // Lock it cancels out and gives a small q.
  keyboard.HostKeyDown(KeyStroke{Key::kQ, true});
  keyboard.HostKeyDown(KeyStroke{Key::kKeypad8});
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x1051);  // Caps Lock: Q
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x1071);  // Caps Lock and Shift: q
  EXPECT_EQ(Int16(machine, 0x00).ax, 0x4800);  // Num Lock off: Up
  keyboard.HostKeyDown(KeyStroke{Key::kInsert});
  // Insert is a toggle as well: 80h joins the 40h of Caps Lock.
  EXPECT_EQ(flags(), 0xC0);
  EXPECT_EQ(machine.Peek8(0x40, 0x17), 0xC0);
}

TEST(KeyboardTest, StatusCallsChargeAPollAndLeaveTheKey) {
  Machine machine(FixedClock());
  machine.Keyboard().HostKeyDown(*ParseKeyName("k"));
  EXPECT_EQ(PeekKey(machine, 0x01), 0x256B);
  EXPECT_EQ(PeekKey(machine, 0x11), 0x256B);
  // Two peeks at 5,000 us each. The charge lets time pass for a program that does nothing but ask
  // for a key.
  EXPECT_EQ(machine.Clock().NowUs(), 2 * 5000u);
  Int16(machine, 0x02);  // the shift flags are no poll
  EXPECT_EQ(machine.Clock().NowUs(), 2 * 5000u);
  EXPECT_EQ(Int16(machine, 0x10).ax, 0x256B);
  EXPECT_EQ(PeekKey(machine, 0x01), std::nullopt);
}

TEST(KeyNamesTest, NamesParseToKeystrokes) {
  struct NameCase {
    const char* name;
    std::optional<KeyStroke> stroke;
  };
  // The flags after the key are Shift, Ctrl and Alt. A letter alone takes Shift from its case, but
  // after a modifier the case is ignored: "Alt-C" and "alt-c" are the same. In "Alt--" the last
  // dash is the key, while "Shift-" names no key and fails.
  const NameCase cases[] = {
      {"Enter", KeyStroke{Key::kEnter}},
      {"enter", KeyStroke{Key::kEnter}},
      {"F10", KeyStroke{Key::kF10}},
      {"Alt-C", KeyStroke{Key::kC, false, false, true}},
      {"alt-c", KeyStroke{Key::kC, false, false, true}},
      {"a", KeyStroke{Key::kA}},
      {"A", KeyStroke{Key::kA, true}},
      {"Shift-Tab", KeyStroke{Key::kTab, true}},
      {"Shift-a", KeyStroke{Key::kA, true}},
      {"Ctrl-Alt-Del", KeyStroke{Key::kDelete, false, true, true}},
      {"PageDown", KeyStroke{Key::kPageDown}},
      {"?", KeyStroke{Key::kSlash, true}},
      {"-", KeyStroke{Key::kMinus}},
      {"Alt--", KeyStroke{Key::kMinus, false, false, true}},
      {"Keypad5", KeyStroke{Key::kKeypad5}},
      {"LeftShift", KeyStroke{Key::kLeftShift}},
      {"", std::nullopt},
      {"F13", std::nullopt},
      {"Shift-", std::nullopt},
      {"Hyper-A", std::nullopt},
      {" ", std::nullopt},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ParseKeyName(c.name), c.stroke) << '"' << c.name << '"';
  }
  // A round trip through the machine for the printable characters 20h to 7Eh: the keystroke made
  // for a character must give that character back in AL.
  for (char c = ' '; c < 0x7F; ++c) {
    const std::optional<KeyStroke> stroke = KeyStrokeForChar(c);
    ASSERT_TRUE(stroke.has_value()) << c;
    Machine machine(FixedClock());
    machine.Keyboard().HostKeyDown(*stroke);
    EXPECT_EQ(Int16(machine, 0x00).Al(), static_cast<uint8_t>(c)) << c;
  }
  // Control codes other than those of real keys, and bytes above 7Eh, have no keystroke and must
  // give none rather than a wrong key.
  for (const char c : {'\0', '\x01', '\x7F', '\x80', '\xE0', '\xF0'}) {
    EXPECT_EQ(KeyStrokeForChar(c), std::nullopt) << int(static_cast<uint8_t>(c));
  }
  EXPECT_EQ(KeyStrokeForChar('\n'), KeyStroke{Key::kEnter});
  EXPECT_EQ(KeyStrokeForChar('\x1B'), KeyStroke{Key::kEscape});
}

}  // namespace
}  // namespace txpc::machine
