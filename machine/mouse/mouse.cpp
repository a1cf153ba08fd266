#include "machine/mouse/mouse.h"

#include <algorithm>
#include <string_view>

namespace txpc::machine {
namespace {

constexpr uint32_t kVideoModeAddress = 0x449;  // 0040:0049, the BIOS's current video mode
constexpr int kTextCellUnits = 8;              // text mode: 8 mouse units a cell, both ways
constexpr int kScreenWidth = 640;
constexpr int kGraphicsHeight = 480;
constexpr int kTextVirtualHeight = 200;

// The arrow a reset installs: B black, W white, . transparent; tip at the top-left.
constexpr std::array<std::string_view, 16> kDefaultArrow = {
    "B...............", "BB..............", "BWB.............", "BWWB............",
    "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
    "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
    "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........",
};

// The text pointer a reset installs: the cell's characters kept, both colours inverted.
constexpr uint16_t kDefaultTextScreenMask = 0x77FF;
constexpr uint16_t kDefaultTextCursorMask = 0x7700;

uint16_t MaskRow(std::string_view row, char set) {
  uint16_t bits = 0;
  for (size_t column = 0; column < 16; ++column) {
    if (row[column] == set || (set == 'A' && row[column] == '.')) bits |= 0x8000 >> column;
  }
  return bits;
}

}  // namespace

Mouse::Mouse(Machine& machine) : machine_(machine) {
  int33_ = machine_.Interrupts().Install([this](Regs& regs) { Dispatch(regs); });
  machine_.Interrupts().SetVector(0x33, int33_.Address());
  machine_.AddIrqSource(this);
  Regs regs;
  Reset(regs);
}

Mouse::~Mouse() { machine_.RemoveIrqSource(this); }

void Mouse::HostMove(int x, int y) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(HostEvent{HostEvent::Kind::kMove, x, y, false});
  }
  machine_.NotifyPending();
}

void Mouse::HostButton(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(HostEvent{HostEvent::Kind::kButton, button, 0, down});
  }
  machine_.NotifyPending();
}

void Mouse::Deliver(Machine&) {
  std::lock_guard lock(queueMutex_);
  while (!queue_.empty()) {
    const HostEvent event = queue_.front();
    if (event.kind == HostEvent::Kind::kMove) {
      // The text screen is rendered 400 pixels high over a 200-unit space.
      MoveTo(event.x, TextMode() ? event.y / 2 : event.y);
    } else if (!event.down && (unseenPresses_ & (1 << event.x)) != 0) {
      // A click quicker than the program's polling would be lost: the release
      // (and what follows it) waits until a state or press-count call saw the press.
      return;
    } else {
      Button(event.x, event.down);
    }
    queue_.pop_front();
  }
}

void Mouse::PressSeen() {
  if (unseenPresses_ == 0) return;
  unseenPresses_ = 0;
  std::lock_guard lock(queueMutex_);
  if (!queue_.empty()) machine_.NotifyPending();
}

bool Mouse::TextMode() const {
  const uint8_t mode = machine_.Memory().Read8(kVideoModeAddress);
  return mode <= 3 || mode == 7;
}

int Mouse::Round(int value) const { return TextMode() ? value - value % kTextCellUnits : value; }

void Mouse::MoveTo(int x, int y) {
  const int newX = std::clamp(x, x_.min, x_.max);
  const int newY = std::clamp(y, y_.min, y_.max);
  // Default speed: 8 mickeys per 8 units across, 16 per 8 units down.
  x_.mickeys = static_cast<int16_t>(x_.mickeys + (newX - x_.position));
  y_.mickeys = static_cast<int16_t>(y_.mickeys + 2 * (newY - y_.position));
  x_.position = newX;
  y_.position = newY;
}

void Mouse::Button(int button, bool down) {
  const auto bit = static_cast<uint8_t>(1 << button);
  if (((buttons_ & bit) != 0) == down) return;
  ButtonCounts& counts = counts_[button];
  if (down) {
    buttons_ |= bit;
    unseenPresses_ |= bit;
    ++counts.presses;
    counts.pressX = x_.position;
    counts.pressY = y_.position;
  } else {
    buttons_ &= static_cast<uint8_t>(~bit);
    ++counts.releases;
    counts.releaseX = x_.position;
    counts.releaseY = y_.position;
  }
}

void Mouse::Dispatch(Regs& regs) {
  static constexpr std::array<Handler, 12> kHandlers = {
      &Mouse::Reset,          &Mouse::Show,
      &Mouse::Hide,           &Mouse::GetState,
      &Mouse::SetPosition,    &Mouse::PressData,
      &Mouse::ReleaseData,    &Mouse::HorizontalLimits,
      &Mouse::VerticalLimits, &Mouse::GraphicsPointer,
      &Mouse::TextPointer,    &Mouse::Motion,
  };
  if (regs.ax < kHandlers.size()) (this->*kHandlers[regs.ax])(regs);
}

// INT 33h AX=0000h: reset the driver and report it.
void Mouse::Reset(Regs& regs) {
  visibility_ = -1;
  const int height = TextMode() ? kTextVirtualHeight : kGraphicsHeight;
  x_ = Axis{kScreenWidth / 2, 0, kScreenWidth - 1, 0};
  y_ = Axis{height / 2, 0, height - 1, 0};
  counts_ = {};
  hotX_ = 0;
  hotY_ = 0;
  for (size_t row = 0; row < kDefaultArrow.size(); ++row) {
    andMask_[row] = MaskRow(kDefaultArrow[row], 'A');
    xorMask_[row] = MaskRow(kDefaultArrow[row], 'W');
  }
  textScreenMask_ = kDefaultTextScreenMask;
  textCursorMask_ = kDefaultTextCursorMask;
  ProgramMoved();
  regs.ax = 0xFFFF;
  regs.bx = 2;
}

// INT 33h AX=0001h: show the pointer; never above the visible state.
void Mouse::Show(Regs&) { visibility_ = std::min(visibility_ + 1, 0); }

// INT 33h AX=0002h: hide the pointer; each hide needs its own show.
void Mouse::Hide(Regs&) { --visibility_; }

// INT 33h AX=0003h: buttons and position.
void Mouse::GetState(Regs& regs) {
  machine_.ChargePoll();
  regs.bx = buttons_;
  regs.cx = static_cast<uint16_t>(ReportedX());
  regs.dx = static_cast<uint16_t>(ReportedY());
  PressSeen();
}

// INT 33h AX=0004h: move the pointer.
void Mouse::SetPosition(Regs& regs) {
  x_.position = std::clamp(static_cast<int>(static_cast<int16_t>(regs.cx)), x_.min, x_.max);
  y_.position = std::clamp(static_cast<int>(static_cast<int16_t>(regs.dx)), y_.min, y_.max);
  ProgramMoved();
}

// INT 33h AX=0005h: presses of button BX since the last call, and where the last was.
void Mouse::PressData(Regs& regs) {
  machine_.ChargePoll();
  if (ReportEvents(regs, &ButtonCounts::presses, &ButtonCounts::pressX, &ButtonCounts::pressY)) PressSeen();
}

// INT 33h AX=0006h: releases of button BX since the last call, and where the last was.
void Mouse::ReleaseData(Regs& regs) {
  ReportEvents(regs, &ButtonCounts::releases, &ButtonCounts::releaseX, &ButtonCounts::releaseY);
}

// Answers 05h and 06h from one counter of button BX and the place of its last
// event, and clears the counter; false for a button the mouse does not have.
bool Mouse::ReportEvents(Regs& regs, uint16_t ButtonCounts::*count, int ButtonCounts::*x,
                         int ButtonCounts::*y) {
  const int button = regs.bx;
  regs.ax = buttons_;
  if (button >= kButtons) {
    regs.bx = regs.cx = regs.dx = 0;
    return false;
  }
  ButtonCounts& counts = counts_[button];
  regs.bx = counts.*count;
  regs.cx = static_cast<uint16_t>(Round(counts.*x));
  regs.dx = static_cast<uint16_t>(Round(counts.*y));
  counts.*count = 0;
  return true;
}

namespace {

void SetLimits(int& min, int& max, int& position, const Regs& regs) {
  const int a = static_cast<int16_t>(regs.cx);
  const int b = static_cast<int16_t>(regs.dx);
  min = std::min(a, b);
  max = std::max(a, b);
  position = std::clamp(position, min, max);
}

}  // namespace

// INT 33h AX=0007h: horizontal limits CX..DX (either order).
void Mouse::HorizontalLimits(Regs& regs) {
  const int before = x_.position;
  SetLimits(x_.min, x_.max, x_.position, regs);
  if (x_.position != before) ProgramMoved();
}

// INT 33h AX=0008h: vertical limits CX..DX (either order).
void Mouse::VerticalLimits(Regs& regs) {
  const int before = y_.position;
  SetLimits(y_.min, y_.max, y_.position, regs);
  if (y_.position != before) ProgramMoved();
}

void Mouse::ProgramMoved() { programMoved_ = true; }

std::optional<Mouse::ScreenPoint> Mouse::TakeProgramMove() {
  if (!programMoved_) return std::nullopt;
  programMoved_ = false;
  // The text screen is rendered 400 pixels high over a 200-unit space.
  return ScreenPoint{x_.position, TextMode() ? 2 * y_.position : y_.position};
}

// INT 33h AX=0009h: graphics pointer; hot spot BX, CX; ES:DX 16 AND words, 16 XOR words.
void Mouse::GraphicsPointer(Regs& regs) {
  hotX_ = static_cast<int16_t>(regs.bx);
  hotY_ = static_cast<int16_t>(regs.cx);
  for (int row = 0; row < 16; ++row) {
    andMask_[row] = machine_.Memory().Read16(Linear(regs.es, static_cast<uint16_t>(regs.dx + 2 * row)));
    xorMask_[row] = machine_.Memory().Read16(Linear(regs.es, static_cast<uint16_t>(regs.dx + 32 + 2 * row)));
  }
}

// INT 33h AX=000Ah: text pointer; BX 0 software with screen mask CX and cursor
// mask DX. The hardware cursor (BX 1) is not offered: the call is ignored.
void Mouse::TextPointer(Regs& regs) {
  if (regs.bx != 0) return;
  textScreenMask_ = regs.cx;
  textCursorMask_ = regs.dx;
}

// INT 33h AX=000Bh: motion in mickeys since the last call.
void Mouse::Motion(Regs& regs) {
  regs.cx = static_cast<uint16_t>(x_.mickeys);
  regs.dx = static_cast<uint16_t>(y_.mickeys);
  x_.mickeys = 0;
  y_.mickeys = 0;
}

}  // namespace txpc::machine
