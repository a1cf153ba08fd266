#pragma once
// The screen as a window shows it continuously: rendered again only where
// video memory changed, the pointer redrawn only where it was and where it is.
// The frame it keeps is the picture Machine::RenderFrame renders, pixel for pixel.

#include <optional>
#include <vector>

#include "machine/frame.h"
#include "machine/mouse/mouse.h"
#include "machine/vga/render.h"

namespace txpc::machine {

class Machine;

class FrameUpdater {
 public:
  // Machine thread: brings the frame up to date; the areas that may differ
  // from what the last call left, top to bottom (none: the same picture).
  const std::vector<FrameArea>& Update(Machine& machine);
  const Frame& Current() const { return shown_; }

 private:
  void AddPointerAreas(Mouse* mouse);

  ScreenRenderer renderer_;
  Frame screen_;  // without the pointer
  Frame shown_;   // with it
  FrameChanges changes_;
  std::optional<Mouse::OverlayLook> look_;
  FrameArea pointerArea_;
  std::vector<FrameArea> changed_;
};

}  // namespace txpc::machine
