/*
 * Connects the CPU to the display planes by two routes: port handlers that set registers, and the
 * graphics window that moves bytes. A window read leaves all four planes' bytes in the latches,
 * and a later write combines them with the CPU's byte under the current register values, so the
 * order of reads, register changes and writes decides what is stored. PixelIndex looks at the
 * planes without disturbing that state.
 */
#include "machine/vga/vga.h"

#include "machine/machine.h"

namespace txpc::machine {

// The machine's memory and ports must exist before this object, since both are used here.
Vga::Vga(Machine& machine) : machine_(machine) {
  RegisterPorts();
  machine_.Memory().MapGraphicsWindow(this);
}

// Memory was given a pointer to this object, so it is withdrawn before the members go.
Vga::~Vga() { machine_.Memory().MapGraphicsWindow(nullptr); }

void Vga::RegisterPorts() {
  Ports& io = machine_.Ports();
  // The handlers capture this, so the object must stay at one address; ports_ holds their handles.
  ports_.push_back(io.Register(
      kSequencerIndexPort, kSequencerDataPort,
      [this](uint16_t port) { return port == kSequencerIndexPort ? sequencer_.Index() : sequencer_.Data(); },
      [this](uint16_t port, uint8_t value) {
        if (port == kSequencerIndexPort) {
          sequencer_.SetIndex(value);
        } else {
          sequencer_.SetData(value);
        }
      }));
  ports_.push_back(io.Register(
      kGraphicsIndexPort, kGraphicsDataPort,
      [this](uint16_t port) { return port == kGraphicsIndexPort ? graphics_.Index() : graphics_.Data(); },
      [this](uint16_t port, uint8_t value) {
        if (port == kGraphicsIndexPort) {
          graphics_.SetIndex(value);
        } else {
          graphics_.SetData(value);
        }
      }));
  ports_.push_back(io.Register(
      kDacPixelMaskPort, kDacDataPort,
      [this](uint16_t port) -> uint8_t {
        switch (port) {
          case kDacPixelMaskPort:
            return dac_.PixelMask();
          // This port is asymmetric: reading gives the DAC state, while writing sets the read
          // index.
          case kDacReadIndexPort:
            return dac_.State();
          case kDacWriteIndexPort:
            return dac_.WriteIndex();
          default:
            return dac_.ReadData();
        }
      },
      [this](uint16_t port, uint8_t value) {
        switch (port) {
          case kDacPixelMaskPort:
            dac_.SetPixelMask(value);
            break;
          case kDacReadIndexPort:
            dac_.SetReadIndex(value);
            break;
          case kDacWriteIndexPort:
            dac_.SetWriteIndex(value);
            break;
          default:
            dac_.WriteData(value);
            break;
        }
      }));
  ports_.push_back(io.Register(
      kInputStatusPort, kInputStatusPort, [this](uint16_t) { return ReadInputStatus(); }, nullptr));
}

// 3DAh: bit 0 (display disabled) and bit 3 (vertical retrace) change on every
// read, so a wait for the retrace or for its end never spins for long. A status
// read is a poll: it charges machine time.
uint8_t Vga::ReadInputStatus() {
  // Charged on each read, so that a polling loop moves machine time on.
  machine_.ChargePoll();
  // retrace_ starts false, so the first read gives 09h, the second 00h, and so on.
  retrace_ = !retrace_;
  return retrace_ ? 0x09 : 0x00;
}

uint8_t Vga::ReadWindow(uint32_t offset) {
  if (!graphics_.MapsGraphicsWindow()) return 0xFF;
  // The latches take the whole word whatever the read mode, as a following write may need every
  // plane.
  latches_ = planes_.Word(offset);
  return graphics_.ReadResult(latches_);
}

void Vga::WriteWindow(uint32_t offset, uint8_t value) {
  if (!graphics_.MapsGraphicsWindow()) return;
  // Uses the latches of the last window read, whatever its offset; a write does not reload them.
  planes_.Store(offset, graphics_.WriteResult(value, latches_), sequencer_.MapMaskWord());
}

uint8_t Vga::PixelIndex(int x, int y) const {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return 0;
  // For x = 10, y = 2 the offset is 2 * 80 + 1 = 161 and the bit is 7 - 2 = 5.
  const uint32_t word = planes_.Word(static_cast<uint32_t>(y * kBytesPerLine + x / 8));
  const int bit = 7 - (x & 7);
  uint8_t index = 0;
  // Plane 0 is the word's low byte and gives index bit 0; in the example plane 2 is tested at word
  // bit 21 and gives index bit 2.
  for (int plane = 0; plane < 4; ++plane) index |= ((word >> (8 * plane + bit)) & 1) << plane;
  return index;
}

// Sets registers and latches only; palette and video memory are left to the caller.
void Vga::ProgramMode(VideoMode mode) {
  const bool graphics = mode == VideoMode::kGraphics640x480;
  // Text: planes 0 and 1 hold characters and attributes (odd/even), plane 2 the
  // font; graphics: four planes in a row, each byte eight pixels.
  sequencer_.Set(Sequencer::kClockingMode, 0x01);
  // Going through Set also refreshes the spread mask that WriteWindow uses.
  sequencer_.Set(Sequencer::kMapMask, graphics ? 0x0F : 0x03);
  sequencer_.Set(Sequencer::kCharacterMapSelect, 0x00);
  sequencer_.Set(Sequencer::kMemoryMode, graphics ? 0x06 : 0x02);
  for (uint8_t index : {GraphicsController::kSetReset, GraphicsController::kEnableSetReset,
                        GraphicsController::kColourCompare, GraphicsController::kDataRotate,
                        GraphicsController::kReadMapSelect}) {
    graphics_.Set(index, 0x00);
  }
  graphics_.Set(GraphicsController::kMode, graphics ? 0x00 : 0x10);
  graphics_.Set(GraphicsController::kMiscellaneous, graphics ? 0x05 : 0x0E);
  graphics_.Set(GraphicsController::kColourDontCare, graphics ? 0x0F : 0x00);
  graphics_.Set(GraphicsController::kBitMask, 0xFF);
  // Keeps bytes latched in the previous mode out of the first masked write.
  latches_ = 0;
}

}  // namespace txpc::machine
