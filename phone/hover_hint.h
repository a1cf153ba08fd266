#pragma once
// The hint line: one line of help for the control under the mouse pointer,
// redrawn only when the pointer enters another control.

#include <cstdint>
#include <optional>
#include <string_view>

#include "phone/phone_state.h"

namespace txpc::phone {

// The hint drawn last: 0 "Select an option.", 1 to 19 a control's.
struct HintMemory {
  int16_t shown = 0;
};

struct Hint {
  int16_t number = 0;
  std::string_view text;  // empty for a command position the mode leaves empty
};

// The hint of the place (x, y) in a list mode; nothing for a gap between the
// command row's or the top row's icons, where the line stays as it is.
std::optional<Hint> HintAt(int x, int y, int16_t listMode);
// Draws the hint of (x, y) on the hint line when it is not the one shown last.
void ShowHoverHint(PhoneContext& ctx, HintMemory& memory, int x, int y, int16_t listMode);
// The empty hint line, (16,399)-(623,416) in light grey.
void ClearHintLine(PhoneContext& ctx);

}  // namespace txpc::phone
