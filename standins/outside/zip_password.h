#pragma once
// The password of PKZIP -s, asked on the machine's keyboard without echo,
// twice. It lives only in memory until zip has read it from its terminal.

#include <optional>
#include <string>

#include "standins/dos_api.h"

namespace txpc::standins {

// The password typed twice alike; nothing (after a message) when it is empty,
// the two differ or Esc is pressed.
std::optional<std::string> AskPassword(DosApi& dos);

}  // namespace txpc::standins
