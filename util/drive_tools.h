#pragma once
// The tools that work on directories and drives rather than on tagged files:
// the volume label, the directory menu (make, rename, remove), formatting a
// diskette through FORMAT, and the capacity and free space of every drive.
// None changes listSpec; homePath is where the system font is loaded again
// after a pop-up menu.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

// The label of the listing drive, set on Enter; diskLabel is the text edited.
void EditVolumeLabel(UtilContext& ctx, const std::string& listSpec, std::string& diskLabel);
// Make a directory in the listed one, rename or remove the listed one (the
// root and the directories that hold homePath are refused). After a removal
// the current directory is the removed one's parent.
void DirectoryOptions(UtilContext& ctx, std::string_view homePath, const std::string& listSpec);
// Builds a FORMAT command line from three menus and runs it through the
// command interpreter in the text mode.
void FormatDiskette(UtilContext& ctx, std::string_view homePath);
// The scrolling list of every drive's capacity and free space.
void ShowDriveCapacity(UtilContext& ctx, std::string_view homePath);

// "Drive X Capacity: 000000000   Free Space: 000000000": 9 digits, zero
// padded; a value of a billion bytes or more as whole megabytes and "M".
std::string CapacityLine(char letter, int64_t capacityBytes, int64_t freeBytes);

// The capacity list's key moves: the new top line from the top line, the line
// after the last one drawn and the number of drives.
int16_t CapacityTopAfter(int16_t key, int16_t topLine, int16_t nextLine, int16_t drives);

}  // namespace txpc::util
