#pragma once
// The mouse driver behind INT 33h. The host (window or script) reports the
// pointer's place in screen pixels and the buttons through a locked queue; the
// driver takes them in at the machine's next delivery point, so a program sees
// input only between its own calls. The pointer is drawn over a rendered frame,
// never into video memory.

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "machine/frame.h"
#include "machine/interrupts.h"
#include "machine/machine.h"

namespace txpc::machine {

class Mouse : public IrqSource {
 public:
  static constexpr int kButtons = 3;  // left, right, middle: bits 0, 1, 2

  explicit Mouse(Machine& machine);
  ~Mouse() override;
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  // Any thread. x, y: pixels of the rendered screen (640x480 in graphics mode,
  // 640x400 in text mode). button: 0 left, 1 right, 2 middle.
  void HostMove(int x, int y);
  void HostButton(int button, bool down);

  void Deliver(Machine& machine) override;

  // Machine thread: draws the pointer, when visible, over a rendered screen.
  void DrawOverlay(Frame& frame);
  // What the drawn pointer depends on besides the screen under it.
  struct OverlayLook {
    bool visible = false;
    bool graphics = false;
    int x = 0;
    int y = 0;
    int hotX = 0;
    int hotY = 0;
    std::array<uint16_t, 16> andMask{};
    std::array<uint16_t, 16> xorMask{};
    uint16_t textScreenMask = 0;
    uint16_t textCursorMask = 0;

    friend bool operator==(const OverlayLook&, const OverlayLook&) = default;
  };
  OverlayLook Look() const;
  // The pixels of a frame the pointer covers (none while hidden).
  FrameArea OverlayArea() const;

  // The driver's state as a program would ask for it, for the host and tests.
  bool PointerVisible() const { return visibility_ == 0; }
  int X() const { return ReportedX(); }
  int Y() const { return ReportedY(); }
  uint8_t Buttons() const { return buttons_; }

  // Machine thread: where the pointer is, in pixels of the rendered screen,
  // when a program has put it somewhere itself (reset, 04h, limits that moved
  // it) since the last call; the window moves the host pointer there.
  struct ScreenPoint {
    int x = 0;
    int y = 0;
  };
  std::optional<ScreenPoint> TakeProgramMove();

 private:
  struct HostEvent {
    enum class Kind { kMove, kButton } kind = Kind::kMove;
    int x = 0;  // kMove: screen pixels; kButton: button number
    int y = 0;
    bool down = false;
  };
  struct Axis {
    int position = 0;
    int min = 0;
    int max = 0;
    int16_t mickeys = 0;
  };
  struct ButtonCounts {
    uint16_t presses = 0;
    uint16_t releases = 0;
    int pressX = 0, pressY = 0;
    int releaseX = 0, releaseY = 0;
  };
  using Handler = void (Mouse::*)(Regs&);

  void Dispatch(Regs& regs);
  void Reset(Regs& regs);
  void Show(Regs& regs);
  void Hide(Regs& regs);
  void GetState(Regs& regs);
  void SetPosition(Regs& regs);
  void PressData(Regs& regs);
  void ReleaseData(Regs& regs);
  bool ReportEvents(Regs& regs, uint16_t ButtonCounts::*count, int ButtonCounts::*x, int ButtonCounts::*y);
  void HorizontalLimits(Regs& regs);
  void VerticalLimits(Regs& regs);
  void GraphicsPointer(Regs& regs);
  void TextPointer(Regs& regs);
  void Motion(Regs& regs);

  bool TextMode() const;
  int Round(int value) const;  // whole cells in text mode
  int ReportedX() const { return Round(x_.position); }
  int ReportedY() const { return Round(y_.position); }
  void MoveTo(int x, int y);
  void Button(int button, bool down);
  void PressSeen();
  void ProgramMoved();
  void DrawGraphicsPointer(Frame& frame);
  void DrawTextPointer(Frame& frame);

  Machine& machine_;
  ServiceHandle int33_;

  std::mutex queueMutex_;
  std::deque<HostEvent> queue_;

  int visibility_ = -1;  // 0 visible, below 0 hidden
  Axis x_;
  Axis y_;
  uint8_t buttons_ = 0;
  uint8_t unseenPresses_ = 0;  // buttons pressed since the last state or press-count call
  std::array<ButtonCounts, kButtons> counts_{};
  int hotX_ = 0;
  int hotY_ = 0;
  std::array<uint16_t, 16> andMask_{};
  std::array<uint16_t, 16> xorMask_{};
  uint16_t textScreenMask_ = 0;
  uint16_t textCursorMask_ = 0;
  bool programMoved_ = false;
};

}  // namespace txpc::machine
