#pragma once
// The video fields of the BIOS data area (segment 0040h), as linear addresses,
// and where text video memory lies.

#include <cstdint>

namespace txpc::machine::bios_video {

inline constexpr uint32_t kMode = 0x449;             // byte: current video mode
inline constexpr uint32_t kColumns = 0x44A;          // word: text columns
inline constexpr uint32_t kPageSize = 0x44C;         // word: bytes of one display page
inline constexpr uint32_t kPageOffset = 0x44E;       // word: offset of the active page
inline constexpr uint32_t kCursorPositions = 0x450;  // 8 words: column, row of each page
inline constexpr uint32_t kCursorEnd = 0x460;        // byte: last scan line of the cursor
inline constexpr uint32_t kCursorStart = 0x461;      // byte: first scan line; bit 5 hides it
inline constexpr uint32_t kActivePage = 0x462;       // byte
inline constexpr uint32_t kCrtcBase = 0x463;         // word: 3D4h for colour
inline constexpr uint32_t kRowsMinusOne = 0x484;     // byte
inline constexpr uint32_t kCharacterHeight = 0x485;  // word: scan lines a character
inline constexpr uint32_t kVideoControl = 0x487;     // byte: bit 7 set when the last mode set kept memory
inline constexpr uint32_t kVideoSwitches = 0x488;    // byte
inline constexpr uint32_t kVideoFlags = 0x489;       // byte

inline constexpr uint8_t kFontVector = 0x43;       // INT 43h: the graphics character table
inline constexpr uint8_t kUpperFontVector = 0x1F;  // INT 1Fh: 8x8 codes 128-255

inline constexpr int kPages = 8;
inline constexpr uint32_t kTextMemory = 0xB8000;
inline constexpr uint32_t kTextMemoryBytes = 0x8000;

}  // namespace txpc::machine::bios_video
