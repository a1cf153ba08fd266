/*
 * Shows the size and free space of the existing drives as a list that can be paged. The drives are
 * read once, on entry, into finished text lines; after that a loop draws a page, waits for a key
 * or a click on a button, shows that button pressed and works out the next top line. Clicks are
 * turned into the button's key code, so mouse and keyboard share one path. Line numbers count from
 * 1, and the line after the last one drawn is what the paging sums start from.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "util/drive_tools.h"

namespace txpc::util {
namespace {

constexpr size_t kMostLines = 100;
// The text itself takes 51 characters with two nine-character figures, which leaves one blank at
// the end.
constexpr size_t kLineChars = 52;  // the list's lines are this long, blank padded
constexpr int64_t kNineDigits = 1'000'000'000;
constexpr int64_t kMegabyte = 1 << 20;

// The drawn box and the click area are kept apart and differ by a pixel for some buttons. Clicks
// must fall strictly inside, and the areas do not overlap, so a click names one button at most.
struct CapacityButton {
  toolkit::ScreenArea box;
  std::string_view label;
  int16_t labelX = 0;
  int16_t labelY = 0;
  toolkit::ScreenArea clicks;
  int16_t key = 0;
};

constexpr std::array<CapacityButton, 6> kMoveButtons{{
    {{504, 94, 560, 122}, "Up \x18", 516, 104, {504, 94, 560, 122}, toolkit::kKeyUp},
    {{504, 123, 560, 151}, "Dn \x19", 516, 133, {504, 123, 560, 152}, toolkit::kKeyDown},
    {{504, 152, 560, 180}, "PgUp", 516, 162, {504, 153, 560, 180}, toolkit::kKeyPgUp},
    {{504, 181, 560, 209}, "PgDn", 516, 191, {504, 181, 560, 209}, toolkit::kKeyPgDn},
    {{504, 210, 560, 238}, "Home", 516, 220, {504, 210, 560, 238}, toolkit::kKeyHome},
    {{504, 239, 560, 267}, "End", 518, 249, {504, 239, 560, 267}, toolkit::kKeyEnd},
}};
constexpr CapacityButton kEscButton{{504, 268, 560, 337}, "Esc",           520, 289,
                                    {504, 268, 560, 337}, toolkit::kKeyEsc};

// Both forms are nine characters wide, to keep the columns aligned: 999,999,999 is printed in
// full, 2,147,483,648 as 2048M behind four blanks. Megabytes are rounded down, and a negative
// count is shown as zeros.
std::string Field(int64_t bytes) {
  char text[16];
  if (bytes >= kNineDigits) {
    std::snprintf(text, sizeof text, "%8lldM", static_cast<long long>(bytes / kMegabyte));
  } else {
    std::snprintf(text, sizeof text, "%09lld", static_cast<long long>(std::max<int64_t>(bytes, 0)));
  }
  return text;
}

std::vector<std::string> CapacityLines(UtilContext& ctx) {
  std::vector<std::string> lines;
  const int16_t last = toolkit::LastDrive(ctx);
  for (char letter = 'A'; letter <= last && lines.size() < kMostLines; ++letter) {
    const std::string drive(1, letter);
    // Missing drives get no line, so the paging counts lines, not letters.
    if (!toolkit::DriveExists(ctx, drive)) continue;
    const int64_t capacity = toolkit::DiskTotalBytes(ctx, drive);
    const int64_t free = toolkit::DiskFreeBytes(ctx, drive);
    lines.push_back(CapacityLine(letter, capacity, free));
  }
  return lines;
}

void Print(UtilContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, 8, 0, emboss);
}

void DrawButton(UtilContext& ctx, const CapacityButton& button, bool pressed) {
  const toolkit::ScreenArea& box = button.box;
  const bool esc = button.key == toolkit::kKeyEsc;
  const int16_t light = esc ? 12 : 15;
  const int16_t face = esc ? 4 : 7;
  // Swapping the light and dark edges makes the box look pushed in; the label's emboss changes
  // with it.
  toolkit::DrawBox3D(ctx, box.x1, box.y1, box.x2, box.y2, pressed ? 8 : light, pressed ? light : 8, face,
                     face, 0);
  Print(ctx, button.label, button.labelX, button.labelY,
        esc ? toolkit::kStyleShadowedTall : toolkit::kStyleShadowed, esc ? 12 : 15, pressed ? 1 : 0);
}

// The list from topLine on; the line after the last one drawn.
int16_t DrawPage(UtilContext& ctx, const std::vector<std::string>& lines, int16_t topLine) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 56, 89, 487, 343, 15, 8, 7, 0, 0);
  int16_t line = topLine;
  for (int16_t row = 7; row <= 21 && line <= static_cast<int16_t>(lines.size()); ++row, ++line) {
    toolkit::PrintGraphTextAt(ctx, lines[static_cast<size_t>(line - 1)], row, 9, 0, 7);
  }
  for (const CapacityButton& button : kMoveButtons) DrawButton(ctx, button, false);
  DrawButton(ctx, kEscButton, false);
  toolkit::MouseShow(ctx);
  return line;
}

const CapacityButton* ButtonOf(int16_t key) {
  for (const CapacityButton& button : kMoveButtons) {
    if (button.key == key) return &button;
  }
  // A null result means that no button stands for the key, and the caller goes on waiting.
  return key == kEscButton.key ? &kEscButton : nullptr;
}

// A key, upper-cased, or a left click on a button; 0 for neither.
int16_t PollCapacityKey(UtilContext& ctx) {
  int16_t key = toolkit::ToKeyCode(runtime::InKey(ctx.machine));
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  if ((mouse.buttons & 1) == 0) return key;
  // With both buttons held no button is hit, but the release is still awaited and a key read above
  // still counts.
  if (mouse.buttons == 1) {
    for (const CapacityButton& button : kMoveButtons) {
      if (button.clicks.HoldsStrictly(mouse.x, mouse.y)) key = button.key;
    }
    if (kEscButton.clicks.HoldsStrictly(mouse.x, mouse.y)) key = kEscButton.key;
  }
  // Without this wait, one held click would be read again at the next poll and move the list
  // several times.
  toolkit::WaitMouseRelease(ctx);
  return key;
}

}  // namespace

std::string CapacityLine(char letter, int64_t capacityBytes, int64_t freeBytes) {
  std::string line = std::string("Drive ") + letter + " Capacity: " + Field(capacityBytes) +
                     "   Free Space: " + Field(freeBytes);
  line.resize(kLineChars, ' ');
  return line;
}

int16_t CapacityTopAfter(int16_t key, int16_t topLine, int16_t nextLine, int16_t drives) {
  // The last top line leaves 14 lines on the page: with 20 drives it is 7, showing 7 to 20. With
  // 14 drives or fewer it would be 1 or less, so the cases below hold the top at 1.
  const auto lastTop = static_cast<int16_t>(drives - 13);
  switch (key) {
    case toolkit::kKeyUp:
      // After a full page nextLine is topLine + 15, so subtracting 16 goes back one line, and 30
      // in the PgUp case goes back 15. From top 3 nextLine is 18, and Up gives 2.
      return std::max<int16_t>(static_cast<int16_t>(nextLine - 16), 1);
    case toolkit::kKeyDown:
      return drives <= 14 ? int16_t{1} : std::min(static_cast<int16_t>(nextLine - 14), lastTop);
    case toolkit::kKeyPgUp:
      return std::max<int16_t>(static_cast<int16_t>(nextLine - 30), 1);
    case toolkit::kKeyPgDn:
      return drives <= 14 ? int16_t{1} : std::min(nextLine, lastTop);
    case toolkit::kKeyHome:
      return 1;
    case toolkit::kKeyEnd:
      return std::max<int16_t>(lastTop, 1);
    default:
      return topLine;
  }
}

void ShowDriveCapacity(UtilContext& ctx, std::string_view /*homePath*/) {
  toolkit::MouseHide(ctx);
  // Drawn before the drives are read, as that can take a while. The list panel covers this area,
  // so the first page paints over the box.
  toolkit::DrawBox3D(ctx, 90, 175, 470, 220, 12, 8, 4, 14, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Reading Drive Status.   Please Wait !!", 110, 189,
                  toolkit::kStyleShadowedTall, 12, 9, 0, 0);
  const std::vector<std::string> lines = CapacityLines(ctx);
  const auto drives = static_cast<int16_t>(lines.size());
  toolkit::DrawBox3D(ctx, 499, 89, 565, 342, 15, 8, 7, 0, 0);
  toolkit::MouseShow(ctx);
  int16_t topLine = 1;
  while (true) {
    const int16_t nextLine = DrawPage(ctx, lines, topLine);
    const CapacityButton* button = nullptr;
    int16_t key = toolkit::kKeyNone;
    // Keys without a button are dropped here, so the page is redrawn only after a key that has
    // one.
    while (button == nullptr) {
      key = PollCapacityKey(ctx);
      button = ButtonOf(key);
    }
    toolkit::MouseHide(ctx);
    // The button stays pressed until the next page draws the whole set raised again.
    DrawButton(ctx, *button, true);
    toolkit::MouseShow(ctx);
    if (key == toolkit::kKeyEsc) return;
    topLine = CapacityTopAfter(key, topLine, nextLine, drives);
  }
}

}  // namespace txpc::util
