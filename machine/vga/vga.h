#pragma once
// The VGA: display memory in four planes behind the graphics window at A000h,
// the sequencer, the graphics controller with its four latches, the DAC and the
// input status port. Registers are exact for what the programs use.

#include <cstdint>
#include <vector>

#include "machine/memory.h"
#include "machine/ports.h"
#include "machine/vga/dac.h"
#include "machine/vga/graphics_controller.h"
#include "machine/vga/planes.h"
#include "machine/vga/sequencer.h"

namespace txpc::machine {

class Machine;

// The modes the video BIOS sets up.
enum class VideoMode : uint8_t {
  kText80x25 = 0x03,        // 80x25 colour text at B800h
  kGraphics640x480 = 0x12,  // 640x480, 16 colours in four planes at A000h
};

class Vga : public MemoryWindow {
 public:
  static constexpr int kGraphicsWidth = 640;
  static constexpr int kGraphicsHeight = 480;
  static constexpr int kBytesPerLine = kGraphicsWidth / 8;

  static constexpr uint16_t kSequencerIndexPort = 0x3C4;
  static constexpr uint16_t kSequencerDataPort = 0x3C5;
  static constexpr uint16_t kDacPixelMaskPort = 0x3C6;
  static constexpr uint16_t kDacReadIndexPort = 0x3C7;
  static constexpr uint16_t kDacWriteIndexPort = 0x3C8;
  static constexpr uint16_t kDacDataPort = 0x3C9;
  static constexpr uint16_t kGraphicsIndexPort = 0x3CE;
  static constexpr uint16_t kGraphicsDataPort = 0x3CF;
  static constexpr uint16_t kInputStatusPort = 0x3DA;

  explicit Vga(Machine& machine);
  ~Vga() override;
  Vga(const Vga&) = delete;
  Vga& operator=(const Vga&) = delete;

  // A read loads all four latches, then answers through the read mode.
  uint8_t ReadWindow(uint32_t offset) override;
  // A write goes through the write mode, the bit mask and the map mask.
  void WriteWindow(uint32_t offset, uint8_t value) override;

  // Colour index 0-15 of a 640x480 pixel, straight from the planes: no latch
  // load, no side effect. Outside the screen: 0.
  uint8_t PixelIndex(int x, int y) const;

  // Programs the registers as the BIOS leaves them for a mode.
  void ProgramMode(VideoMode mode);
  bool GraphicsMode() const { return graphics_.GraphicsMode(); }

  Sequencer& SequencerRegisters() { return sequencer_; }
  GraphicsController& GraphicsRegisters() { return graphics_; }
  const GraphicsController& GraphicsRegisters() const { return graphics_; }
  Dac& ColourDac() { return dac_; }
  const Dac& ColourDac() const { return dac_; }
  Planes& DisplayPlanes() { return planes_; }
  const Planes& DisplayPlanes() const { return planes_; }
  uint32_t Latches() const { return latches_; }

 private:
  void RegisterPorts();
  uint8_t ReadInputStatus();

  Machine& machine_;
  Sequencer sequencer_;
  GraphicsController graphics_;
  Dac dac_;
  Planes planes_;
  uint32_t latches_ = 0;
  bool retrace_ = false;
  std::vector<PortHandle> ports_;
};

}  // namespace txpc::machine
