#pragma once
// The bits of a DOS directory entry's attribute byte.

#include <cstdint>

namespace txpc::machine::attribute {

inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
// What 43h 01h may set, and what the host keeps in user.dos.attrib.
inline constexpr uint8_t kChangeable = kReadOnly | kHidden | kSystem | kArchive;

}  // namespace txpc::machine::attribute
