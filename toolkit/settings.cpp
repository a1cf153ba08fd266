#include "toolkit/settings.h"

#include <array>
#include <optional>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr int kSettingsFile = 1;

machine::FarPtr FontPointer(machine::Machine& pc, uint8_t selector) {
  machine::Regs regs;
  regs.ax = 0x1130;  // INT 10h AX=1130h: font information, BH the font, ES:BP its address
  regs.SetBh(selector);
  pc.Int(0x10, regs);
  return machine::FarPtr{regs.es, regs.bp};
}

// The first item of the file's first line as text (up to a comma or the line
// end, blanks around it dropped); nothing when the file is missing or holds none.
std::optional<std::string> FirstItem(ProgramContext& ctx, const std::string& path) {
  if (!FileExists(ctx, path)) return std::nullopt;
  runtime::Files& files = ctx.rt.Files();
  files.Open(path, runtime::FileMode::kInput, kSettingsFile);
  std::string item;
  if (!files.Eof(kSettingsFile)) item = files.InputText(kSettingsFile);
  files.Close(kSettingsFile);
  if (item.empty()) return std::nullopt;
  return item;
}

// A number item: the digits up to a blank; nothing when there are none.
std::optional<int16_t> NumberItem(ProgramContext& ctx, const std::string& path) {
  const std::optional<std::string> item = FirstItem(ctx, path);
  if (!item) return std::nullopt;
  const std::string number = item->substr(0, item->find(' '));
  if (number.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  return runtime::CInt(runtime::Val(number));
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
  if (const auto font = NumberItem(ctx, base + "TALVEX.FOT")) settings.fontNumber = *font;
  if (const auto colour = FirstItem(ctx, base + "TALVEX.MOD")) settings.textColour = *colour;
  if (const auto background = NumberItem(ctx, base + "TALVEX.COL")) {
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
  runtime::Files& files = ctx.rt.Files();
  std::array<std::string, 4> lines;
  files.Open(name, runtime::FileMode::kInput, kSettingsFile);
  for (std::string& line : lines) {
    if (files.Eof(kSettingsFile)) break;
    line = files.LineInput(kSettingsFile);
  }
  files.Close(kSettingsFile);

  const std::string fresh = std::string(path) + "LASTREAD.$$$";
  try {
    files.Open(fresh, runtime::FileMode::kOutput, kSettingsFile);
    files.PrintLine(kSettingsFile, "Talvex SHELL");
    files.PrintLine(kSettingsFile, "TX000000.TXN");
    files.PrintLine(kSettingsFile, lines[2]);
    files.PrintLine(kSettingsFile, lines[3]);
    for (int i = 0; i < 2; ++i) {
      files.PrintNumber(kSettingsFile, 0);
      files.EndLine(kSettingsFile);
    }
    files.Close(kSettingsFile);
  } catch (const runtime::RuntimeError&) {
    // The old file stays whole; the half-written one goes before the error is shown.
    try {
      files.Close(kSettingsFile);
    } catch (const runtime::RuntimeError&) {
    }
    DeleteFile(ctx, fresh);
    throw;
  }
  // DOS renames never overwrite: the old file goes first.
  files.Kill(name);
  files.Name(fresh, name);
}

}  // namespace txpc::toolkit
