#pragma once
// The shell's settings as each graphical program keeps them (its ShellSettings
// block), the readers of the settings files TALVEX.FOT, TALVEX.MOD and
// TALVEX.COL, the test for the shell's version file, the system font loaders
// and the reset of the shell's LASTREAD.DAT.

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/address.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// TX_UTIL's, TX_PHON's and TX_ICON's block. The text colour is kept as the text
// TALVEX.MOD holds and converted on use (GetTextColour).
struct ShellSettings {
  std::string textColour;
  machine::FarPtr systemFontPointer{};
  int16_t fontNumber = 0;
  int16_t backgroundColour = 0;
};

// TX_UTIL's block has one more value for each of two users, the directory
// reader and the help viewer. Each writes its own before every read, so the
// two never see each other's.
struct UtilShellSettings : ShellSettings {
  int16_t firstSubdirIndex = 0;
  int16_t helpLineCount = 0;
};

// TX_WORD's block: the text colour converted once at start-up (0 becomes 15),
// and the file spec of its file lists.
struct WordShellSettings {
  int16_t textColour = 3;
  int16_t backgroundColour = 8;
  std::string fileSpec;
  machine::FarPtr systemFontPointer{};
  int16_t fontNumber = 1;
};

// The values the settings files may hold; any other counts as a missing file.
inline constexpr int16_t kFirstFont = 1, kLastFont = 16;              // TALVEX.FOT
inline constexpr int16_t kFirstTextColour = 0, kLastTextColour = 15;  // TALVEX.MOD
inline constexpr int16_t kFirstBackground = 1, kLastBackground = 8;   // TALVEX.COL

// Each program's defaults, which hold while a settings file is missing.
UtilShellSettings UtilDefaults();
ShellSettings PhoneDefaults();
ShellSettings IconDefaults();

// Reads TALVEX.FOT, TALVEX.MOD and TALVEX.COL from dir (empty: the current
// directory; else ending in a backslash), each only when it exists and holds a
// value; a missing or empty file, a number file without digits, a value out
// of its range above, or a line too long for a string leaves the default.
void ReadSettingsFiles(ProgramContext& ctx, std::string_view dir, ShellSettings& settings);
// TX_WORD's reading of the same files from its program directory: the text
// colour as a number, 0 (and text that is no number) becoming 15.
void ReadWordSettings(ProgramContext& ctx, std::string_view programDir, WordShellSettings& settings);

// Which words a program stops with when the shell's version file is missing.
enum class OutsideShellMessage {
  kMayOnlyBeExecuted,  // TX_UTIL, TX_PHON
  kCanOnlyBeExecuted,  // TX_ICON
};
// Ends the program with its abort lines on the current screen unless
// TALVEX.VER is in the current directory.
void RequireShellVersion(ProgramContext& ctx, OutsideShellMessage message);
// TX_UTIL's and TX_PHON's reader: the settings files of the current directory,
// then the test for TALVEX.VER.
void ReadShellSettings(ProgramContext& ctx, ShellSettings& settings);

// colour := the numeric value of textColour, rounded; text that is no number
// gives 0. The first argument is not read (callers pass backgroundColour).
void GetTextColour(const ShellSettings& settings, int16_t ignored, int16_t& colour);

// Asks the video BIOS (INT 10h 1130h) for its 8x14 font and the INT 43h font and
// keeps both for the ROM-font text routines.
Toolkit::RomFontPointers GetFontPointers(ProgramContext& ctx);

// "TALVEX" + n + ".FNT", n without leading zeros.
std::string SystemFontFileName(int16_t fontNumber);
// Loads path + TALVEXn.FNT into the program's font buffer, asks for the ROM
// font pointers and points systemFontPointer at the buffer. A missing file is
// the runtime's "File not found". A file shorter than the table leaves the rest
// of it zero; a longer one fills the buffer and no more.
void LoadSystemFont(ProgramContext& ctx, std::string_view path, int16_t fontNumber,
                    machine::FarPtr& systemFontPointer);
// The same from the current directory after testing that the file is there;
// without it the program ends in the text mode with "Missing: TALVEXn.FNT  file."
// and "Program Abort !!".
void LoadFontChecked(ProgramContext& ctx, int16_t fontNumber, machine::FarPtr& systemFontPointer);

// When path + LASTREAD.DAT exists it is written anew: "Talvex SHELL",
// "TX000000.TXN", its lines 3 and 4 as they were (empty when the file is
// shorter), and 0 twice. The new file is written under another name first, so a
// failed write leaves the old one whole.
void ResetLastRead(ProgramContext& ctx, std::string_view path);

}  // namespace txpc::toolkit
