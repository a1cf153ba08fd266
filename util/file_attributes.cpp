/*
 * Shows four attributes of the first tagged file as rows that can be switched on and off, and
 * writes them back on Enter. The marks are an array parallel to kRows: the attribute bits fill it,
 * Flip changes one entry, and Enter adds up the bits of the entries that are set. PollKey turns
 * typed keys and clicks into one character, so the loop treats both alike. Esc leaves without
 * writing.
 */
#include <array>
#include <string>

#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"
#include "util/file_tools.h"
#include "util/tool_boxes.h"

namespace txpc::util {
namespace {

constexpr int16_t kMessageTicks = 40;

struct AttributeRow {
  std::string_view label;
  int16_t bit = 0;
  toolkit::ScreenArea labelBox;
  int16_t labelX = 0;
  int16_t labelY = 0;
  toolkit::ScreenArea markBox;
  int16_t markX = 0;
  int16_t markY = 0;
  char key = 0;
};

// A row's index here is also its index in Marks. Rows lie 21 pixels apart (209, 230, 251, 272),
// and each bit is a different power of two, which the adding up in EditFileAttributes depends on.
constexpr std::array<AttributeRow, 4> kRows{{
    {"Read Only", 1, {270, 209, 365, 229}, 276, 215, {366, 209, 386, 229}, 372, 216, 'R'},
    {"Hidden", 2, {270, 230, 365, 250}, 276, 236, {366, 230, 386, 250}, 372, 237, 'H'},
    {"System", 4, {270, 251, 365, 271}, 276, 257, {366, 251, 386, 271}, 372, 258, 'S'},
    {"Archive", 32, {270, 272, 365, 292}, 276, 278, {366, 272, 386, 292}, 372, 279, 'A'},
}};

constexpr toolkit::ScreenArea kPanel{80, 203, 391, 297};
// Its right edge, x = 270, is also the left edge of the Archive label; the strict tests in
// ClickAsKey give that column to neither.
constexpr toolkit::ScreenArea kEnterButton{244, 266, 270, 292};

using Marks = std::array<bool, kRows.size()>;

void Print(UtilContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch, int16_t underline = 0, int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, underline, emboss);
}

void Box(UtilContext& ctx, const toolkit::ScreenArea& box, int16_t light, int16_t dark, int16_t face,
         int16_t frame) {
  toolkit::DrawBox3D(ctx, box.x1, box.y1, box.x2, box.y2, light, dark, face, frame, 0);
}

void DrawFrame(UtilContext& ctx, const std::string& name) {
  toolkit::MouseHide(ctx);
  Box(ctx, kPanel, 15, 8, 7, 0);
  Print(ctx, "Edit Attributes", 98, 220, toolkit::kStyleShadowedTall, 15, 10);
  Print(ctx, "Selected File.", 103, 250, toolkit::kStyleShadowed, 15, 9);
  Print(ctx, name, 113, 275, toolkit::kStyleShadowed, 15, 9);
  toolkit::DrawGlyphButton(ctx, kEnterButton.x1, kEnterButton.y1, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::MouseShow(ctx);
}

void DrawRows(UtilContext& ctx, const Marks& marks) {
  toolkit::MouseHide(ctx);
  for (size_t i = 0; i < kRows.size(); ++i) {
    const AttributeRow& row = kRows[i];
    Box(ctx, row.labelBox, 11, 8, 3, 3);
    Print(ctx, row.label, row.labelX, row.labelY, toolkit::kStyleShadowed, 11, 9, 1);
    Box(ctx, row.markBox, 13, 8, 5, 5);
    Print(ctx, marks[i] ? "*" : " ", row.markX, row.markY, toolkit::kStyleShadowed, 13, 9);
  }
  toolkit::MouseShow(ctx);
}

// The left button alone held: Esc outside the panel, Enter on its button, a
// row's letter on its label; later tests win.
char ClickAsKey(const toolkit::MouseState& mouse) {
  if (mouse.buttons != 1) return 0;
  // Stays 0 for a click on the bare panel or on a mark box, and PollKey then falls back to the
  // keyboard.
  char key = 0;
  if (!kPanel.HoldsInclusive(mouse.x, mouse.y)) key = 27;
  if (kEnterButton.HoldsStrictly(mouse.x, mouse.y)) key = 13;
  for (const AttributeRow& row : kRows) {
    if (row.labelBox.HoldsStrictly(mouse.x, mouse.y)) key = row.key;
  }
  return key;
}

char PollKey(UtilContext& ctx) {
  // Read before the mouse is looked at, so a key that arrives together with a click is taken and
  // dropped.
  const std::string typed = runtime::InKey(ctx.machine);
  const char clicked = ClickAsKey(toolkit::MouseGetState(ctx));
  if (clicked != 0) return clicked;
  // No key, or the two characters of an extended key, counts as 0.
  return typed.size() == 1 ? toolkit::FoldCase(typed[0]) : 0;
}

void Flip(UtilContext& ctx, Marks& marks, size_t i) {
  const AttributeRow& row = kRows[i];
  toolkit::MouseHide(ctx);
  Box(ctx, row.labelBox, 8, 15, 7, 7);
  Print(ctx, row.label, row.labelX, row.labelY, toolkit::kStyleShadowed, 15, 9, 1, 1);
  // Makes one press flip once; without the wait the next polls would find the button still down
  // and flip the mark back and forth.
  toolkit::WaitMouseRelease(ctx);
  toolkit::MouseShow(ctx);
  marks[i] = !marks[i];
  // Also draws the pressed label raised again.
  DrawRows(ctx, marks);
}

}  // namespace

void EditFileAttributes(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                        int16_t& rereadFlag, std::string_view /*homePath*/) {
  const std::optional<std::string> name = FirstTaggedName(fileList, firstFileLine, lastFileLine);
  if (!name) return;
  const int16_t attributes = toolkit::GetFileAttr(ctx, *name);
  if (attributes < 0) {
    // Nothing is written from a value that was never read.
    ShowToolBoxFor(ctx, kRunMessageBox, *name + " could not be read", kMessageTicks);
    return;
  }
  Marks marks{};
  // For example, 33 is 32 + 1, so Read Only and Archive start marked and the other two do not.
  for (size_t i = 0; i < kRows.size(); ++i) marks[i] = (attributes & kRows[i].bit) != 0;
  DrawFrame(ctx, *name);
  DrawRows(ctx, marks);
  while (true) {
    const char key = PollKey(ctx);
    if (key == 27) {
      toolkit::MouseHide(ctx);
      // Keeps the click that closed the panel from being seen again by whatever polls the mouse
      // next.
      toolkit::WaitMouseRelease(ctx);
      return;
    }
    if (key == 13) break;
    for (size_t i = 0; i < kRows.size(); ++i) {
      if (key == kRows[i].key) Flip(ctx, marks, i);
    }
  }
  toolkit::MouseHide(ctx);
  toolkit::DrawGlyphButton(ctx, kEnterButton.x1, kEnterButton.y1, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
  // Built from the marks alone: Hidden and Archive set give 2 + 32 = 34, and no marks give 0.
  int16_t value = 0;
  for (size_t i = 0; i < kRows.size(); ++i)
    value = static_cast<int16_t>(value + (marks[i] ? kRows[i].bit : 0));
  toolkit::SetFileAttr(ctx, *name, value);
  // Reached only through Enter; the earlier returns leave the flag as it was.
  rereadFlag = -1;
}

}  // namespace txpc::util
