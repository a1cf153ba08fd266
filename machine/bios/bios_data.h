#pragma once
// The BIOS data area (segment 0040h) outside the video fields, as linear
// addresses. The video fields belong to the video BIOS (vga/bios_video_data.h).

#include <cstdint>

namespace txpc::machine::bios_data {

inline constexpr uint16_t kSegment = 0x0040;

inline constexpr uint32_t kComBases = 0x400;         // 4 words: COM1-COM4 base ports, 0 for none
inline constexpr uint32_t kLptBases = 0x408;         // 4 words: LPT1-LPT4 base ports, 0 for none
inline constexpr uint32_t kEquipment = 0x410;        // word: the INT 11h equipment list
inline constexpr uint32_t kMemoryKib = 0x413;        // word: conventional memory in KiB
inline constexpr uint32_t kShiftFlags = 0x417;       // byte: shift, lock and insert states
inline constexpr uint32_t kShiftKeysDown = 0x418;    // byte: left Ctrl/Alt and lock keys held
inline constexpr uint32_t kKeyboardHead = 0x41A;     // word: offset of the next key to read
inline constexpr uint32_t kKeyboardTail = 0x41C;     // word: offset of the next free slot
inline constexpr uint32_t kKeyboardRing = 0x41E;     // 16 words: character, scan code
inline constexpr uint32_t kTickCount = 0x46C;        // dword: timer ticks since midnight
inline constexpr uint32_t kMidnightFlag = 0x470;     // byte: set when the count passed midnight
inline constexpr uint32_t kPrinterTimeouts = 0x478;  // 4 bytes: LPT1-LPT4 time-out counts
inline constexpr uint32_t kComTimeouts = 0x47C;      // 4 bytes: COM1-COM4 time-out counts
inline constexpr uint32_t kKeyboardStart = 0x480;    // word: offset of the ring's first slot
inline constexpr uint32_t kKeyboardEnd = 0x482;      // word: offset just past the ring
inline constexpr uint32_t kKeyboardStatus = 0x496;   // byte: bit 4 enhanced keyboard; right Ctrl/Alt

// Offsets of the keyboard ring inside segment 0040h, as the head and tail hold them.
inline constexpr uint16_t kRingFirstOffset = 0x001E;
inline constexpr uint16_t kRingEndOffset = 0x003E;

// Shift flags at 0040:0017.
inline constexpr uint8_t kRightShift = 0x01;
inline constexpr uint8_t kLeftShift = 0x02;
inline constexpr uint8_t kCtrl = 0x04;
inline constexpr uint8_t kAlt = 0x08;
inline constexpr uint8_t kScrollLock = 0x10;
inline constexpr uint8_t kNumLock = 0x20;
inline constexpr uint8_t kCapsLock = 0x40;
inline constexpr uint8_t kInsert = 0x80;
// Keys held at 0040:0018 (the lock bits name the keys, not the states).
inline constexpr uint8_t kLeftCtrlDown = 0x01;
inline constexpr uint8_t kLeftAltDown = 0x02;
// 0040:0096.
inline constexpr uint8_t kRightCtrlDown = 0x04;
inline constexpr uint8_t kRightAltDown = 0x08;
inline constexpr uint8_t kEnhancedKeyboard = 0x10;

}  // namespace txpc::machine::bios_data
