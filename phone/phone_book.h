#pragma once
// TX_PHON as a program of the machine: its entry routine, the outer loop that
// opens the list file and runs the command loop, and its registration under
// its DOS name (each start with fresh settings and list state).

#include <string_view>

#include "machine/dos/programs.h"
#include "phone/phone_state.h"

namespace txpc::phone {

inline constexpr std::string_view kPhoneBookName = "TX_PHON";

// The start-up (graphics mode, mouse, settings, font, main screen, date, the
// last database's name), the outer loop until the user leaves, then the
// return to the shell.
[[noreturn]] void PhoneBookMain(PhoneContext& ctx);

void RegisterPhoneBook(machine::ProgramRegistry& registry);

}  // namespace txpc::phone
