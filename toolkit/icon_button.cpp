#include "toolkit/icon_button.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/dos_block.h"
#include "toolkit/file_forms.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"

namespace txpc::toolkit {
namespace {

constexpr uint16_t kIconBufferBytes = 4000;

// The message box and the rectangle saved under it.
constexpr int kSavedX1 = 70, kSavedY1 = 116, kSavedX2 = 306, kSavedY2 = 161;
constexpr int kMessageWaitTicks = 50;
constexpr std::string_view kCantFind = "Can't Find: ";

// The icon file read into a buffer when it holds a 32x32 icon.
// The buffer goes back to DOS when the caller has put the picture.
std::unique_ptr<DosBlock> LoadIcon(ProgramContext& ctx, std::string_view iconFile) {
  if (iconFile.find_first_of("*?") != std::string_view::npos) return nullptr;
  if (!FileExists(ctx, iconFile)) return nullptr;
  auto buffer = std::make_unique<DosBlock>(ctx.machine, kIconBufferBytes);
  const std::optional<machine::FarPtr> at = buffer->At();
  if (!at) return nullptr;
  if (ctx.rt.Files().LoadImage(iconFile, *at, kIconBufferBytes) != kIconImageBytes) return nullptr;
  machine::Machine& pc = ctx.machine;
  if (pc.Peek16(at->seg, at->off) != kIconSide || pc.Peek16(at->seg, at->off + 2) != kIconSide)
    return nullptr;
  return buffer;
}

std::string_view BareName(std::string_view iconFile) {
  const size_t slash = iconFile.rfind('\\');
  return slash == std::string_view::npos ? iconFile : iconFile.substr(slash + 1);
}

using MessageWriter = std::function<void(std::string_view name)>;

// A red box with a light-red and dark-grey bevel and a black inner frame.
void DrawMessageBox(ProgramContext& ctx) { DrawBox3D(ctx, 80, 117, 300, 153, 12, 8, 4, 0, 0); }

// The red box over the saved screen for 50 ticks. Without memory to save the
// screen under it, no box is shown rather than leave it on the window.
void ShowMissingIcon(ProgramContext& ctx, std::string_view name, const MessageWriter& write) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  const DosBlock saved(ctx.machine,
                       runtime::Graphics::CaptureBytes(kSavedX2 - kSavedX1 + 1, kSavedY2 - kSavedY1 + 1));
  if (!saved.At()) return;
  gfx.Capture(kSavedX1, kSavedY1, kSavedX2, kSavedY2, *saved.At());
  write(name);
  WaitTicks(ctx, kMessageWaitTicks);
  gfx.Put(kSavedX1, kSavedY1, *saved.At());
}

void DrawIconButtonWith(ProgramContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode,
                        const MessageWriter& write) {
  const auto panel = [&](int16_t hi, int16_t lo, int16_t frame, int16_t panelMode) {
    DrawBox3D(ctx, static_cast<int16_t>(x - 6), static_cast<int16_t>(y - 6), static_cast<int16_t>(x + 35),
              static_cast<int16_t>(y + 35), hi, lo, 7, frame, panelMode);
  };
  switch (mode) {
    case kIconPressed:
      panel(8, 15, 0, kBevelOnly);
      return;
    case kIconReleased:
      panel(15, 8, 0, kBevelOnly);
      return;
    case kIconDraw:
      break;
    default:
      return;
  }
  if (iconFile.empty()) {
    panel(15, 8, 7, -1);
    return;
  }
  const std::unique_ptr<DosBlock> icon = LoadIcon(ctx, iconFile);
  panel(15, 8, 7, -1);
  if (icon) {
    ctx.rt.Graphics().Put(x - 1, y - 1, *icon->At());
  } else {
    ShowMissingIcon(ctx, BareName(iconFile), write);
  }
}

}  // namespace

void DrawIconButton(ProgramContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode) {
  // "Can't Find: " takes 12 of the 26 cells that fit inside the saved rectangle.
  constexpr size_t kNameCells = 14;
  DrawIconButtonWith(ctx, iconFile, x, y, mode, [&](std::string_view name) {
    DrawMessageBox(ctx);
    const std::string text = std::string(kCantFind) + std::string(name.substr(0, kNameCells));
    PrintGraphText(ctx, text, 92, 128, 14, 4);
  });
}

void DrawIconButtonInSystemFont(ProgramContext& ctx, ShellSettings& settings, std::string_view iconFile,
                                int16_t x, int16_t y, int16_t mode) {
  constexpr size_t kNameCharacters = 12;
  DrawIconButtonWith(ctx, iconFile, x, y, mode, [&](std::string_view name) {
    LoadFontChecked(ctx, settings.fontNumber, settings.systemFontPointer);
    DrawMessageBox(ctx);
    const std::string text = std::string(kCantFind) + std::string(name.substr(0, kNameCharacters));
    GPrint(ctx, settings.systemFontPointer, text, 90, 131, kStyleShadowed, 14, 8, 0, 0);
  });
}

}  // namespace txpc::toolkit
