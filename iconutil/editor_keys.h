#pragma once
// The extended keys of the icon editor's key table that the toolkit's input
// field does not name: polled key codes, minus the scan code.

#include <cstdint>

#include "toolkit/edit_field.h"

namespace txpc::iconutil {

using toolkit::keyDown;
using toolkit::keyEsc;
using toolkit::keyF1;
using toolkit::keyF2;
using toolkit::keyLeft;
using toolkit::keyRight;
using toolkit::keyTab;
using toolkit::keyUp;
inline constexpr int16_t keyF3 = -61;
inline constexpr int16_t keyF4 = -62;
inline constexpr int16_t keyF5 = -63;
inline constexpr int16_t keyF10 = -68;

}  // namespace txpc::iconutil
