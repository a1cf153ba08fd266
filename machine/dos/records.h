#pragma once
// The DOS records a program sees in its own memory, as DOS lays them out: the
// attribute byte of a directory entry, the search record that 4Eh/4Fh leave in
// the transfer area, the file control block (normal and extended), the fields
// of the program segment prefix, and ASCIIZ strings. The kernel writes them,
// the runtime, the toolkit and the stand-ins read them: one layout for all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/address.h"
#include "machine/memory.h"

namespace txpc::machine {

// The bits of a directory entry's attribute byte.
namespace attribute {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kVolume = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
// What 43h 01h may set, and what the host keeps in user.dos.attrib.
inline constexpr uint8_t kChangeable = kReadOnly | kHidden | kSystem | kArchive;
}  // namespace attribute

// The search record of 4Eh/4Fh in the transfer area: bytes 0-20 are DOS's own
// (the kernel keeps the drive, the pattern, the mask and its search's key
// there), then the entry found.
namespace search_record {
inline constexpr uint16_t kDrive = 0;
inline constexpr uint16_t kPattern = 1;
inline constexpr uint16_t kMask = 12;
inline constexpr uint16_t kKey = 15;
inline constexpr uint16_t kAttribute = 21;
inline constexpr uint16_t kTime = 22;
inline constexpr uint16_t kDate = 24;
inline constexpr uint16_t kSize = 26;
inline constexpr uint16_t kName = 30;
inline constexpr uint16_t kNameBytes = 13;  // "NAME.EXT" and its NUL
inline constexpr uint16_t kBytes = 43;
}  // namespace search_record

// The file control block. An extended one starts with FFh, the attribute at
// 6, and the normal block from 7; the offsets below count from the normal block.
namespace fcb_record {
inline constexpr uint8_t kExtendedFlag = 0xFF;
inline constexpr uint16_t kExtendedAttribute = 6;
inline constexpr uint16_t kExtendedHeader = 7;
inline constexpr uint16_t kDrive = 0;  // 0 the default drive, 1 A
inline constexpr uint16_t kName = 1;   // 8 characters and 3 of extension, blank padded
inline constexpr uint16_t kNameBytes = 11;
inline constexpr uint16_t kNewName = 0x11;  // 17h: the new name
inline constexpr uint16_t kRecordSize = 0x0E;
inline constexpr uint16_t kFileSize = 0x10;
inline constexpr uint16_t kBytes = 16;  // the part a PSP holds
// The same fields counted from the start of an extended block.
inline constexpr uint16_t kExtendedDrive = kExtendedHeader + kDrive;
inline constexpr uint16_t kExtendedName = kExtendedHeader + kName;
inline constexpr uint16_t kExtendedNewName = kExtendedHeader + kNewName;
// AL of a refused FCB request.
inline constexpr uint8_t kRefused = 0xFF;
// A search leaves its entry in the transfer area: the drive byte, then the
// 32-byte directory entry (name, attribute, time, date, first cluster, size).
inline constexpr uint16_t kFoundAttribute = 12;
inline constexpr uint16_t kFoundTime = 23;
inline constexpr uint16_t kFoundDate = 25;
inline constexpr uint16_t kFoundCluster = 27;
inline constexpr uint16_t kFoundSize = 29;
}  // namespace fcb_record

// The fields of the program segment prefix.
namespace psp {
inline constexpr uint16_t kParagraphs = 0x10;  // 256 bytes
inline constexpr uint16_t kEndOfMemory = 0x02;
inline constexpr uint16_t kTerminateVector = 0x0A;  // INT 22h at start
inline constexpr uint16_t kBreakVector = 0x0E;      // INT 23h
inline constexpr uint16_t kCriticalVector = 0x12;   // INT 24h
inline constexpr uint16_t kParent = 0x16;
inline constexpr uint16_t kEnvironment = 0x2C;
inline constexpr uint16_t kDosCall = 0x50;  // INT 21h, RETF
inline constexpr uint16_t kFcb1 = 0x5C;
inline constexpr uint16_t kFcb2 = 0x6C;
inline constexpr uint16_t kFcbBytes = fcb_record::kBytes;
inline constexpr uint16_t kTail = 0x80;
inline constexpr int kMaxTailChars = 126;  // the length byte and the CR share the 128 bytes
}  // namespace psp

// An ASCIIZ string in guest memory of at most maxChars characters (the offset
// wraps within the segment), or nothing when no NUL ends it in time.
std::optional<std::string> ReadAsciiz(Memory& memory, FarPtr at, int maxChars);
// The text and its NUL, the offset wrapping within the segment.
void WriteAsciiz(Memory& memory, FarPtr at, std::string_view text);

// A command line too long for the PSP reaches a program whole in the
// environment variable CMDLINE: its name, then the tail. The whole tail when
// the PSP's tail is full and the variable belongs to this program (it holds
// that tail right after a first word), else the PSP's own.
std::string WholeCommandTail(std::string_view pspTail, const std::optional<std::string>& cmdline);

}  // namespace txpc::machine
