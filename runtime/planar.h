#pragma once
// Register-level access to the 640x480 16-colour screen: four bit planes at
// A000h, 80 bytes a scan line, bit 7 the leftmost pixel. Every drawing
// statement goes through one PlanarScreen for its duration; when it goes out of
// scope the sequencer and graphics controller are back in their default state,
// because the toolkit writes those registers directly between statements.

#include <cstdint>
#include <span>
#include <vector>

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::runtime {

class PlanarScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kBytesPerLine = 80;
  static constexpr uint16_t kSegment = 0xA000;

  explicit PlanarScreen(machine::Machine& machine) : machine_(machine) {}
  ~PlanarScreen();
  PlanarScreen(const PlanarScreen&) = delete;
  PlanarScreen& operator=(const PlanarScreen&) = delete;

  // Sets the defaults: map mask 0Fh, set/reset 0, enable set/reset 0, function
  // 0, read map 0, mode 0, colour don't care 0Fh, bit mask FFh.
  static void RestoreDefaults(machine::Machine& machine);

  // Write mode 2: the colour goes to every pixel of the byte whose bit-mask bit
  // is set; the others keep what the latches loaded.
  void SetPixel(int x, int y, uint8_t colour);
  void FillSpan(int x1, int x2, int y, uint8_t colour);  // x1 <= x2, on screen
  // One byte column: the bits of mask take colour, the others are kept.
  void WriteMasked(int offset, uint8_t mask, uint8_t colour);

  uint8_t ReadPixel(int x, int y);
  // Colours of the pixels x1..x2 of rows y1..y2, row after row.
  std::vector<uint8_t> ReadRect(int x1, int y1, int x2, int y2);

  // Plane bytes: the byte at offset of plane p, and a write of a whole byte of
  // plane p (the other planes untouched).
  uint8_t ReadPlaneByte(int plane, int offset);
  void WritePlaneByte(int plane, int offset, uint8_t value);
  // Plane p's bits of byte offset where mask is set become those of value.
  void WritePlaneBits(int plane, int offset, uint8_t mask, uint8_t value);
  // Moves count bytes of every plane from one offset to another (rows upward:
  // from > to).
  void MoveBytes(int from, int to, int count);

 private:
  enum class Setup { kNone, kWriteMode2, kPlanes };
  void EnterWriteMode2();
  void EnterPlaneMode();
  void SelectReadPlane(int plane);
  void SelectWritePlane(int plane);
  void SetBitMask(uint8_t mask);

  machine::Machine& machine_;
  Setup setup_ = Setup::kNone;
  int readPlane_ = -1;
  int writePlane_ = -1;
  int bitMask_ = -1;  // unknown until first written
};

}  // namespace txpc::runtime
