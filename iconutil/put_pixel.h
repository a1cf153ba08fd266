#pragma once
// PutPixel: one pixel written straight into video memory by the video mode
// the BIOS data area names, without the runtime's statements. In the 16-colour
// planar modes it goes through the Graphics Controller's write mode 2 and
// leaves the registers as the runtime's statements expect them.

#include <cstdint>

namespace txpc::machine {
class Machine;
}

namespace txpc::iconutil {

inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kVideoModeByte = 0x0049;
inline constexpr uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr uint16_t kGraphicsDataPort = 0x3CF;

// What PutPixel touches: the BIOS data area, video memory and the ports.
// Machine is one; a test puts a recorder of the port writes in between.
template <typename Bus>
void PutPixelOn(Bus& bus, int16_t x, int16_t y, int16_t colour) {
  const uint8_t mode = bus.Peek8(kBiosDataSegment, kVideoModeByte);
  const auto value = static_cast<uint8_t>(colour & 0xFF);
  const auto ux = static_cast<uint16_t>(x);
  const auto uy = static_cast<uint16_t>(y);
  if (mode >= 0x0D && mode != 0x13) {
    const auto at = static_cast<uint16_t>(uy * 80 + ux / 8);
    bus.Out8(kGraphicsIndexPort, 8);  // bit mask: this pixel alone
    bus.Out8(kGraphicsDataPort, static_cast<uint8_t>(0x80 >> (ux % 8)));
    bus.Out8(kGraphicsIndexPort, 5);  // mode: write mode 2
    bus.Out8(kGraphicsDataPort, 2);
    bus.Out8(kGraphicsIndexPort, 3);  // function select: replace
    bus.Out8(kGraphicsDataPort, 0);
    (void)bus.Peek8(0xA000, at);  // loads the latches with the other pixels of the byte
    bus.Poke8(0xA000, at, value);
    bus.Out8(kGraphicsIndexPort, 8);
    bus.Out8(kGraphicsDataPort, 0xFF);
    bus.Out8(kGraphicsIndexPort, 5);
    bus.Out8(kGraphicsDataPort, 0);
    bus.Out8(kGraphicsIndexPort, 3);
    bus.Out8(kGraphicsDataPort, 0);
  } else if (mode == 0x13) {
    bus.Poke8(0xA000, static_cast<uint16_t>(uy * 320 + ux), value);
  } else {
    // CGA: even rows in the first bank, odd rows 2000h on; the other pixels of the byte are kept.
    const auto bank = static_cast<uint16_t>((uy / 2) * 80 + (uy % 2 == 1 ? 0x2000 : 0));
    const bool twoColour = mode == 6;
    const auto at = static_cast<uint16_t>(bank + (twoColour ? ux / 8 : ux / 4));
    const int shift = twoColour ? 7 - ux % 8 : 6 - 2 * (ux % 4);
    const auto mask = static_cast<uint8_t>((twoColour ? 0x01 : 0x03) << shift);
    const auto bits = static_cast<uint8_t>((value << shift) & mask);
    const uint8_t byte = bus.Peek8(0xB800, at);
    bus.Poke8(0xB800, at, static_cast<uint8_t>((byte & ~mask) | bits));
  }
}

void PutPixel(machine::Machine& pc, int16_t x, int16_t y, int16_t colour);

}  // namespace txpc::iconutil
