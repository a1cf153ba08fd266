/*
 * Paints the utility's fixed screen in layers, each call drawing straight over what is there. The
 * main window comes first, since its background and pattern cover the whole area; tool icons,
 * banner, information lines and list messages then go on top at fixed pixel positions. Nothing is
 * remembered between calls: values come in as arguments, colours and the font from ctx.settings or
 * constants. A changed value is shown by calling the same function again, and the number, label
 * and sort lines clear or overwrite their old text themselves.
 */
#include "util/window.h"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/runtime.h"
#include "runtime/text.h"
#include "toolkit/bios_text.h"
#include "toolkit/colours.h"
#include "toolkit/gprint.h"
#include "toolkit/icon_button.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"

namespace txpc::util {
namespace {

constexpr char kShade[] = "\xB1";  // character 177, the pattern's medium shade
constexpr char kArrow[] = "\x1A";  // character 26, the toggle's arrow

// The built-in tools' icons by row and column of the grid.
constexpr std::array<std::array<std::string_view, 5>, 3> kBuiltInIcons{{
    {"TALVEX23.ICN", "TALVEX28.ICN", "TALVEX29.ICN", "TALVEX14.ICN", "TALVEX38.ICN"},
    {"TALVEX24.ICN", "TALVEX30.ICN", "TALVEX31.ICN", "TALVEX32.ICN", "TALVEX39.ICN"},
    {"TALVEX33.ICN", "TALVEX34.ICN", "TALVEX35.ICN", "TALVEX22.ICN", "TALVEX40.ICN"},
}};
constexpr int16_t kToolLeftX = 413;
constexpr int16_t kToolPitch = 41;
constexpr std::array<int16_t, 3> kToolRowY{127, 168, 209};

// The information panel's text lines start here, black on the panel's grey.
constexpr int16_t kInfoX = 411;

// One number line. Every caption is 12 characters long, so the values start in the same column;
// width is the least room a value is right-aligned in.
struct InfoRow {
  int16_t y;
  std::string_view caption;
  std::size_t width;
};
// By InfoLine.
constexpr std::array<InfoRow, 6> kInfoRows{{
    {289, "Directories:", 4},
    {305, "Total Files:", 4},
    {322, " Total Size:", 12},
    {338, "       Free:", 12},
    {353, "     Tagged:", 4},
    {368, "Tagged Size:", 12},
}};
// A 32-bit value with its sign: the widest a number can run on to.
constexpr std::size_t kWidestNumber = 11;

constexpr int16_t kDiskLabelY = 257;
constexpr int16_t kSortY = 273;
constexpr std::size_t kDiskLabelChars = 11;
// Every name is padded to 10 characters, so a new one overwrites the whole of the one before it.
constexpr std::array<std::string_view, 5> kSortNames{"Not Sorted", "Filename  ", "Extension ", "File Size ",
                                                     "File Date "};

constexpr std::size_t kBannerFieldBase = 75;
constexpr std::size_t kBannerShownChars = 57;

std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

int16_t TextColour(const UtilContext& ctx) {
  int16_t colour = 0;
  toolkit::GetTextColour(ctx.settings, ctx.settings.backgroundColour, colour);
  return colour;
}

void PrintInfo(UtilContext& ctx, std::string_view text, int16_t y) {
  toolkit::PrintGraphText(ctx, text, kInfoX, y, toolkit::kBlack, toolkit::kLightGrey);
}

// STR$ of the value right-aligned in width, then blanks over the cells a
// wider value would take.
std::string InfoNumberText(int32_t value, std::size_t width) {
  // A value that is not negative comes with a leading blank for its sign. In a field of 4, 5
  // becomes three blanks and a 5, 12345 loses its blank and takes five cells, and -1234 keeps its
  // sign and takes five too.
  std::string digits = runtime::Str(int64_t{value});
  if (digits.size() > width && digits.front() == ' ') digits.erase(0, 1);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  // -2147483648 has 11 characters, so each write covers at least 11 cells, or 12 in the wide
  // fields, and wipes the tail of a longer number shown before.
  digits.resize(std::max(digits.size(), std::max(width, kWidestNumber)), ' ');
  return digits;
}

}  // namespace

void DrawMainWindow(UtilContext& ctx, std::string_view homePath, std::string_view title,
                    int16_t backgroundColour, int16_t toolsPage) {
  runtime::Runtime& rt = ctx.rt;
  runtime::Graphics& gfx = rt.Graphics();
  gfx.Line(0, 0, 639, 479, toolkit::kLightGrey, runtime::LineShape::kBox);
  gfx.Line(1, 1, 638, 478, backgroundColour, runtime::LineShape::kFilledBox);
  toolkit::DrawBox3D(ctx, 10, 18, 629, 454, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, toolkit::kNoColour);

  // The title bar: dark grey striped every second line in the background colour.
  gfx.Line(15, 23, 624, 64, toolkit::kBlack, runtime::LineShape::kBox);
  gfx.Line(58, 25, 581, 62, toolkit::kDarkGrey, runtime::LineShape::kFilledBox);
  for (int y = 26; y <= 62; y += 2) gfx.Line(58, y, 581, y, backgroundColour);

  // At 8 pixels a character, 76 shades run from 16 to 623, inside the lines at 15 and 624; the 22
  // rows of 16 pixels end at 416, just above the line at 417.
  const std::string shades = Repeated(kShade, 76);
  for (int16_t y = 65; y <= 401; y += 16)
    toolkit::PrintGraphText(ctx, shades, 16, y, backgroundColour, toolkit::kLightGrey);

  // TextColour goes by the background in ctx.settings, not by the backgroundColour passed in, so
  // the title suits the window only when the two agree.
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, title, 145, 36, toolkit::kStyleShadowedTall,
                  TextColour(ctx), 16, 0, 0);
  gfx.Line(15, 417, 624, 417, toolkit::kBlack);

  const std::string home(homePath);
  toolkit::DrawIconButton(ctx, home + "TALVEX01.ICN", 21, 29, toolkit::kIconDraw);
  toolkit::DrawIconButton(ctx, home + "TALVEX08.ICN", 589, 29, toolkit::kIconDraw);
  toolkit::DrawBox3D(ctx, 402, 116, 617, 249, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, toolkit::kNoColour);
  ShowToolsToggle(ctx, toolsPage);
}

void DrawToolIcons(UtilContext& ctx, std::string_view homePath, int16_t toolsPage,
                   const ToolTexts& toolIcon) {
  for (std::size_t row = 0; row < kToolRowY.size(); ++row) {
    for (std::size_t column = 0; column < kBuiltInIcons[row].size(); ++column) {
      // toolIcon counts its entries from 1: row 2, column 4 is entry 15. Any page but 0 takes the
      // icons from there.
      const std::string file = toolsPage == 0
                                   ? std::string(homePath) + std::string(kBuiltInIcons[row][column])
                                   : toolIcon[5 * row + column + 1];
      const auto x = static_cast<int16_t>(kToolLeftX + kToolPitch * static_cast<int16_t>(column));
      toolkit::DrawIconButton(ctx, file, x, kToolRowY[row], toolkit::kIconDraw);
    }
  }
}

void ShowToolsToggle(UtilContext& ctx, int16_t toolsPage) {
  const int16_t colour = toolsPage != 0 ? toolkit::kLightRed : toolkit::kLightCyan;
  // In the 16-colour palette a bright colour less 8 is its dark twin: light red 12 gives red 4,
  // light cyan 11 gives cyan 3.
  const auto face = static_cast<int16_t>(colour - 8);
  toolkit::DrawBox3D(ctx, 592, 75, 617, 106, colour, toolkit::kDarkGrey, face, face, toolkit::kNoColour);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, kArrow, 601, 82, toolkit::kStyleShadowedTall, colour,
                  16, 0, 0);
}

void DrawSpecBanner(UtilContext& ctx, std::string_view label, std::string_view spec) {
  const int16_t colour = TextColour(ctx);
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, 30, 75, 592, 106, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, toolkit::kNoColour);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, label, 38, 88, toolkit::kStyleShadowed,
                  toolkit::kWhite, 8, 0, 0);
  // The spec goes left-aligned into a field that a longer label makes shorter.
  const std::size_t fieldChars = kBannerFieldBase - std::min(label.size(), kBannerFieldBase);
  // A label of 12 characters leaves 63, of which 57 are shown; only a label above 18 shortens the
  // black field on screen, and from 75 on nothing is left of it. The padding blanks wipe a longer
  // spec shown before.
  std::string field(spec.substr(0, fieldChars));
  field.resize(fieldChars, ' ');
  toolkit::PrintGraphText(ctx, std::string_view(field).substr(0, kBannerShownChars), 128, 83, colour,
                          toolkit::kBlack);
  toolkit::MouseShow(ctx);
}

void ShowListMessage(UtilContext& ctx, std::string_view text) {
  toolkit::DrawBox3D(ctx, 60, 117, 390, 161, toolkit::kLightRed, toolkit::kDarkGrey, 4, 4, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, 75, 131, toolkit::kStyleShadowedTall,
                  toolkit::kYellow, 11, 0, 0);
  toolkit::WaitTicks(ctx, 40);
}

void ShowTooManyFiles(UtilContext& ctx, int16_t shown) {
  // Wider than the other messages: the count makes it up to 35 characters.
  toolkit::DrawBox3D(ctx, 26, 117, 394, 161, toolkit::kLightRed, toolkit::kDarkGrey, 4, 4, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer,
                  "Too many files: showing the first " + std::to_string(shown), 38, 131,
                  toolkit::kStyleShadowedTall, toolkit::kYellow, 10, 0, 0);
  toolkit::WaitTicks(ctx, 40);
}

void ShowNoFilesTagged(UtilContext& ctx) { ShowListMessage(ctx, "No Files Have Been Tagged !!"); }

void ClearListArea(UtilContext& ctx) {
  // At 8 pixels each, 47 characters from 22 end at 397, so the panels that start at 402 stay
  // untouched.
  const std::string shades = Repeated(kShade, 47);
  for (int16_t y = 105; y <= 393; y += 16) {
    toolkit::PrintGraphText(ctx, shades, 22, y, ctx.settings.backgroundColour, toolkit::kLightGrey);
  }
}

void DrawInfoPanelFrame(UtilContext& ctx) {
  toolkit::DrawBox3D(ctx, 402, 249, 617, 410, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, toolkit::kNoColour);
  ctx.rt.Graphics().Line(407, 385, 612, 385, toolkit::kBlack);
}

void ShowInfoNumber(UtilContext& ctx, InfoLine line, int32_t value) {
  // The enum's value is the index, so InfoLine and kInfoRows must keep the same order and length.
  const InfoRow& row = kInfoRows[static_cast<std::size_t>(line)];
  PrintInfo(ctx, std::string(row.caption) + InfoNumberText(value, row.width), row.y);
}

void ShowDiskLabel(UtilContext& ctx, std::string_view label) {
  // The label is not padded, so its area is cleared first. The 13-character caption and 11
  // characters of label fill 24 cells, 411 to 602, where the cleared box ends too.
  ctx.rt.Graphics().Line(495, 257, 602, 272, toolkit::kLightGrey, runtime::LineShape::kFilledBox);
  PrintInfo(ctx, " Disk Label: " + std::string(label.substr(0, kDiskLabelChars)), kDiskLabelY);
}

void ShowSortMode(UtilContext& ctx, int16_t sortMode) {
  const bool known = sortMode >= 0 && sortMode < static_cast<int16_t>(kSortNames.size());
  const std::string_view name = kSortNames[known ? static_cast<std::size_t>(sortMode) : 0];
  PrintInfo(ctx, "       Sort: " + std::string(name), kSortY);
}

}  // namespace txpc::util
