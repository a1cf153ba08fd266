#pragma once
// The sixteen colours of the screen's palette by the numbers the drawing
// routines take, named as the programs name them.

#include <cstdint>

namespace txpc::toolkit {

inline constexpr int16_t kBlack = 0;
inline constexpr int16_t kBlue = 1;
inline constexpr int16_t kGreen = 2;
inline constexpr int16_t kCyan = 3;
inline constexpr int16_t kRed = 4;
inline constexpr int16_t kMagenta = 5;
inline constexpr int16_t kBrown = 6;
inline constexpr int16_t kLightGrey = 7;
inline constexpr int16_t kDarkGrey = 8;
inline constexpr int16_t kLightBlue = 9;
inline constexpr int16_t kLightGreen = 10;
inline constexpr int16_t kLightCyan = 11;
inline constexpr int16_t kLightRed = 12;
inline constexpr int16_t kLightMagenta = 13;
inline constexpr int16_t kYellow = 14;
inline constexpr int16_t kWhite = 15;

}  // namespace txpc::toolkit
