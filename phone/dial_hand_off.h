#pragma once
// The hand-off of a phone number to the dialler: the number picked from the
// highlighted record's three phones, written to LASTDIAL.DAT, and TX_DIAL run
// as a child over TX_PHON's screen.

#include <string_view>

#include "phone/phone_state.h"

namespace txpc::phone {

inline constexpr std::string_view kLastDialFile = "LASTDIAL.DAT";
inline constexpr std::string_view kDiallerProgram = "TX_DIAL.EXE";

// Asks for a highlighted record first and says so when TX_DIAL.EXE is not in
// the current directory; Esc in the number menu dials nothing. The list file
// is closed while TX_DIAL runs and reopened on the same page.
void DialHandOff(PhoneContext& ctx);
// LASTDIAL.DAT written whole: the number and CR LF.
void WriteLastDial(PhoneContext& ctx, std::string_view number);

}  // namespace txpc::phone
