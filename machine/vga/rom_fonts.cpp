/*
 * Serves the generated glyph tables as read-only spans and loads them into the ROM area at the
 * addresses the BIOS font pointers name.
 */
#include "machine/vga/rom_fonts.h"

#include "machine/memory.h"
#include "machine/vga/rom_fonts_data.h"

namespace txpc::machine {

std::span<const uint8_t> RomFont8x8() { return kRomFont8x8Data; }
std::span<const uint8_t> RomFont8x14() { return kRomFont8x14Data; }
std::span<const uint8_t> RomFont8x16() { return kRomFont8x16Data; }

void LoadRomFonts(Memory& memory) {
  memory.LoadRom(kRomFont8x8LowerAt.LinearAddress(), RomFont8x8().first(128 * 8));
  // Also fills kRomFont8x8UpperAt: 3000h + 128 * 8 = 3400h.
  memory.LoadRom(kRomFont8x8At.LinearAddress(), RomFont8x8());
  memory.LoadRom(kRomFont8x14At.LinearAddress(), RomFont8x14());
  memory.LoadRom(kRomFont8x16At.LinearAddress(), RomFont8x16());
}

}  // namespace txpc::machine
