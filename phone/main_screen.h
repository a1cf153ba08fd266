#pragma once
// TX_PHON's main screen: the window, its title and status bars, the top
// icons, the command icons of the list mode, the details panel's frame, the
// navigation buttons, the list panel with its column heads and the list
// title. The callers hide the pointer around these routines.

#include <cstdint>
#include <optional>
#include <string_view>

#include "phone/phone_state.h"

namespace txpc::phone {

struct IconPlace {
  int16_t x = 0;
  int16_t y = 0;
};

// The icon button of a command key in a list mode (Esc, M, D, H and the
// command row's letters); none for a key the mode does not offer.
struct CommandIcon {
  int16_t key = 0;  // the upper-case letter, or 27 for Esc
  std::string_view iconFile;
  IconPlace at;
};
std::optional<CommandIcon> IconOfKey(int16_t listMode, int16_t key);
// The command row's letter at position 1-6 in a mode; 0 when it is empty.
int16_t CommandAtPosition(int16_t listMode, int position);

// The mode of a list file: QUERY.DAT 2, CLPBOARD.DAT 3, any other 1.
int16_t ListModeOf(std::string_view listFileName);

// The whole window but the command icons, the date, the title line and the rows.
void DrawMainScreen(PhoneContext& ctx, int16_t backgroundColour);
// Clears the command row and draws the mode's command icons and its Esc icon.
void DrawCommandIcons(PhoneContext& ctx, int16_t listMode);
// The list panel with "First Name" and "Last Name", without rows.
void DrawListHeader(PhoneContext& ctx);
// The list file's name in its mode's colour and the record count.
void ShowListTitle(PhoneContext& ctx);
// Navigation button 0-5 (Up, Down, PgUp, PgDn, Home, End), raised or pressed.
void DrawNavigationButton(PhoneContext& ctx, int index, bool pressed);
// The "<" (0) or ">" (1) label scroll button's bevel, raised or pressed.
void DrawScrollButton(PhoneContext& ctx, int index, bool pressed);

}  // namespace txpc::phone
