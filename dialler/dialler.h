#pragma once
// TX_DIAL, the modem dialler TX_PHON starts as a child: a small panel over
// TX_PHON's graphics screen, the modem reset and the dial through the serial
// library with the AT strings of TELROS.CFG, the wait for the space bar or a
// click on the button, the hang-up, and the screen under the panel put back.

#include <cstdint>
#include <string>
#include <string_view>

#include "dialler/serial_library.h"
#include "machine/dos/programs.h"
#include "toolkit/program.h"

namespace txpc::dialler {

// One running TX_DIAL: the program's context and the serial library's state.
struct DiallerContext : toolkit::ProgramContext {
  SerialLibrary& comm;
};

// The modem settings, the first five values of TELROS.CFG.
struct ModemSettings {
  std::string port{};
  std::string speed{};
  std::string dialPrefix{};
  std::string dialSuffix{};
  std::string reset{};
};

// The program's start: the number from LASTDIAL.DAT or the command line, the
// graphics mode only when it is not on, the mouse reset, the dial, the end.
void DialerMain(DiallerContext& ctx);
// The dial sequence for one number.
void DialNumber(DiallerContext& ctx, std::string& number);
// Text in the ROM 8x8 font at double height, glyph rows 2 lines apart and 3
// lines thick; x and y move on by dx and dy a character. weight 2 is bold.
void PrintRomText16(DiallerContext& ctx, std::string_view text, int16_t& x, int16_t& y, int16_t dx,
                    int16_t dy, int16_t colour, int16_t weight);

// TELROS.CFG's first five values through TX_PHON's reader, each line whole; a
// missing file, line or value gives its default.
ModemSettings ReadModemSettings(DiallerContext& ctx);
// "COMn:speed,N,8,1,128,NON", only for a port of one digit 1-4 and a speed of
// digits from 1 to 115200; nothing otherwise.
std::optional<std::string> BuildOpenString(std::string_view port, std::string_view speed);
// The characters a dial string may hold: digits, * # , W @ ! P T, blank, - ( ).
std::string DialDigits(std::string_view number);

// Registers TX_DIAL under its DOS name.
void RegisterDialler(machine::ProgramRegistry& registry);

}  // namespace txpc::dialler
