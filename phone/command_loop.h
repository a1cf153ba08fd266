#pragma once
// TX_PHON's command loop: it polls the keyboard and the mouse, keeps the
// hover hint and the clock up to date, selects list rows by clicks, and runs
// the commands of the list mode until the list must be reopened or the
// program ends.

#include <cstdint>
#include <optional>
#include <string>

#include "phone/hover_hint.h"
#include "phone/main_screen.h"
#include "phone/phone_state.h"
#include "toolkit/held_repeat.h"

namespace txpc::phone {

// What lives for the whole run beside the list: the end flag and the hint
// shown last.
struct PhoneSession {
  int16_t quitFlag = 0;
  HintMemory hint;
};

// The command loop's own state from one poll to the next.
struct CommandLoopState {
  PhoneSession& session;
  int16_t scrollColumn = 1;
  // A move button held down: the first repeat after 5 ticks, then one at every poll.
  toolkit::HeldButtonRepeat moveRepeat{toolkit::RepeatTiming{5, 1, 0}};
  bool fromClick = false;             // the key came from a left click
  bool leave = false;                 // back to the outer loop
  bool restart = false;               // the list mode may have changed: from step 1 again
  std::string lastMinute{};           // hh:mm of the clock drawn last
  std::optional<CommandIcon> icon{};  // the pressed icon of the running command
};

// Runs until the list file must be reopened by the outer loop or the program
// ends (quitFlag 1); the list file is still open on return.
void CommandLoop(PhoneContext& ctx, PhoneSession& session);

// The list row a click at y gives: (y - 120) / 16 rounded half to even, at
// most the bottom-of-file row.
int16_t ClickedRow(int y, int16_t rowsOnPage);
// Draws the clock when the minute is not the one shown last.
void UpdateClock(PhoneContext& ctx, std::string& lastMinute);

}  // namespace txpc::phone
