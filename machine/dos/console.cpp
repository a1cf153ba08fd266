#include "machine/dos/console.h"

#include <string>
#include <utility>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/file_system.h"
#include "machine/dos/program_exit.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr int kTabStop = 8;
constexpr uint32_t kActivePage = 0x462;  // 0040:0062
constexpr uint8_t kTextColour = 0x07;
// 09h stops after a segment's worth of text without a '$'.
constexpr int kMaxStringChars = 0x10000;

bool IsControl(uint8_t c) { return c < 0x20; }

}  // namespace

ConsoleServices::ConsoleServices(Dos& dos) : dos_(dos), machine_(dos.Host()) {
  dos.Register(0x01, [this](Regs& regs) { ReadEcho(regs); });
  dos.Register(0x02, [this](Regs& regs) { Write(regs); });
  dos.Register(0x03, [this](Regs& regs) { AuxRead(regs); });
  dos.Register(0x04, [this](Regs& regs) { AuxWrite(regs); });
  dos.Register(0x05, [this](Regs& regs) { PrinterWrite(regs); });
  dos.Register(0x06, [this](Regs& regs) { DirectIo(regs); });
  dos.Register(0x07, [this](Regs& regs) { ReadRaw(regs); });
  dos.Register(0x08, [this](Regs& regs) { ReadNoEcho(regs); });
  dos.Register(0x09, [this](Regs& regs) { WriteString(regs); });
  dos.Register(0x0A, [this](Regs& regs) { ReadLine(regs); });
  dos.Register(0x0B, [this](Regs& regs) { InputStatus(regs); });
  dos.Register(0x0C, [this](Regs& regs) { FlushThen(regs); });
}

// INT 21h AH=01h: read a character with echo into AL, Ctrl-C checked.
void ConsoleServices::ReadEcho(Regs& regs) {
  const uint8_t c = ReadCheckingBreak();
  if (c != 0) Output(c);
  regs.SetAl(c);
}

// INT 21h AH=02h: write the character in DL.
void ConsoleServices::Write(Regs& regs) {
  Output(regs.Dl());
  regs.SetAl(regs.Dl());
}

// INT 21h AH=03h: read a character from AUX (COM1) into AL.
void ConsoleServices::AuxRead(Regs& regs) {
  Regs serial;
  serial.SetAh(0x02);
  machine_.Int(0x14, serial);
  regs.SetAl(serial.Al());
}

// INT 21h AH=04h: write DL to AUX (COM1).
void ConsoleServices::AuxWrite(Regs& regs) {
  Regs serial;
  serial.SetAh(0x01);
  serial.SetAl(regs.Dl());
  machine_.Int(0x14, serial);
}

// INT 21h AH=05h: write DL to PRN (LPT1).
void ConsoleServices::PrinterWrite(Regs& regs) {
  Regs printer;
  printer.SetAh(0x00);
  printer.SetAl(regs.Dl());
  machine_.Int(0x17, printer);
}

// INT 21h AH=06h: direct console I/O. DL=FFh: a waiting character in AL with ZF
// clear, or ZF set when none; any other DL is written. No Ctrl-C check.
void ConsoleServices::DirectIo(Regs& regs) {
  if (regs.Dl() != 0xFF) {
    Output(regs.Dl());
    regs.SetAl(regs.Dl());
    return;
  }
  const bool waiting = KeyWaiting();
  regs.SetZero(!waiting);
  regs.SetAl(waiting ? NextByte() : 0);
}

// INT 21h AH=07h: read a character into AL, no echo, no Ctrl-C check.
void ConsoleServices::ReadRaw(Regs& regs) { regs.SetAl(NextByte()); }

// INT 21h AH=08h: read a character into AL, no echo, Ctrl-C checked.
void ConsoleServices::ReadNoEcho(Regs& regs) { regs.SetAl(ReadCheckingBreak()); }

// INT 21h AH=09h: write the '$'-terminated string at DS:DX.
void ConsoleServices::WriteString(Regs& regs) {
  Memory& memory = machine_.Memory();
  for (int i = 0; i < kMaxStringChars; ++i) {
    const uint8_t c = memory.Read8(Linear(regs.ds, static_cast<uint16_t>(regs.dx + i)));
    if (c == '$') break;
    Output(c);
  }
  regs.SetAl('$');
}

// INT 21h AH=0Ah: buffered line input at DS:DX (byte 0 the room including the
// CR, byte 1 the count read, the text from byte 2). Backspace erases, Escape
// starts the line again, a full line beeps; Enter stores the CR.
void ConsoleServices::ReadLine(Regs& regs) {
  Memory& memory = machine_.Memory();
  const auto at = [&](int i) { return Linear(regs.ds, static_cast<uint16_t>(regs.dx + i)); };
  const int room = memory.Read8(at(0));
  if (room == 0) return;
  const std::string line = dos_.Files().InputRedirected() ? RedirectedLine(room) : EditedLine(room);
  memory.Write8(at(1), static_cast<uint8_t>(line.size()));
  for (size_t i = 0; i < line.size(); ++i)
    memory.Write8(at(2 + static_cast<int>(i)), static_cast<uint8_t>(line[i]));
  memory.Write8(at(2 + static_cast<int>(line.size())), kReturn);
}

std::string ConsoleServices::EditedLine(int room) {
  std::string line;
  std::vector<int> widths;  // columns each character's echo took
  while (true) {
    const uint8_t c = NextByte();
    if (c == 0) {
      NextByte();  // an extended key: the editing keys of the template are not kept
    } else if (c == kReturn) {
      Teletype(kReturn);
      return line;
    } else if (c == kCtrlC) {
      OnCtrlC();
      line.clear();
      widths.clear();
    } else if (c == kBackspace) {
      if (line.empty()) continue;
      EraseBack(widths.back());
      line.pop_back();
      widths.pop_back();
    } else if (c == kEscape) {
      Output('\\');
      Output(kReturn);
      Output(kLineFeed);
      line.clear();
      widths.clear();
    } else if (static_cast<int>(line.size()) + 1 >= room) {
      Teletype(kBell);
    } else {
      const int before = column_;
      if (IsControl(c) && c != kTab) {
        Output('^');
        Output(static_cast<uint8_t>(c + '@'));
      } else {
        Output(c);
      }
      line.push_back(static_cast<char>(c));
      widths.push_back(column_ - before);
    }
  }
}

// A line of redirected input up to its CR (the LF after a CR is passed over,
// the end of the input ends the line too); what does not fit is dropped.
std::string ConsoleServices::RedirectedLine(int room) {
  std::string line;
  while (const auto c = dos_.Files().ReadRedirectedInput()) {
    if (*c == kReturn) break;
    if (*c == kLineFeed || static_cast<int>(line.size()) + 1 >= room) continue;
    Output(*c);
    line.push_back(static_cast<char>(*c));
  }
  Teletype(kReturn);
  return line;
}

// INT 21h AH=0Bh: AL FFh when a character waits, else 00h; a waiting Ctrl-C is
// taken and handled.
void ConsoleServices::InputStatus(Regs& regs) {
  if (dos_.Files().InputRedirected()) {
    regs.SetAl(dos_.Files().RedirectedInputWaiting() ? 0xFF : 0x00);
    return;
  }
  bool waiting = KeyWaiting();
  if (waiting && !pendingScan_) {
    Regs peek;
    peek.SetAh(0x01);
    machine_.Int(0x16, peek);
    if (peek.Al() == kCtrlC || peek.ax == 0) {
      NextByte();
      OnCtrlC();
      waiting = KeyWaiting();
    }
  }
  regs.SetAl(waiting ? 0xFF : 0x00);
}

// INT 21h AH=0Ch: empty the type-ahead, then run input function AL (01h, 06h,
// 07h, 08h or 0Ah); any other AL only empties it.
void ConsoleServices::FlushThen(Regs& regs) {
  pendingScan_.reset();
  if (!dos_.Files().InputRedirected()) {
    while (KeyWaiting()) NextByte();
  }
  switch (regs.Al()) {
    case 0x01:
      return ReadEcho(regs);
    case 0x06:
      return DirectIo(regs);
    case 0x07:
      return ReadRaw(regs);
    case 0x08:
      return ReadNoEcho(regs);
    case 0x0A:
      return ReadLine(regs);
    default:
      return;
  }
}

// Redirected input is taken as it is: a 03h in a file is no Ctrl-C.
uint8_t ConsoleServices::ReadCheckingBreak() {
  if (dos_.Files().InputRedirected()) return NextByte();
  while (true) {
    const uint8_t c = NextByte();
    if (c != kCtrlC) return c;
    OnCtrlC();
  }
}

// The next byte of standard input. From the keyboard: a key's ASCII code, or
// 00h and then its scan code for an extended key; Ctrl-Break (0000h from the
// BIOS) reads as Ctrl-C. Redirected input past its end reads as Ctrl-Z, the
// end-of-file mark, rather than waiting for ever.
uint8_t ConsoleServices::NextByte() {
  if (pendingScan_) return *std::exchange(pendingScan_, std::nullopt);
  if (dos_.Files().InputRedirected()) return dos_.Files().ReadRedirectedInput().value_or(kCtrlZ);
  Regs key;
  key.SetAh(0x00);
  machine_.Int(0x16, key);
  if (key.ax == 0) return kCtrlC;
  if (key.Al() == 0 || key.Al() == 0xE0) {
    pendingScan_ = key.Ah();
    return 0;
  }
  return key.Al();
}

bool ConsoleServices::KeyWaiting() {
  if (pendingScan_) return true;
  if (dos_.Files().InputRedirected()) return dos_.Files().RedirectedInputWaiting();
  Regs status;
  status.SetAh(0x01);
  status.SetZero(true);
  machine_.Int(0x16, status);
  return !status.Zero();
}

// Echoes "^C" and a new line and calls INT 23h. DOS's own handler ends the
// program; a program's handler that returns with carry set asks the same,
// otherwise the function goes on.
void ConsoleServices::OnCtrlC() {
  Output('^');
  Output('C');
  Output(kReturn);
  Output(kLineFeed);
  Regs handler;
  handler.SetCarry(false);
  machine_.Int(0x23, handler);
  if (handler.Carry()) throw ProgramExit(0, ExitKind::kCtrlC);
}

// A character to the screen as DOS writes it: a tab as blanks to the next stop.
void ConsoleServices::Output(uint8_t c) {
  if (c != kTab) return Teletype(c);
  if (dos_.Files().WriteRedirectedOutput(c)) return;
  do {
    Teletype(' ');
  } while (column_ % kTabStop != 0);
}

void ConsoleServices::Teletype(uint8_t c) {
  if (dos_.Files().WriteRedirectedOutput(c)) return;
  Regs video;
  video.SetAh(0x0E);
  video.SetAl(c);
  video.SetBh(machine_.Memory().Read8(kActivePage));
  video.SetBl(kTextColour);
  machine_.Int(0x10, video);
  if (c == kReturn) {
    column_ = 0;
  } else if (c == kBackspace) {
    if (column_ > 0) --column_;
  } else if (c != kLineFeed && c != kBell) {
    ++column_;
  }
}

void ConsoleServices::EraseBack(int columns) {
  for (int i = 0; i < columns; ++i) {
    Teletype(kBackspace);
    Teletype(' ');
    Teletype(kBackspace);
  }
}

}  // namespace txpc::machine
