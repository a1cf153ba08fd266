/*
 * Draws the panel over the graphics screen and drives one call from modem reset to hang-up through
 * the selected serial channel. The number and the settings arrive as text, are filtered or checked
 * here, and leave through CommWrite. DialNumber saves the screen area first, then opens, resets,
 * dials and waits; a finished call and a failed open both put that area back. Serial errors travel
 * in the shared commError, which is looked at once, right after the open. Drawing needs the
 * graphics mode that DialerMain sets before it calls DialNumber.
 */
#include "dialler/dialler.h"

#include <memory>

#include "machine/machine.h"
#include "phone/shared/telros_config.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/dos_block.h"
#include "toolkit/files.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"

namespace txpc::dialler {
namespace {

// Both corners count, so the area is 471 by 80 pixels (540 - 70 + 1 by 293 - 214 + 1). Whatever
// the panel draws has to stay inside it, because this area alone is put back.
constexpr int16_t kSaveX1 = 70, kSaveY1 = 214, kSaveX2 = 540, kSaveY2 = 293;
constexpr int16_t kButtonX1 = 75, kButtonY1 = 255, kButtonX2 = 535, kButtonY2 = 288;
constexpr uint16_t kRomFontSegment = 0xF000;
constexpr uint16_t kRomFontOffset = 0xFA6E;
constexpr int16_t kBold = 2;
constexpr int kResetTries = 2;
// About 4 seconds at the PC's 18.2 ticks a second.
constexpr uint32_t kResetWaitTicks = 72;
constexpr int16_t kReplyTimeout = 5;  // 80 ticks
constexpr int16_t kFailureTicks = 40;
constexpr int16_t kHangUpTicks = 20;
constexpr std::string_view kDialDigits = "0123456789*#,W@!PT -()";
// "Dialing: " and the number in steps of 9 from x 80 stay inside the face up to x 534.
constexpr size_t kDialingLineChars = 50;
constexpr uint32_t kMaxSpeed = 115'200;

// A text drawn twice: a copy one pixel right and below, then the text.
struct PanelText {
  std::string_view text;
  int16_t copyColour;
  int16_t x, y, colour, step, weight;
};
constexpr PanelText kInitializing{"Initializing Modem !!", 0, 180, 230, 15, 12, kBold};
constexpr PanelText kPressSpace{"Press <SPACE-BAR> to Cancel or Quit.", 11, 125, 264, 0, 10, 1};
constexpr PanelText kUnableToOpen{"Unable to open Comm port.", 0, 145, 264, 14, 13, 1};
constexpr PanelText kDialing{"Dialing: ", 0, 80, 230, 15, 9, 1};

// PrintRomText16 moves x and y past the text, so both are set again before the second pass. The
// offset copy has to go first, or it would cover the text.
void DrawPanelText(DiallerContext& ctx, const PanelText& item, std::string_view text) {
  int16_t x = static_cast<int16_t>(item.x + 1), y = static_cast<int16_t>(item.y + 1);
  PrintRomText16(ctx, text, x, y, item.step, 0, item.copyColour, item.weight);
  x = item.x;
  y = item.y;
  PrintRomText16(ctx, text, x, y, item.step, 0, item.colour, item.weight);
}

void DrawPanelText(DiallerContext& ctx, const PanelText& item) { DrawPanelText(ctx, item, item.text); }

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number: LASTDIAL.DAT's first line when the file is there, else the command line.
std::string NumberToDial(DiallerContext& ctx) {
  if (!toolkit::FileExists(ctx, "LASTDIAL.DAT")) return ctx.rt.CommandTail();
  std::string line;
  if (!toolkit::ReadDataFile(ctx, "LASTDIAL.DAT", [&](runtime::Files& files, int number) {
        // A file without a line leaves the string empty, and if the read succeeds that empty
        // string is the number; the command line is not tried.
        if (!files.Eof(number)) line = files.LineInput(number);
      })) {
    return ctx.rt.CommandTail();  // a bad file counts as a missing one
  }
  return line;
}

// Discards what is waiting.
void DiscardWaiting(SerialLibrary& comm) {
  // The count is asked first because CommRead on an empty buffer sets kCommNothingToRead.
  const uint16_t waiting = CommCount(comm);
  if (waiting != 0) CommRead(comm, static_cast<int16_t>(waiting));
}

// At most two tries, each waiting 72 ticks for a line holding "OK".
void ResetModem(DiallerContext& ctx, const std::string& reset) {
  machine::Machine& pc = ctx.machine;
  for (int attempt = 0; attempt < kResetTries; ++attempt) {
    CommWrite(ctx.comm, reset);
    const uint32_t noted = ReadTicks(pc);
    // The time is tested between lines, so a read begun at tick 71 can still use its own 80 ticks
    // and stretch the try.
    while (TicksSince(pc, noted) < kResetWaitTicks) {
      if (CommCount(ctx.comm) == 0) continue;
      std::string line;
      // A reply of CR LF "OK" CR LF takes two rounds: an empty line, then "OK". Other lines, such
      // as an echo, are passed over the same way. If both tries end without "OK" nothing is
      // reported and the caller goes on to dial.
      CommReadLine(ctx.comm, line, kReplyTimeout);
      if (line.find("OK") != std::string::npos) return;
    }
  }
}

// The space bar, or the left button alone down inside the button.
void WaitForHangUp(DiallerContext& ctx) {
  machine::Machine& pc = ctx.machine;
  for (;;) {
    if (runtime::InKey(pc) == " ") return;
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    // The bounds are strict: x 76 to 534 and y 256 to 287 count as inside. Comparing with 1
    // refuses the left button while another is held.
    if (mouse.buttons == 1 && mouse.x > kButtonX1 && mouse.x < kButtonX2 && mouse.y > kButtonY1 &&
        mouse.y < kButtonY2) {
      return;
    }
  }
}

// The port cannot be opened: the message for 40 ticks, the screen put back, the end.
[[noreturn]] void FailToOpen(DiallerContext& ctx, machine::FarPtr saved) {
  toolkit::MouseHide(ctx);
  toolkit::DrawBox3D(ctx, kButtonX1, kButtonY1, kButtonX2, kButtonY2, 12, 8, 4, 4, 0);
  DrawPanelText(ctx, kUnableToOpen);
  toolkit::MouseShow(ctx);
  // CommDelay needs the tick count alone, so it works although no channel is open.
  CommDelay(ctx.comm, kFailureTicks);
  ctx.rt.Files().CloseAll();
  ctx.rt.Graphics().Put(kSaveX1, kSaveY1, saved);
  ctx.rt.End(0);
}

}  // namespace

std::string DialDigits(std::string_view number) {
  std::string kept;
  for (const char c : number) {
    // Case matters: "12a-3w4" becomes "12-34", because the small w is not in the list.
    if (kDialDigits.find(c) != std::string_view::npos) kept += c;
  }
  return kept;
}

std::optional<std::string> BuildOpenString(std::string_view port, std::string_view speed) {
  // Digits only, and at most 6 of them, keep the value at or below 999999, so the conversion below
  // cannot throw.
  if (port.size() != 1 || port[0] < '1' || port[0] > '4' || !AllDigits(speed) || speed.size() > 6) {
    return std::nullopt;
  }
  const auto bitsPerSecond = static_cast<uint32_t>(std::stoul(std::string(speed)));
  if (bitsPerSecond == 0 || bitsPerSecond > kMaxSpeed) return std::nullopt;
  // Port "2" and speed "9600" give "COM2:9600,N,8,1,128,NON": no parity, 8 data bits, 1 stop bit.
  // NON comes last, and HandshakeOf turns it into no handshake.
  return "COM" + std::string(port) + ":" + std::string(speed) + ",N,8,1,128,NON";
}

ModemSettings ReadModemSettings(DiallerContext& ctx) {
  const phone::TelrosConfig config = phone::ReadTelrosConfig(ctx);
  return ModemSettings{config[phone::kCommPort], config[phone::kBaudRate], config[phone::kDialPrefix],
                       config[phone::kDialSuffix], config[phone::kModemReset]};
}

void PrintRomText16(DiallerContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour, int16_t weight) {
  machine::Machine& pc = ctx.machine;
  runtime::Graphics& gfx = ctx.rt.Graphics();
  for (const char c : text) {
    // The mask keeps the index within 128 glyphs of 8 bytes each; 'A' (65) starts 520 bytes into
    // the table.
    const auto code = static_cast<uint8_t>(c) & 0x7F;
    for (int r = 0; r < 8; ++r) {
      const uint8_t row = pc.Peek8(kRomFontSegment, static_cast<uint16_t>(kRomFontOffset + code * 8 + r));
      if (row == 0) continue;
      // Walked left to right, the style's bit 15 is the glyph's leftmost pixel.
      const auto style = static_cast<uint16_t>(row << 8);
      // The third line of one row is the first line of the next, so the eight rows cover y to y +
      // 16 without gaps.
      for (int line = y + 2 * r; line <= y + 2 * r + 2; ++line) {
        gfx.Line(x, line, x + 7, line, colour, runtime::LineShape::kLine, style);
        if (weight == kBold) gfx.Line(x + 1, line, x + 8, line, colour, runtime::LineShape::kLine, style);
      }
    }
    // This also happens after the last character, so the caller gets back the position where a
    // next one would go.
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
  }
}

void DialNumber(DiallerContext& ctx, std::string& number) {
  number = toolkit::StripBlanks(number);
  const toolkit::DosBlock saveBlock(
      ctx.machine, runtime::Graphics::CaptureBytes(kSaveX2 - kSaveX1 + 1, kSaveY2 - kSaveY1 + 1));
  if (!saveBlock.At()) return;  // no memory to keep the screen under the panel: nothing is drawn
  const machine::FarPtr saved = *saveBlock.At();
  // The capture has to precede the first box, or the panel itself would be put back at the end.
  ctx.rt.Graphics().Capture(kSaveX1, kSaveY1, kSaveX2, kSaveY2, saved);
  toolkit::DrawBox3D(ctx, kSaveX1, kSaveY1, kSaveX2, kSaveY2, 15, 8, 7, 0, 0);
  toolkit::DrawBox3D(ctx, kButtonX1, kButtonY1, kButtonX2, kButtonY2, 11, 8, 3, 3, 0);
  DrawPanelText(ctx, kInitializing);
  DrawPanelText(ctx, kPressSpace);
  ModemSettings settings = ReadModemSettings(ctx);
  // The modem acts on a command at its carriage return. The same string is sent again for the
  // hang-up.
  settings.reset += '\r';
  const std::optional<std::string> openString = BuildOpenString(settings.port, settings.speed);
  // CommOpen refuses a channel that is already open. On a closed channel this call just clears
  // commError.
  CommClose(ctx.comm);
  toolkit::MouseShow(ctx);
  if (openString) {
    CommOpen(ctx.comm, *openString);
  } else {
    // Unusable settings take the same way out as a port that fails to open.
    ctx.comm.commError = kCommBadArgument;
  }
  if (ctx.comm.commError != kCommOk) FailToOpen(ctx, saved);
  DiscardWaiting(ctx.comm);
  ResetModem(ctx, settings.reset);
  toolkit::MouseHide(ctx);
  // Wipes the "Initializing" text; the box ends at y 254, one line above the button.
  ctx.rt.Graphics().Line(76, 220, 534, 254, 7, runtime::LineShape::kFilledBox);
  const std::string shown = std::string(kDialing.text) + number;
  // Just the display is cut: "Dialing: " uses 9 of the 50 characters and leaves 41 for the number.
  // The dial string below is built from the whole number.
  DrawPanelText(ctx, kDialing, std::string_view(shown).substr(0, kDialingLineChars));
  CommWrite(ctx.comm, settings.dialPrefix + DialDigits(number) + settings.dialSuffix + '\r');
  toolkit::MouseShow(ctx);
  WaitForHangUp(ctx);
  toolkit::MouseHide(ctx);
  // The edge colours 11 and 8 have changed places against the first drawing, which makes the
  // button look pressed.
  toolkit::DrawBox3D(ctx, kButtonX1, kButtonY1, kButtonX2, kButtonY2, 8, 11, 0, 0, toolkit::kBevelOnly);
  toolkit::WaitMouseRelease(ctx);
  DiscardWaiting(ctx.comm);
  CommWrite(ctx.comm, settings.reset);
  // CommWrite returns once the last byte is handed to the UART. This wait of about a second lets
  // it go out before CommClose puts the old line settings back.
  CommDelay(ctx.comm, kHangUpTicks);
  CommClose(ctx.comm);
  ctx.rt.Graphics().Put(kSaveX1, kSaveY1, saved);
}

void DialerMain(DiallerContext& ctx) {
  std::string number = NumberToDial(ctx);
  ctx.rt.Screen().SetMode(machine::VideoMode::kGraphics640x480);
  toolkit::MouseReset(ctx);
  toolkit::MouseSetTextCursor(ctx, -2, -2);
  DialNumber(ctx, number);
  ctx.rt.Files().CloseAll();
  ctx.rt.End(0);
}

void RegisterDialler(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, "TX_DIAL", [](toolkit::ProgramContext& program) {
    // The library must be owned by a shared_ptr, because a successful open calls shared_from_this
    // for its end routine.
    const std::shared_ptr<SerialLibrary> comm = SerialLibrary::Create(program.rt);
    DiallerContext ctx{program, *comm};
    DialerMain(ctx);
  });
}

}  // namespace txpc::dialler
