#pragma once
// The commands of the command loop, by key: copying to the clipboard, the
// ways back with Esc, the moves, help, insert, change, erase, dial, the Files
// Menu, query, sort, set-up and printing. Each one redraws what it changed.

#include <cstdint>

#include "phone/command_loop.h"
#include "phone/phone_state.h"

namespace txpc::phone {

// Runs the command of key in the list mode (a letter upper-cased, 27 Esc, 13
// Enter or minus an extended key's scan code); a key the mode does not offer
// does nothing. Called with the pointer hidden.
void RunCommand(PhoneContext& ctx, CommandLoopState& loop, int16_t key);
// Left or Right: the label one column on or back, its button pressed for 2 ticks.
void ScrollLabel(PhoneContext& ctx, CommandLoopState& loop, int16_t key);

// Main screen, command icons, date, list title, list header and page; the
// clock comes back at once.
void RedrawWholeScreen(PhoneContext& ctx, CommandLoopState& loop);
// Opens the closed list file again on the page that was shown, the
// highlight on its row or on the bottom-of-file row when the page is shorter.
void ReopenKeepingPage(PhoneContext& ctx);

}  // namespace txpc::phone
