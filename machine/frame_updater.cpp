#include "machine/frame_updater.h"

#include <algorithm>

#include "machine/machine.h"

namespace txpc::machine {

// The pointer is drawn again where it was and where it is when it moved or
// changed; where the screen under it changed, over all of its area.
void FrameUpdater::AddPointerAreas(Mouse* mouse) {
  const std::optional<Mouse::OverlayLook> look =
      mouse != nullptr ? std::optional(mouse->Look()) : std::nullopt;
  const FrameArea area = mouse != nullptr ? mouse->OverlayArea() : FrameArea{};
  if (look != look_) {
    changes_.Add(pointerArea_);
    changes_.Add(area);
  } else if (changes_.AnyInRows(area.top, area.bottom)) {
    changes_.Add(area);
  }
  look_ = look;
  pointerArea_ = area;
}

const std::vector<FrameArea>& FrameUpdater::Update(Machine& machine) {
  renderer_.Update(machine, screen_, changes_);
  if (shown_.width != screen_.width || shown_.height != screen_.height) {
    shown_ = screen_;
    changes_.AddAll();
  }
  Mouse* mouse = machine.MouseDriver();
  AddPointerAreas(mouse);
  changed_ = changes_.Areas();
  for (const FrameArea& area : changed_) {
    for (int y = area.top; y < area.bottom; ++y) {
      const auto from = screen_.rgba.begin() + static_cast<ptrdiff_t>(y) * screen_.width;
      std::copy(from + area.left, from + area.right,
                shown_.rgba.begin() + (from - screen_.rgba.begin()) + area.left);
    }
  }
  if (!changed_.empty() && mouse != nullptr) mouse->DrawOverlay(shown_);
  return changed_;
}

}  // namespace txpc::machine
