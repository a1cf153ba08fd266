/*
 * Checks the key peek, the shift key query and the mouse press query against an emulated PC. Each
 * test sets the state from the machine's side, by stuffing keys, poking the BIOS flag byte or
 * moving the host's mouse, and then asks the routine what it sees. The mouse driver must be reset
 * before its presses are queried.
 */
#include "editor/shared/keys_mouse.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/shared/tests/editor_fixture.h"
#include "machine/bios/bios_data.h"
#include "machine/mouse/mouse.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"

namespace txpc::editor {
namespace {

using testing::EditorPc;
using namespace std::string_literals;

TEST(PeekKeyTest, LooksAtTheNextKeyWithoutTakingIt) {
  EditorPc pc;
  EXPECT_EQ(PeekKey(pc.Ctx()), 0);
  struct Case {
    std::string keys;
    int16_t code;
  };
  // An extended key is a zero byte and a scan code, and comes back as the negative scan code:
  // "\0H" gives -72. 0xE9 stays positive, 233, so a negative code can only mean an extended key.
  const Case cases[] = {{"a", 'a'}, {"\r", 13}, {"\x1B", 27}, {"\xE9", 0xE9}, {"\0H"s, -72}, {"\0Q"s, -81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The "z" behind the key shows that the front of the buffer is looked at. Peeking leaves both
    // keys there, so these must replace the previous case's.
    toolkit::StuffKeys(pc.Ctx(), c.keys + "z");
    EXPECT_EQ(PeekKey(pc.Ctx()), c.code);
    EXPECT_EQ(PeekKey(pc.Ctx()), c.code);  // still there
  }
}

TEST(ShiftDownTest, EitherShiftKey) {
  EditorPc pc;
  struct Case {
    uint8_t flags;
    int16_t down;
  };
  const Case cases[] = {
      {0, 0},
      {machine::bios_data::kRightShift, -1},
      {machine::bios_data::kLeftShift, -1},
      {machine::bios_data::kLeftShift | machine::bios_data::kRightShift, -1},
      {machine::bios_data::kCtrl | machine::bios_data::kAlt | machine::bios_data::kCapsLock |
           machine::bios_data::kInsert,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    // The BIOS keeps the state of the shift keys in the byte at 0040:0017. The last case sets
    // other bits alone, which must not count.
    pc.Machine().Poke8(machine::bios_data::kSegment, 0x17, c.flags);
    EXPECT_EQ(ShiftDown(pc.Ctx()), c.down);
  }
}

TEST(MouseGetPressTest, CountsPressesOfOneButtonSinceTheLastQuery) {
  EditorPc pc;
  ASSERT_TRUE(toolkit::MouseReset(pc.Ctx()));
  machine::Mouse& mouse = *pc.Machine().MouseDriver();
  int16_t status = 0, count = 0, x = 0, y = 0;

  mouse.HostMove(200, 104);
  mouse.HostButton(0, true);
  // The query counts buttons from 1, while the host's button 0 is the left one. Status has a bit
  // for each button held: 1 for left, 2 for right.
  MouseGetPress(pc.Ctx(), 1, status, count, x, y);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, mouse.X());
  EXPECT_EQ(y, mouse.Y());
  const int16_t firstX = x;

  mouse.HostButton(0, false);
  mouse.HostMove(400, 300);
  mouse.HostButton(0, true);
  // This press shows in the status but not in the count for button 1.
  mouse.HostButton(1, true);
  MouseGetPress(pc.Ctx(), 1, status, count, x, y);
  EXPECT_EQ(status, 3);  // left and right held
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, mouse.X());  // where the last press was
  EXPECT_EQ(y, mouse.Y());
  EXPECT_NE(x, firstX);

  MouseGetPress(pc.Ctx(), 1, status, count, x, y);
  EXPECT_EQ(count, 0);
  // Querying button 1 three times has not cleared the press of button 2.
  MouseGetPress(pc.Ctx(), 2, status, count, x, y);
  EXPECT_EQ(count, 1);
}

TEST(MouseGetPressTest, WithoutADriverEverythingIsZero) {
  EditorPc pc(5, false);
  EXPECT_FALSE(toolkit::MouseReset(pc.Ctx()));
  // Start values other than zero show that the zeros below are really written.
  int16_t status = 7, count = 7, x = 7, y = 7;
  MouseGetPress(pc.Ctx(), 1, status, count, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace txpc::editor
