/*
 * Turns typed keys and mouse clicks into one stream of key codes and hands each to RunCommand.
 * CommandLoop waits in its inner loop on Poll, which reads the keyboard and then lets a click
 * replace the typed key; AreaKey and SelectClickedRow translate the pointer's position.
 * CommandLoopState carries what must survive between polls, and its leave and restart flags are
 * read after each command. The pointer is shown while waiting and hidden before a key is acted on.
 */
#include "phone/command_loop.h"

#include <array>

#include "phone/phone_commands.h"
#include "phone/record_list.h"
#include "runtime/date_time.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "toolkit/date_clock.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {
namespace {

// Each value is one bit of MouseState::buttons, tested by mask, so both buttons may be down at
// once.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

struct KeyArea {
  toolkit::ScreenArea area;
  int16_t key = 0;
};

// The left button's areas, bounds excluded, and the key each gives.
constexpr std::array<KeyArea, 12> kKeyAreas{{
    {{15, 24, 56, 65}, toolkit::kKeyEsc},
    {{56, 24, 97, 65}, 'M'},
    {{97, 24, 138, 65}, 'D'},
    {{583, 24, 624, 65}, 'H'},
    {{284, 74, 310, 100}, toolkit::kKeyUp},
    {{310, 74, 336, 100}, toolkit::kKeyDown},
    {{336, 74, 362, 100}, toolkit::kKeyPgUp},
    {{362, 74, 388, 100}, toolkit::kKeyPgDn},
    {{388, 74, 414, 100}, toolkit::kKeyHome},
    {{414, 74, 440, 100}, toolkit::kKeyEnd},
    {{232, 116, 253, 135}, toolkit::kKeyLeft},
    {{253, 116, 273, 135}, toolkit::kKeyRight},
}};
constexpr toolkit::ScreenArea kListArea{284, 128, 612, 384};

// Gives the key for a left click, or kKeyNone off the controls. The command icons are looked up by
// position because their keys depend on the list mode. Borders count as outside: a click at x =
// 68, the edge shared by command icons 1 and 2, gives no key.
int16_t AreaKey(int x, int y, int16_t listMode) {
  for (const KeyArea& a : kKeyAreas) {
    if (a.area.HoldsStrictly(x, y)) return a.key;
  }
  for (int k = 1; k <= 6; ++k) {
    // The icons stand side by side, 41 pixels apart: position 1 spans x 27 to 68, position 6 spans
    // 232 to 273.
    const toolkit::ScreenArea position{static_cast<int16_t>(27 + 41 * (k - 1)), 74,
                                       static_cast<int16_t>(68 + 41 * (k - 1)), 115};
    if (position.HoldsStrictly(x, y)) return CommandAtPosition(listMode, k);
  }
  return toolkit::kKeyNone;
}

// A press in the list moves the highlight to the row under it; the right
// button then copies that record.
int16_t SelectClickedRow(PhoneContext& ctx, CommandLoopState& loop, const toolkit::MouseState& mouse) {
  ListState& list = ctx.list;
  toolkit::MouseHide(ctx);
  // The old row loses its highlight while cursorRow still names it; after the assignment its
  // number would be lost.
  DrawListRow(ctx, list.cursorRow, false);
  list.cursorRow = ClickedRow(mouse.y, list.rowsOnPage);
  DrawListRow(ctx, list.cursorRow, true);
  ShowRecordDetails(ctx, loop.scrollColumn);
  // One press must count once: without this wait the next poll would find the button still down
  // and select, or copy, again.
  toolkit::WaitMouseRelease(ctx);
  toolkit::MouseShow(ctx);
  return (mouse.buttons & kRightButton) != 0 ? int16_t{toolkit::kKeyEnter} : int16_t{toolkit::kKeyNone};
}

// One poll: the key typed or clicked, none when nothing happened.
int16_t Poll(PhoneContext& ctx, CommandLoopState& loop) {
  int16_t key = toolkit::ToKeyCode(runtime::UCase(runtime::InKey(ctx.machine)));
  loop.fromClick = false;
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  if (mouse.buttons == 0) loop.moveRepeat.Release();
  ShowHoverHint(ctx, loop.session.hint, mouse.x, mouse.y, ctx.list.listMode);
  if ((mouse.buttons & (kLeftButton | kRightButton)) != 0 && kListArea.HoldsStrictly(mouse.x, mouse.y)) {
    key = SelectClickedRow(ctx, loop, mouse);
  } else if ((mouse.buttons & kLeftButton) != 0) {
    if (const int16_t clicked = AreaKey(mouse.x, mouse.y, ctx.list.listMode); clicked != toolkit::kKeyNone) {
      key = clicked;
      loop.fromClick = true;
    }
  }
  UpdateClock(ctx, loop.lastMinute);
  return key;
}

void StartCommandRow(PhoneContext& ctx) {
  ClearHintLine(ctx);
  ctx.list.listMode = ListModeOf(ctx.list.listFileName);
  DrawCommandIcons(ctx, ctx.list.listMode);
  ShowListTitle(ctx);
}

}  // namespace

int16_t ClickedRow(int y, int16_t rowsOnPage) {
  const int offset = y - 120;
  // At y = 144 the offset is 24, row 1 rest 8, and the odd row goes up to 2; at y = 160 it is 40,
  // row 2 rest 8, and stays 2.
  int row = offset / 16;
  const int rest = offset % 16;
  if (rest > 8 || (rest == 8 && row % 2 == 1)) ++row;
  return static_cast<int16_t>(std::min(row, rowsOnPage + 1));
}

void UpdateClock(PhoneContext& ctx, std::string& lastMinute) {
  // The seconds are cut off, so the text changes once a minute; lastMinute starts empty, which
  // makes the first poll draw the clock.
  const std::string minute = runtime::Time(ctx.machine).substr(0, 5);
  if (minute == lastMinute) return;
  lastMinute = minute;
  std::string shown;
  toolkit::ShowClock(ctx, ctx.settings, shown, ctx.settings.backgroundColour);
}

void CommandLoop(PhoneContext& ctx, PhoneSession& session) {
  CommandLoopState loop{session};
  StartCommandRow(ctx);
  for (;;) {
    // The label goes back to column 1 after each command, while the left and right keys stay in
    // the inner loop and keep their scrolling.
    loop.scrollColumn = 1;
    ShowRecordDetails(ctx, loop.scrollColumn);
    toolkit::MouseShow(ctx);
    ctx.list.recordAdded = 0;
    int16_t key = toolkit::kKeyNone;
    for (;;) {
      key = Poll(ctx, loop);
      if (key == toolkit::kKeyNone) continue;
      toolkit::MouseHide(ctx);
      if (key != toolkit::kKeyLeft && key != toolkit::kKeyRight) break;
      ScrollLabel(ctx, loop, key);
      toolkit::MouseShow(ctx);
    }
    RunCommand(ctx, loop, key);
    // Tested before restart, so a command that sets both flags returns without drawing the command
    // row again.
    if (loop.leave) return;
    if (loop.restart) {
      loop.restart = false;
      StartCommandRow(ctx);
    }
  }
}

}  // namespace txpc::phone
