#pragma once
// The extended keys of the icon editor's key table that the toolkit's input
// field does not name: polled key codes, minus the scan code.

#include <cstdint>

#include "toolkit/edit_field.h"

namespace txpc::iconutil {

using toolkit::kKeyDown;
using toolkit::kKeyEsc;
using toolkit::kKeyF1;
using toolkit::kKeyF2;
using toolkit::kKeyLeft;
using toolkit::kKeyRight;
using toolkit::kKeyTab;
using toolkit::kKeyUp;
inline constexpr int16_t kKeyF3 = -61;
inline constexpr int16_t kKeyF4 = -62;
inline constexpr int16_t kKeyF5 = -63;
inline constexpr int16_t kKeyF10 = -68;

}  // namespace txpc::iconutil
