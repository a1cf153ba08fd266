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
std::optional<std::string> FirstItem(Toolkit& toolkit, runtime::Runtime& runtime, const std::string& path) {
  if (!FileExists(toolkit, path)) return std::nullopt;
  runtime::Files& files = runtime.Files();
  files.Open(path, runtime::FileMode::kInput, kSettingsFile);
  std::string item;
  if (!files.Eof(kSettingsFile)) item = files.InputText(kSettingsFile);
  files.Close(kSettingsFile);
  if (item.empty()) return std::nullopt;
  return item;
}

// A number item: the digits up to a blank; nothing when there are none.
std::optional<int16_t> NumberItem(Toolkit& toolkit, runtime::Runtime& runtime, const std::string& path) {
  const std::optional<std::string> item = FirstItem(toolkit, runtime, path);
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

void ReadSettingsFiles(Toolkit& toolkit, runtime::Runtime& runtime, std::string_view dir,
                       ShellSettings& settings) {
  const std::string base(dir);
  if (const auto font = NumberItem(toolkit, runtime, base + "TALVEX.FOT")) settings.fontNumber = *font;
  if (const auto colour = FirstItem(toolkit, runtime, base + "TALVEX.MOD")) settings.textColour = *colour;
  if (const auto background = NumberItem(toolkit, runtime, base + "TALVEX.COL")) {
    settings.backgroundColour = *background;
  }
}

void ReadWordSettings(Toolkit& toolkit, runtime::Runtime& runtime, std::string_view programDir,
                      WordShellSettings& settings) {
  ShellSettings read{std::to_string(settings.textColour), {}, settings.fontNumber, settings.backgroundColour};
  ReadSettingsFiles(toolkit, runtime, programDir, read);
  settings.fontNumber = read.fontNumber;
  settings.backgroundColour = read.backgroundColour;
  settings.textColour = runtime::CInt(runtime::Val(read.textColour));
  if (settings.textColour == 0) settings.textColour = 15;
}

void RequireShellVersion(Toolkit& toolkit, runtime::Runtime& runtime, OutsideShellMessage message) {
  if (FileExists(toolkit, "TALVEX.VER")) return;
  runtime::Screen& screen = runtime.Screen();
  screen.PrintLine("");
  screen.PrintLine(message == OutsideShellMessage::kMayOnlyBeExecuted
                       ? "This application may only be executed from within Talvex SHELL."
                       : "This application can only be executed through Talvex SHELL.");
  screen.PrintLine("");
  screen.PrintLine("Program Abort !!");
  runtime.End(0);
}

void ReadShellSettings(Toolkit& toolkit, runtime::Runtime& runtime, ShellSettings& settings) {
  ReadSettingsFiles(toolkit, runtime, "", settings);
  RequireShellVersion(toolkit, runtime, OutsideShellMessage::kMayOnlyBeExecuted);
}

void GetTextColour(const ShellSettings& settings, int16_t /*ignored*/, int16_t& colour) {
  colour = runtime::CInt(runtime::Val(settings.textColour));
}

Toolkit::RomFontPointers GetFontPointers(Toolkit& toolkit) {
  const Toolkit::RomFontPointers fonts{FontPointer(toolkit.Machine(), 2), FontPointer(toolkit.Machine(), 1)};
  toolkit.SetRomFonts(fonts);
  return fonts;
}

std::string SystemFontFileName(int16_t fontNumber) { return "TALVEX" + LongToStr(fontNumber) + ".FNT"; }

void LoadSystemFont(Toolkit& toolkit, runtime::Runtime& runtime, std::string_view path, int16_t fontNumber,
                    machine::FarPtr& systemFontPointer) {
  machine::Machine& pc = toolkit.Machine();
  const machine::FarPtr buffer = toolkit.FontBuffer();
  for (uint16_t i = 0; i < Toolkit::kFontBufferBytes; ++i) pc.Poke8(buffer.seg, buffer.off + i, 0);
  (void)runtime.Files().LoadImage(std::string(path) + SystemFontFileName(fontNumber), buffer,
                                  Toolkit::kFontBufferBytes);
  (void)GetFontPointers(toolkit);
  systemFontPointer = buffer;
}

void LoadFontChecked(Toolkit& toolkit, runtime::Runtime& runtime, int16_t fontNumber,
                     machine::FarPtr& systemFontPointer) {
  const std::string name = SystemFontFileName(fontNumber);
  if (!FileExists(toolkit, name)) {
    runtime::Screen& screen = runtime.Screen();
    screen.Cls();
    screen.SetMode(machine::VideoMode::kText80x25);
    screen.PrintLine("Missing: " + name + "  file.");
    screen.PrintLine("");
    screen.PrintLine("Program Abort !!");
    runtime.End(0);
  }
  LoadSystemFont(toolkit, runtime, "", fontNumber, systemFontPointer);
}

void ResetLastRead(Toolkit& toolkit, runtime::Runtime& runtime, std::string_view path) {
  const std::string name = std::string(path) + "LASTREAD.DAT";
  if (!FileExists(toolkit, name)) return;
  runtime::Files& files = runtime.Files();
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
    DeleteFile(toolkit, fresh);
    throw;
  }
  // DOS renames never overwrite: the old file goes first.
  files.Kill(name);
  files.Name(fresh, name);
}

}  // namespace txpc::toolkit
