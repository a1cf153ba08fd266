#include "machine/frame_updater.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"

namespace txpc::machine {
namespace {

void Mark(std::vector<uint8_t>& rows, RowSpan span) {
  const int end = std::min(span.end, static_cast<int>(rows.size()));
  for (int y = std::max(span.first, 0); y < end; ++y) rows[y] = 1;
}

bool AnyMarked(const std::vector<uint8_t>& rows, RowSpan span) {
  const int end = std::min(span.end, static_cast<int>(rows.size()));
  for (int y = std::max(span.first, 0); y < end; ++y) {
    if (rows[y] != 0) return true;
  }
  return false;
}

}  // namespace

// The pointer is drawn again where it was and where it is when it moved or
// changed; where the screen under it changed, over all of its rows.
void FrameUpdater::MarkPointerRows(Mouse* mouse) {
  const std::optional<Mouse::OverlayLook> look =
      mouse != nullptr ? std::optional(mouse->Look()) : std::nullopt;
  const RowSpan rows = mouse != nullptr ? mouse->OverlayRows(screen_.height) : RowSpan{};
  if (look != look_) {
    Mark(changedRows_, pointerRows_);
    Mark(changedRows_, rows);
  } else if (AnyMarked(changedRows_, rows)) {
    Mark(changedRows_, rows);
  }
  look_ = look;
  pointerRows_ = rows;
}

std::span<const RowSpan> FrameUpdater::Update(Machine& machine) {
  std::fill(changedRows_.begin(), changedRows_.end(), 0);
  renderer_.Update(machine, screen_, changedRows_);
  if (shown_.width != screen_.width || shown_.height != screen_.height) {
    shown_ = screen_;
    std::fill(changedRows_.begin(), changedRows_.end(), 1);
  }
  Mouse* mouse = machine.MouseDriver();
  MarkPointerRows(mouse);
  changed_.clear();
  const size_t rowPixels = static_cast<size_t>(shown_.width);
  for (int y = 0; y < shown_.height; ++y) {
    if (changedRows_[y] == 0) continue;
    std::memcpy(&shown_.rgba[y * rowPixels], &screen_.rgba[y * rowPixels], rowPixels * sizeof(uint32_t));
    if (!changed_.empty() && changed_.back().end == y) {
      ++changed_.back().end;
    } else {
      changed_.push_back(RowSpan{y, y + 1});
    }
  }
  if (!changed_.empty() && mouse != nullptr) mouse->DrawOverlay(shown_);
  return changed_;
}

}  // namespace txpc::machine
