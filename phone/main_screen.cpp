/*
 * Paints the phone book's window at fixed pixel coordinates and maps command keys to icon buttons.
 * Drawing and lookup read the same tables: DrawCommandIcons paints the row that IconOfKey and
 * CommandAtPosition search, so the buttons shown and the keys found agree. DrawMainScreen paints
 * from back to front and leaves out what depends on the open list, so DrawCommandIcons,
 * ShowListTitle and the drawing of the page have to come after it. The list's name and record
 * count are read from the context at each call.
 */
#include "phone/main_screen.h"

#include <array>
#include <string>

#include "phone/phone_buttons.h"
#include "phone/record_files.h"
#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/panels.h"

namespace txpc::phone {
namespace {

// The half-tone block of code page 437; DrawMainScreen repeats it to make the patterned ground
// behind the panels.
constexpr char kMediumShade = '\xB1';

struct ModeIcons {
  std::string_view escIcon;
  // The command row, positions 1 to 6: the letter and its icon; 0 for none.
  std::array<std::pair<char, std::string_view>, 6> row;
};
// Indexed by list mode minus 1. Rows with fewer than six entries are value-initialised at the end,
// which gives the letter 0 that the readers take as an empty position.
constexpr std::array<ModeIcons, 3> kModeIcons{{
    {"TALVEX01.ICN",
     {{{'F', "TALVEX09.ICN"},
       {'I', "TALVEX38.ICN"},
       {'C', "TALVEX30.ICN"},
       {'E', "TALVEX24.ICN"},
       {'Q', "TALVEX34.ICN"},
       {'S', "TALVEX29.ICN"}}}},
    {"TALVEX52.ICN",
     {{{'F', "TALVEX09.ICN"}, {'P', "TALVEX53.ICN"}, {'L', "TALVEX39.ICN"}, {'S', "TALVEX29.ICN"}}}},
    {"TALVEX52.ICN", {{{'P', "TALVEX53.ICN"}, {'L', "TALVEX39.ICN"}, {'S', "TALVEX29.ICN"}}}},
}};

// The icons of every mode along the top, beside Esc.
constexpr std::array<CommandIcon, 3> kTopIcons{{
    {'M', "TALVEX51.ICN", {62, 29}},
    {'D', "TALVEX54.ICN", {103, 29}},
    {'H', "TALVEX08.ICN", {589, 29}},
}};
constexpr IconPlace kEscPlace{21, 29};

// A mode outside 1 to 3 falls back to the first entry, so the index stays inside the table: mode 3
// gives entry 2, modes 0 and 7 both give entry 0.
const ModeIcons& IconsOf(int16_t listMode) {
  return kModeIcons[static_cast<size_t>(listMode >= 1 && listMode <= 3 ? listMode - 1 : 0)];
}

// Position counts from 1: position 1 starts at x 33 and position 6 at 33 + 41 * 5 = 238, inside
// the strip from 28 to 272 that DrawCommandIcons clears.
IconPlace RowPlace(int position) { return {static_cast<int16_t>(33 + 41 * (position - 1)), 80}; }

// In the order of the button index: Up, Down, PgUp, PgDn, Home, End. The move table of the
// commands uses the same indices, so reordering one without the other would light the wrong
// button.
constexpr std::array<int16_t, 6> kNavigationGlyphs{toolkit::kGlyphUp,    toolkit::kGlyphDown,
                                                   kGlyphBarsUp,         kGlyphDownBars,
                                                   toolkit::kGlyphBarUp, toolkit::kGlyphDownBar};

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, 0, 0);
}

// Lays a dark grey ground and then a line in the stripe colour on every second row, starting with
// y1. From 419 to 447 that is 15 stripes, the last one exactly on the bottom row.
void StripedBar(runtime::Graphics& gfx, int x1, int y1, int x2, int y2, int stripe) {
  gfx.Line(x1, y1, x2, y2, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  for (int y = y1; y <= y2; y += 2) gfx.Line(x1, y, x2, y, stripe);
}

void DrawTitleAndStatusBars(PhoneContext& ctx, int16_t backgroundColour) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // The title bar's stripes start on its second line, the status bar's on its first.
  gfx.Line(140, 25, 581, 62, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  // Drawn by hand because StripedBar would put its first stripe on row 25; starting at 26 keeps
  // the dark top row and still ends on row 62.
  for (int y = 26; y <= 62; y += 2) gfx.Line(140, y, 581, y, backgroundColour);
  int16_t textColour = 0;
  toolkit::GetTextColour(ctx.settings, backgroundColour, textColour);
  Print(ctx, "Talvex SHELL - telaROSTER", 165, 36, toolkit::kStyleShadowedTall, textColour, 16);
  gfx.Line(15, 417, 624, 417, toolkit::kBlack);
  StripedBar(gfx, 17, 419, 622, 447, backgroundColour);
  gfx.Line(47, 448, 592, 448, toolkit::kLightGrey);
}

void DrawDetailsFrame(PhoneContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  toolkit::DrawBox3D(ctx, 22, 69, 278, 392, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  gfx.Line(27, 115, 273, 115, toolkit::kBlack);
  gfx.Line(27, 135, 273, 135, toolkit::kBlack);
  gfx.Line(16, 398, 623, 398, toolkit::kBlack);
  // The two scroll buttons take the same corners as DrawScrollButton, 232 to 252 and 253 to 273.
  // The signs are painted just here; a later press redraws the bevel around them.
  toolkit::DrawBox3D(ctx, 232, 116, 252, 135, toolkit::kLightMagenta, toolkit::kDarkGrey, toolkit::kMagenta,
                     toolkit::kMagenta, 0);
  Print(ctx, "<", 238, 122, toolkit::kStyleShadowed, toolkit::kLightMagenta, 8);
  toolkit::DrawBox3D(ctx, 253, 116, 273, 135, toolkit::kLightMagenta, toolkit::kDarkGrey, toolkit::kMagenta,
                     toolkit::kMagenta, 0);
  Print(ctx, ">", 259, 122, toolkit::kStyleShadowed, toolkit::kLightMagenta, 8);
  for (const int y : {148, 252, 315}) gfx.Line(28, y, 272, y, toolkit::kBlack);
  toolkit::PrintGraphText(ctx, "Label", 32, 140, toolkit::kBlue, toolkit::kLightGrey);
  toolkit::PrintGraphText(ctx, "Phone", 32, 244, toolkit::kBlue, toolkit::kLightGrey);
  toolkit::PrintGraphText(ctx, "Comment", 32, 308, toolkit::kBlue, toolkit::kLightGrey);
}

void DrawNavigationPanel(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 279, 69, 617, 105, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  // The stripes fill the panel to the right of the buttons: the last button starts at 284 + 26 * 5
  // = 414, the stripes at 442.
  for (int y = 75; y <= 99; y += 2) ctx.rt.Graphics().Line(442, y, 610, y, toolkit::kCyan);
  for (int i = 0; i < 6; ++i) DrawNavigationButton(ctx, i, false);
}

}  // namespace

// Esc and the top icons are the same key in each mode, so they are tried before the mode's own
// row. A row letter can move with the mode: S is at position 6 (x 238) in mode 1, position 4 (x
// 156) in mode 2 and position 3 (x 115) in mode 3. The file names are views of literals and stay
// valid after the return.
std::optional<CommandIcon> IconOfKey(int16_t listMode, int16_t key) {
  if (key == toolkit::kKeyEsc) return CommandIcon{key, IconsOf(listMode).escIcon, kEscPlace};
  for (const CommandIcon& icon : kTopIcons) {
    if (icon.key == key) return icon;
  }
  for (int position = 1; position <= 6; ++position) {
    const auto& [letter, file] = IconsOf(listMode).row[static_cast<size_t>(position - 1)];
    // Without the test for 0, a key of 0 would match an empty position and return an icon with no
    // file.
    if (letter != 0 && letter == key) return CommandIcon{key, file, RowPlace(position)};
  }
  return std::nullopt;
}

int16_t CommandAtPosition(int16_t listMode, int position) {
  // Checked before the subtraction, so a position worked out from a click beside the row gives 0
  // instead of an index outside the array.
  if (position < 1 || position > 6) return 0;
  return IconsOf(listMode).row[static_cast<size_t>(position - 1)].first;
}

// The whole name is compared, letter case included; a name with a directory in front counts as a
// database.
int16_t ListModeOf(std::string_view listFileName) {
  if (listFileName == kQueryFile) return kQueryList;
  if (listFileName == kClipboardFile) return kClipboardList;
  return kDatabaseList;
}

void DrawMainScreen(PhoneContext& ctx, int16_t backgroundColour) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  gfx.Line(0, 0, 639, 479, toolkit::kLightGrey, runtime::LineShape::kBox);
  gfx.Line(1, 1, 638, 478, backgroundColour, runtime::LineShape::kFilledBox);
  toolkit::DrawBox3D(ctx, 10, 18, 629, 454, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  gfx.Line(15, 23, 624, 64, toolkit::kBlack, runtime::LineShape::kBox);
  for (const CommandIcon& icon : kTopIcons)
    DrawPhoneIconButton(ctx, icon.iconFile, icon.at.x, icon.at.y, toolkit::kIconDraw);
  DrawTitleAndStatusBars(ctx, backgroundColour);
  // The shading runs across the full width, also where the panels will stand, so it must be
  // painted before them. With 8-pixel characters, 76 of them reach from x 16 up to the frame at
  // 624; the rows go from 65 to 401 in steps of 16.
  const std::string shade(76, kMediumShade);
  for (int16_t y = 65; y <= 401; y = static_cast<int16_t>(y + 16))
    toolkit::PrintGraphText(ctx, shade, 16, y, backgroundColour, toolkit::kLightGrey);
  DrawDetailsFrame(ctx);
  DrawNavigationPanel(ctx);
  DrawListHeader(ctx);
}

void DrawCommandIcons(PhoneContext& ctx, int16_t listMode) {
  // Modes have rows of different length, so the strip is wiped first; going from mode 1 to mode 3
  // would otherwise leave the icons of positions 4 to 6 standing.
  ctx.rt.Graphics().Line(28, 75, 272, 114, toolkit::kLightGrey, runtime::LineShape::kFilledBox);
  const ModeIcons& icons = IconsOf(listMode);
  DrawPhoneIconButton(ctx, icons.escIcon, kEscPlace.x, kEscPlace.y, toolkit::kIconDraw);
  for (int position = 1; position <= 6; ++position) {
    const auto& [letter, file] = icons.row[static_cast<size_t>(position - 1)];
    if (letter == 0) continue;
    const IconPlace at = RowPlace(position);
    DrawPhoneIconButton(ctx, file, at.x, at.y, toolkit::kIconDraw);
  }
}

void DrawListHeader(PhoneContext& ctx) {
  runtime::Graphics& gfx = ctx.rt.Graphics();
  // The panel covers the rows of the list as well, so a caller that wants them back draws the page
  // after this.
  toolkit::DrawBox3D(ctx, 279, 105, 617, 392, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, 0);
  Print(ctx, "First Name", 290, 116, toolkit::kStyleShadowed, toolkit::kWhite, 9);
  Print(ctx, "Last Name", 450, 116, toolkit::kStyleShadowed, toolkit::kWhite, 9);
  gfx.Line(284, 127, 612, 127, toolkit::kBlack);
  gfx.Line(443, 111, 443, 386, toolkit::kBlack);
}

void ShowListTitle(PhoneContext& ctx) {
  const ListState& list = ctx.list;
  // Wipes the old name and count before the new text goes over them. The area stops at x 231, one
  // pixel short of the "<" button, and stays between the rules at 115 and 135.
  ctx.rt.Graphics().Line(28, 116, 231, 134, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  int16_t colour = toolkit::kLightCyan;
  if (list.listFileName == kQueryFile) colour = 10;
  if (list.listFileName == kClipboardFile) colour = 12;
  Print(ctx, list.listFileName, 35, 123, toolkit::kStyleShadowed, colour, 9);
  // The count has a fixed column: a name of 12 characters such as CLPBOARD.DAT, at 9 pixels each
  // from x 35, ends at 143, just before it.
  Print(ctx, " " + std::to_string(list.totalRecords), 145, 123, toolkit::kStyleShadowed, toolkit::kWhite, 9);
}

void DrawNavigationButton(PhoneContext& ctx, int index, bool pressed) {
  const auto x = static_cast<int16_t>(284 + 26 * index);
  // at() throws for an index outside 0 to 5, before anything is drawn. Index 3, for example, gives
  // x 362 and the page-down picture.
  const int16_t glyph = kNavigationGlyphs.at(static_cast<size_t>(index));
  if (pressed) {
    // A pressed button swaps the light and dark edge and darkens the glyph; the face stays the
    // same.
    DrawPhoneGlyphButton(ctx, x, 74, toolkit::kDarkGrey, toolkit::kLightCyan, toolkit::kCyan,
                         toolkit::kDarkGrey, toolkit::kNoColour, glyph);
  } else {
    DrawPhoneGlyphButton(ctx, x, 74, toolkit::kLightCyan, toolkit::kDarkGrey, toolkit::kCyan,
                         toolkit::kLightCyan, toolkit::kNoColour, glyph);
  }
}

void DrawScrollButton(PhoneContext& ctx, int index, bool pressed) {
  const int16_t x1 = index == 0 ? 232 : 253;
  const auto x2 = static_cast<int16_t>(x1 + 20);
  // Swapping the two edge colours makes the button look sunk. The bevel-only mode leaves the sign
  // that DrawDetailsFrame printed inside it; any index but 0 means the right-hand button.
  toolkit::DrawBox3D(ctx, x1, 116, x2, 135, pressed ? toolkit::kDarkGrey : toolkit::kLightMagenta,
                     pressed ? toolkit::kLightMagenta : toolkit::kDarkGrey, toolkit::kMagenta,
                     toolkit::kMagenta, toolkit::kBevelOnly);
}

}  // namespace txpc::phone
