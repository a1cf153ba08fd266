#pragma once
// Code page 437, the PC's character set, to and from UTF-8: text dumps of the
// screen are written in UTF-8, scripts name screen text in UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace txpc::host {

// Every byte to its picture (the control codes are the PC's symbols; 0 a blank).
std::string Cp437ToUtf8(std::string_view bytes);
// Nothing when a character has no place in the code page.
std::optional<std::string> Utf8ToCp437(std::string_view text);

}  // namespace txpc::host
