#pragma once
// The screen as a window shows it continuously: rendered again only where
// video memory changed, the pointer redrawn only where it was and where it is.
// The frame it keeps is the picture Machine::RenderFrame renders, pixel for pixel.

#include <optional>
#include <span>
#include <vector>

#include "machine/frame.h"
#include "machine/mouse/mouse.h"
#include "machine/vga/render.h"

namespace txpc::machine {

class Machine;

class FrameUpdater {
 public:
  // Machine thread: brings the frame up to date; the runs of rows that may
  // differ from what the last call left, top to bottom (none: the same picture).
  std::span<const RowSpan> Update(Machine& machine);
  const Frame& Current() const { return shown_; }

 private:
  void MarkPointerRows(Mouse* mouse);

  ScreenRenderer renderer_;
  Frame screen_;  // without the pointer
  Frame shown_;   // with it
  std::vector<uint8_t> changedRows_;
  std::optional<Mouse::OverlayLook> look_;
  RowSpan pointerRows_;
  std::vector<RowSpan> changed_;
};

}  // namespace txpc::machine
