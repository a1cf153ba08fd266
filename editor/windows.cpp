/*
 * Paints the editor's raised boxes and bars from single lines, follows the mouse until release and
 * guards the loading of the system font. Later lines overwrite earlier ones where bevels meet, so
 * the order of the drawing calls is part of the picture. The font pointer in the settings carries
 * state between calls: while it is null a missing font file ends the program, afterwards the
 * loaded font stays in use.
 */
#include "editor/windows.h"

#include <string>

#include "runtime/runtime.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/settings.h"

namespace txpc::editor {
namespace {

constexpr int kBlack = 0;

void Line(EditorContext& ctx, int x1, int y1, int x2, int y2, int colour) {
  ctx.rt.Graphics().Line(x1, y1, x2, y2, colour);
}

[[noreturn]] void AbortWithoutFont(EditorContext& ctx, const std::string& name) {
  ctx.rt.Files().CloseAll();
  runtime::Screen& screen = ctx.rt.Screen();
  screen.SetMode(machine::VideoMode::kText80x25);
  screen.Cls();
  screen.PrintLine("");
  screen.PrintLine("Cannot find: " + name + "  font file.");
  screen.PrintLine("");
  screen.PrintLine("Program Abort !!");
  ctx.rt.End(0);
}

}  // namespace

// Polls until no button is down and stores the position on each turn, so x and y end as the place
// of release. With no button pressed it returns at once with the current position.
void WaitMouseReleaseAt(EditorContext& ctx, int16_t& x, int16_t& y) {
  for (;;) {
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    x = mouse.x;
    y = mouse.y;
    if (mouse.buttons == 0) return;
  }
}

void LoadEditorFont(EditorContext& ctx, int16_t fontNumber, std::string_view dir) {
  const std::string name = toolkit::SystemFontFileName(fontNumber);
  // The name is appended to dir as it is, so dir needs its closing backslash: "C:\WORD\" gives
  // C:\WORD\TALVEX12.FNT for font 12.
  if (!toolkit::FileExists(ctx, std::string(dir) + name)) {
    if (!ctx.settings.systemFontPointer.IsNull()) return;
    AbortWithoutFont(ctx, name);
  }
  toolkit::LoadSystemFont(ctx, dir, fontNumber, ctx.settings.systemFontPointer);
}

void DrawShadowBox3D(EditorContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t light,
                     int16_t dark, int16_t face, int16_t inner, int16_t shadow) {
  Line(ctx, x1, y1, x2, y1, kBlack);
  Line(ctx, x1 + 1, y1 + 1, x2 - 1, y1 + 1, light);
  Line(ctx, x1 + 2, y1 + 2, x2 - 2, y1 + 2, light);
  Line(ctx, x1, y1 + 1, x1, y2, kBlack);
  Line(ctx, x1 + 1, y1 + 2, x1 + 1, y2 - 1, light);
  Line(ctx, x1 + 2, y1 + 3, x1 + 2, y2 - 2, light);
  Line(ctx, x2, y1, x2, y2, kBlack);
  // Each dark column is one pixel shorter at both ends than the last, which slants the corner;
  // drawn after the light lines, it takes the pixels they share.
  for (int i = 1; i <= 3; ++i) Line(ctx, x2 - i, y1 + i, x2 - i, y2 - i, dark);
  Line(ctx, x1, y2, x2, y2, kBlack);
  for (int i = 1; i <= 3; ++i) Line(ctx, x1 + i, y2 - i, x2 - i, y2 - i, dark);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(x1 + 3, y1 + 3, x2 - 4, y2 - 4, face, runtime::LineShape::kFilledBox);
  gfx.Line(x1 + 6, y1 + 6, x2 - 7, y2 - 7, inner, runtime::LineShape::kBox);
  if (shadow == kNoShadow) return;
  gfx.Line(x2 + 1, y1 + 6, x2 + 6, y2, shadow, runtime::LineShape::kFilledBox);
  gfx.Line(x1 + 6, y2 + 1, x2 + 6, y2 + 6, shadow, runtime::LineShape::kFilledBox);
}

void DrawBar(EditorContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t /*flat*/,
             int16_t light, int16_t dark, int16_t face) {
  Line(ctx, x1, y1, x2, y1, light);
  Line(ctx, x1, y1 + 1, x1, y2 - 1, light);
  Line(ctx, x2, y1 + 1, x2, y2 - 1, dark);
  Line(ctx, x2 - 1, y1 + 1, x2 - 1, y2 - 1, dark);
  // Both bottom rows run the full width and so cover the lower end of the light left edge; row y2
  // itself is not painted.
  Line(ctx, x1, y2 - 1, x2, y2 - 1, dark);
  Line(ctx, x1, y2 - 2, x2, y2 - 2, dark);
  ctx.rt.Graphics().Line(x1 + 1, y1 + 1, x2 - 2, y2 - 3, face, runtime::LineShape::kFilledBox);
}

}  // namespace txpc::editor
