#include "toolkit/settings.h"

#include <array>
#include <cmath>
#include <optional>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

machine::FarPtr FontPointer(machine::Machine& pc, uint8_t selector) {
  machine::Regs regs;
  regs.ax = 0x1130;  // INT 10h AX=1130h: font information, BH the font, ES:BP its address
  regs.SetBh(selector);
  pc.Int(0x10, regs);
  return machine::FarPtr{regs.es, regs.bp};
}

// The first item of the file's first line as text (up to a comma or the line
// end, blanks around it dropped); nothing when the file is missing, holds
// none or holds a line too long for a string.
std::optional<std::string> FirstItem(ProgramContext& ctx, const std::string& path) {
  if (!FileExists(ctx, path)) return std::nullopt;
  std::string item;
  const bool read = ReadDataFile(ctx, path, [&](runtime::Files& files, int number) {
    if (!files.Eof(number)) item = files.InputText(number);
  });
  if (!read || item.empty()) return std::nullopt;
  return item;
}

// The item's value rounded, when it lies in first..last.
std::optional<int16_t> InRange(const std::string& item, int16_t first, int16_t last) {
  const double value = std::round(runtime::Val(item));
  if (!(value >= first && value <= last)) return std::nullopt;
  return static_cast<int16_t>(value);
}

// A number item: the digits up to a blank; nothing when there are none or
// the value lies outside first..last, so that the default holds.
std::optional<int16_t> NumberItem(ProgramContext& ctx, const std::string& path, int16_t first, int16_t last) {
  const std::optional<std::string> item = FirstItem(ctx, path);
  if (!item) return std::nullopt;
  const std::string number = item->substr(0, item->find(' '));
  if (number.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  return InRange(number, first, last);
}

// TALVEX.MOD's text, kept as it is when its value is a colour (text that is
// no number counts as 0, as it does on use).
std::optional<std::string> ColourItem(ProgramContext& ctx, const std::string& path) {
  std::optional<std::string> item = FirstItem(ctx, path);
  if (!item || !InRange(*item, kFirstTextColour, kLastTextColour)) return std::nullopt;
  return item;
}

}  // namespace

UtilShellSettings UtilDefaults() {
  UtilShellSettings settings;
  settings.textColour = "15";
  settings.fontNumber = 2;
  settings.backgroundColour = 8;
  return settings;
}

ShellSettings PhoneDefaults() { return ShellSettings{"3", {}, 3, 8}; }

ShellSettings IconDefaults() { return ShellSettings{"15", {}, 2, 8}; }

void ReadSettingsFiles(ProgramContext& ctx, std::string_view dir, ShellSettings& settings) {
  const std::string base(dir);
  if (const auto font = NumberItem(ctx, base + "TALVEX.FOT", kFirstFont, kLastFont))
    settings.fontNumber = *font;
  if (const auto colour = ColourItem(ctx, base + "TALVEX.MOD")) settings.textColour = *colour;
  if (const auto background = NumberItem(ctx, base + "TALVEX.COL", kFirstBackground, kLastBackground)) {
    settings.backgroundColour = *background;
  }
}

void ReadWordSettings(ProgramContext& ctx, std::string_view programDir, WordShellSettings& settings) {
  ShellSettings read{std::to_string(settings.textColour), {}, settings.fontNumber, settings.backgroundColour};
  ReadSettingsFiles(ctx, programDir, read);
  settings.fontNumber = read.fontNumber;
  settings.backgroundColour = read.backgroundColour;
  settings.textColour = runtime::CInt(runtime::Val(read.textColour));
  if (settings.textColour == 0) settings.textColour = 15;
}

void RequireShellVersion(ProgramContext& ctx, OutsideShellMessage message) {
  if (FileExists(ctx, "TALVEX.VER")) return;
  runtime::Screen& screen = ctx.rt.Screen();
  screen.PrintLine("");
  screen.PrintLine(message == OutsideShellMessage::kMayOnlyBeExecuted
                       ? "This application may only be executed from within Talvex SHELL."
                       : "This application can only be executed through Talvex SHELL.");
  screen.PrintLine("");
  screen.PrintLine("Program Abort !!");
  ctx.rt.End(0);
}

void ReadShellSettings(ProgramContext& ctx, ShellSettings& settings) {
  ReadSettingsFiles(ctx, "", settings);
  RequireShellVersion(ctx, OutsideShellMessage::kMayOnlyBeExecuted);
}

void GetTextColour(const ShellSettings& settings, int16_t /*ignored*/, int16_t& colour) {
  colour = runtime::CInt(runtime::Val(settings.textColour));
}

Toolkit::RomFontPointers GetFontPointers(ProgramContext& ctx) {
  const Toolkit::RomFontPointers fonts{FontPointer(ctx.machine, 2), FontPointer(ctx.machine, 1)};
  ctx.kit.SetRomFonts(fonts);
  return fonts;
}

std::string SystemFontFileName(int16_t fontNumber) { return "TALVEX" + LongToStr(fontNumber) + ".FNT"; }

void LoadSystemFont(ProgramContext& ctx, std::string_view path, int16_t fontNumber,
                    machine::FarPtr& systemFontPointer) {
  machine::Machine& pc = ctx.machine;
  const machine::FarPtr buffer = ctx.kit.FontBuffer();
  for (uint16_t i = 0; i < Toolkit::kFontBufferBytes; ++i) pc.Poke8(buffer.seg, buffer.off + i, 0);
  (void)ctx.rt.Files().LoadImage(std::string(path) + SystemFontFileName(fontNumber), buffer,
                                 Toolkit::kFontBufferBytes);
  (void)GetFontPointers(ctx);
  systemFontPointer = buffer;
}

void LoadFontChecked(ProgramContext& ctx, int16_t fontNumber, machine::FarPtr& systemFontPointer) {
  const std::string name = SystemFontFileName(fontNumber);
  if (!FileExists(ctx, name)) {
    runtime::Screen& screen = ctx.rt.Screen();
    screen.Cls();
    screen.SetMode(machine::VideoMode::kText80x25);
    screen.PrintLine("Missing: " + name + "  file.");
    screen.PrintLine("");
    screen.PrintLine("Program Abort !!");
    ctx.rt.End(0);
  }
  LoadSystemFont(ctx, "", fontNumber, systemFontPointer);
}

void ResetLastRead(ProgramContext& ctx, std::string_view path) {
  const std::string name = std::string(path) + "LASTREAD.DAT";
  if (!FileExists(ctx, name)) return;
  std::array<std::string, 4> lines;
  const bool read = ReadDataFile(ctx, name, [&](runtime::Files& files, int number) {
    for (std::string& line : lines) {
      if (files.Eof(number)) break;
      line = files.LineInput(number);
    }
  });
  // The shell's file, unreadable to us, is left to the shell as it is.
  if (!read) return;
  WriteFileWhole(ctx, name, [&](runtime::Files& files, int number) {
    files.PrintLine(number, "Talvex SHELL");
    files.PrintLine(number, "TX000000.TXN");
    files.PrintLine(number, lines[2]);
    files.PrintLine(number, lines[3]);
    for (int i = 0; i < 2; ++i) {
      files.PrintNumber(number, 0);
      files.EndLine(number);
    }
  });
}

}  // namespace txpc::toolkit
