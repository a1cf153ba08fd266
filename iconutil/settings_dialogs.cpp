/*
 * Runs three modal dialogs that draw a lettered list, wait in one shared loop for a letter, a
 * click or Esc, and act on the answer. A pick is drawn again embossed, stored in ctx.settings and
 * written to its settings file; Esc leaves the settings and the file as they were. The font dialog
 * loads each present font through the one systemFontPointer to show its sample, so whichever way
 * it ends it has to load the font to be used once more.
 */
#include "iconutil/settings_dialogs.h"

#include <string>

#include "iconutil/icon_files.h"
#include "iconutil/icon_screen.h"
#include "runtime/runtime.h"
#include "toolkit/edit_field.h"
#include "toolkit/files.h"
#include "toolkit/gprint.h"
#include "toolkit/icon_button.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/strings.h"

namespace txpc::iconutil {
namespace {

// A dialog's panel, the x range of its list and its number of items.
struct ChoicePanel {
  int16_t x1, y1, x2, y2;
  // The list's edges are exclusive while the panel's count as inside: a list from 116 to 354 takes
  // clicks at x 117 to 353.
  int16_t listX1, listX2;
  int items;
};

// Items count from 1, so 0 is free to mean leaving without a choice.
constexpr int kEsc = 0;

// Item i's text row.
constexpr int16_t RowY(int i) { return static_cast<int16_t>(20 * i + 52); }

void Print(IconContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch, int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, 0, emboss);
}

std::string Letter(int item) { return std::string(1, static_cast<char>('A' + item - 1)); }

// The item of a letter or of a click on the list's rows (20 pixels each from
// y 65), kEsc for Esc or a click outside the panel; nothing for anything else.
std::optional<int> ChoiceOf(const ChoicePanel& panel, int16_t key, const toolkit::MouseState& mouse) {
  if (key == toolkit::kKeyEsc) return kEsc;
  if (key >= 'A' && key <= 'P') {
    const int item = key - 'A' + 1;
    // A letter past the last item, such as J in a list of 8, falls through to the mouse test
    // instead of ending the dialog.
    if (item <= panel.items) return item;
  }
  if (mouse.buttons != 1) return std::nullopt;
  if (mouse.x < panel.x1 || mouse.x > panel.x2 || mouse.y < panel.y1 || mouse.y > panel.y2) return kEsc;
  if (panel.listX1 < mouse.x && mouse.x < panel.listX2) {
    // Item i owns y 20 * i + 45 to 20 * i + 64: y 65 to 84 gives 1, y 85 gives 2. Between the
    // panel's top and the first row the quotient is 0, which the range test turns away.
    const int item = (mouse.y - 45) / 20;
    if (item >= 1 && item <= panel.items) return item;
  }
  return std::nullopt;
}

// The shared choice loop: the pointer shown, keys upper-cased, until a choice
// or Esc; the pointer hidden again.
int ChooseItem(IconContext& ctx, const ChoicePanel& panel) {
  toolkit::MouseShow(ctx);
  for (;;) {
    int16_t key = toolkit::PollKeyCode(ctx);
    // Folding makes a and A the same choice; codes of zero or below are passed on as they are.
    if (key > 0) key = static_cast<int16_t>(toolkit::FoldCase(static_cast<char>(key)));
    if (const std::optional<int> choice = ChoiceOf(panel, key, toolkit::MouseGetState(ctx))) {
      toolkit::MouseHide(ctx);
      return *choice;
    }
  }
}

// Esc: the font of the settings again, the editor's leave button pressed.
void LeaveUnchanged(IconContext& ctx) {
  // The font dialog's samples leave another font loaded, so the one in use is loaded again. The
  // colour dialogs load no font and merely share this way out.
  toolkit::LoadFontChecked(ctx, ctx.settings.fontNumber, ctx.settings.systemFontPointer);
  DrawIconButton(ctx, "", 21, 29, toolkit::kIconPressed);
  // Waiting for the release keeps the click that closed the dialog from still being down when the
  // caller goes on.
  toolkit::WaitMouseRelease(ctx);
}

// " n ": a number with a blank before and after it.
std::string Blanked(int n) { return " " + toolkit::LongToStr(n) + " "; }

void StripedFill(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int stripes) {
  gfx.Line(x1, y1, x2, y2, 8, runtime::LineShape::kFilledBox);
  // Every second row from y1 on gets the stripes colour; the rows between keep the 8 of the box.
  for (int y = y1; y <= y2; y += 2) gfx.Line(x1, y, x2, y, stripes);
}

}  // namespace

void BackgroundColourDialog(IconContext& ctx) {
  const int16_t c = TextColour(ctx);
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 111, 26, 360, 230, 15, 8, 7, 0, -1);
  Print(ctx, "Background Colors", 134, 39, toolkit::kStyleShadowedTall, 15, 12);
  gfx.Line(117, 65, 354, 65, 0);
  constexpr std::string_view kSample = ">- Sample Background Color";
  for (int k = 1; k <= 8; ++k) {
    // Bar k with its dividing line covers y 20 * k + 46 to 20 * k + 65, for k = 1 the rows 66 to
    // 85, one pixel below the rows ChoiceOf assigns to the item.
    gfx.Line(117, 20 * k + 46, 354, 20 * k + 64, k, runtime::LineShape::kFilledBox);
    gfx.Line(117, 20 * k + 65, 354, 20 * k + 65, 0);
    Print(ctx, Letter(k), 127, RowY(k), toolkit::kStyleShadowed, c, 8);
    Print(ctx, kSample, 138, RowY(k), toolkit::kStyleShadowed, c, 8);
  }
  const int k = ChooseItem(ctx, {111, 26, 360, 230, 116, 354, 8});
  if (k == kEsc) {
    LeaveUnchanged(ctx);
    return;
  }
  // Printing the row again with emboss 1 marks the pick on the screen before the dialog returns.
  Print(ctx, Letter(k), 127, RowY(k), toolkit::kStyleShadowed, c, 8, 1);
  Print(ctx, kSample, 138, RowY(k), toolkit::kStyleShadowed, c, 8, 1);
  ctx.settings.backgroundColour = static_cast<int16_t>(k);
  WriteWholeTextFile(ctx, "TALVEX.COL", {Blanked(k)});
  toolkit::WaitMouseRelease(ctx);
}

void TextColourDialog(IconContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 111, 26, 320, 391, 15, 8, 7, 0, -1);
  Print(ctx, "Font Colors", 134, 40, toolkit::kStyleShadowedTall, 15, 16);
  gfx.Line(117, 63, 314, 63, 0);
  StripedFill(gfx, 117, 64, 314, 385, ctx.settings.backgroundColour);
  constexpr std::string_view kSample = ">- Sample Text Color";
  for (int i = 1; i <= 16; ++i) {
    Print(ctx, Letter(i), 127, RowY(i), toolkit::kStyleShadowed, static_cast<int16_t>(i - 1), 8);
    Print(ctx, kSample, 138, RowY(i), toolkit::kStyleShadowed, static_cast<int16_t>(i - 1), 8);
  }
  const int i = ChooseItem(ctx, {111, 26, 320, 391, 116, 314, 16});
  if (i == kEsc) {
    LeaveUnchanged(ctx);
    return;
  }
  // Items start at 1 and colours at 0, so A is colour 0 and P is colour 15.
  const auto k = static_cast<int16_t>(i - 1);
  Print(ctx, Letter(i), 127, RowY(i), toolkit::kStyleShadowed, k, 8, 1);
  Print(ctx, kSample, 138, RowY(i), toolkit::kStyleShadowed, k, 8, 1);
  ctx.settings.textColour = toolkit::LongToStr(k);
  // This setting is kept as text and goes to the file without the blanks that Blanked puts round
  // the other two.
  WriteWholeTextFile(ctx, "TALVEX.MOD", {ctx.settings.textColour});
  toolkit::WaitMouseRelease(ctx);
}

namespace {

std::string FontSample(int i) {
  return "This is the font style found in " + toolkit::SystemFontFileName(static_cast<int16_t>(i));
}

void FontRowBox(IconContext& ctx, int i, bool pressed) {
  // Boxes of neighbouring rows share two lines: row 1 spans y 65 to 86 and row 2 starts at 85. A
  // pressed box swaps the colours 15 and 8.
  toolkit::DrawBox3D(ctx, 116, static_cast<int16_t>(20 * i + 45), 524, static_cast<int16_t>(20 * i + 66),
                     pressed ? 8 : 15, pressed ? 15 : 8, 7, 7, -1);
}

// Every row box; a present font file's letter and sample, each in its own font.
void DrawFontList(IconContext& ctx) {
  for (int i = 1; i <= 16; ++i) {
    const bool present = toolkit::FileExists(ctx, toolkit::SystemFontFileName(static_cast<int16_t>(i)));
    // All samples use the same font pointer, so each font must be loaded just before its row is
    // printed; after the loop the last present font stays loaded.
    if (present) toolkit::LoadFontChecked(ctx, static_cast<int16_t>(i), ctx.settings.systemFontPointer);
    FontRowBox(ctx, i, false);
    if (!present) continue;
    Print(ctx, Letter(i), 127, RowY(i), toolkit::kStyleShadowed, 1, 8);
    Print(ctx, ">- " + FontSample(i), 138, RowY(i), toolkit::kStyleShadowed, 15, 8);
  }
}

}  // namespace

void SystemFontDialog(IconContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 111, 26, 530, 391, 15, 8, 7, 0, -1);
  StripedFill(gfx, 118, 33, 523, 63, ctx.settings.backgroundColour);
  Print(ctx, "System Font Selection", 134, 40, toolkit::kStyleShadowedTall, TextColour(ctx), 18);
  toolkit::DrawBox3D(ctx, 111, 403, 530, 437, 15, 8, 7, 0, -1);
  Print(ctx, "Font File: " + toolkit::SystemFontFileName(ctx.settings.fontNumber) + " is currently loaded.",
        137, 418, toolkit::kStyleShadowed, 15, 8);
  // Comes after the title and the current file's line, since it replaces the font they are printed
  // with.
  DrawFontList(ctx);
  for (;;) {
    const int i = ChooseItem(ctx, {111, 26, 530, 391, 116, 524, 16});
    if (i == kEsc) {
      LeaveUnchanged(ctx);
      return;
    }
    const auto font = static_cast<int16_t>(i);
    if (!toolkit::FileExists(ctx, toolkit::SystemFontFileName(font))) {
      // A row without a font file is no choice: the list is drawn again, testing the files anew,
      // and the setting stays untouched.
      DrawFontList(ctx);
      continue;
    }
    // The picked font has to be loaded before its row is printed, or the row would appear in the
    // last font of the list.
    toolkit::LoadFontChecked(ctx, font, ctx.settings.systemFontPointer);
    FontRowBox(ctx, i, true);
    ctx.settings.fontNumber = font;
    Print(ctx, Letter(i), 127, RowY(i), toolkit::kStyleShadowed, 15, 8, 1);
    Print(ctx, ">- " + FontSample(i), 138, RowY(i), toolkit::kStyleShadowed, 15, 8, 1);
    WriteWholeTextFile(ctx, "TALVEX.FOT", {Blanked(i)});
    toolkit::WaitMouseRelease(ctx);
    return;
  }
}

}  // namespace txpc::iconutil
