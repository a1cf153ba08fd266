#include "util/shared/return_to_shell.h"

#include <string>
#include <string_view>

#include "toolkit/files.h"

namespace txpc::util {
namespace {

constexpr std::string_view kShellProgram = "TALVEX.EXE";
constexpr int kColumns = 80;
constexpr int kBoxColumn = 22;
constexpr int kBoxInnerChars = 33;

std::string Repeated(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// A row of the box: a blank, the left edge, 33 of the fill, the right edge, a blank.
std::string BoxRow(char left, char fill, char right) {
  return " " + std::string(1, left) + Repeated(fill, kBoxInnerChars) + std::string(1, right) + " ";
}

void PrintAt(runtime::Screen& screen, int row, int column, std::string_view text) {
  screen.Locate(row, column);
  screen.Print(text);
}

// Rows 1 and 25 of dashes in the text colour, the shaded rows and the double
// box in the background colour, and the wait message in the box.
void DrawExitScreen(runtime::Screen& screen, int textColour, int backgroundColour) {
  const std::string dashes = Repeated('-', kColumns);
  screen.Color(textColour, 0);
  PrintAt(screen, 1, 1, dashes);

  screen.Color(backgroundColour, 0);
  std::string shades;
  while (shades.size() < kColumns) shades += "\xB0\xB1\xB2\xB1";  // light, medium, dark, medium
  for (int row = 2; row <= 24; ++row) PrintAt(screen, row, 1, shades);

  PrintAt(screen, 10, kBoxColumn, BoxRow('\xC9', '\xCD', '\xBB'));
  for (int row = 11; row <= 13; ++row) PrintAt(screen, row, kBoxColumn, BoxRow('\xBA', ' ', '\xBA'));
  PrintAt(screen, 14, kBoxColumn, BoxRow('\xC8', '\xCD', '\xBC'));

  screen.Color(textColour, 0);
  PrintAt(screen, 25, 1, dashes);
  PrintAt(screen, 12, 27, "Working.     Please WAIT !!");
}

}  // namespace

void ReturnToShell(toolkit::ProgramContext& ctx, const toolkit::ShellSettings& settings,
                   MissingShell missing) {
  runtime::Screen& screen = ctx.rt.Screen();
  screen.Cls();
  screen.SetMode(machine::VideoMode::kText80x25);
  screen.ViewPrint();
  if (missing == MissingShell::kEndSilently && !toolkit::FileExists(ctx, kShellProgram)) ctx.rt.End(0);

  int16_t textColour = 0;
  toolkit::GetTextColour(settings, settings.backgroundColour, textColour);
  if (textColour == 0) textColour = 8;
  DrawExitScreen(screen, textColour, settings.backgroundColour);

  if (toolkit::FileExists(ctx, kShellProgram)) ctx.rt.Replace(kShellProgram);
  screen.Cls();
  screen.PrintLine("Can't find TALVEX.EXE file !!");
  ctx.rt.End(0);
}

}  // namespace txpc::util
