#pragma once
// FORMAT's command tail read into what it asks for: the drive and the
// switches, glued or apart (A:/N:9/T:80/S, A: /V:WORK /Q). Pure: nothing is
// looked at but the text.

#include <optional>
#include <string>
#include <string_view>

#include "machine/diskette.h"
#include "machine/result.h"

namespace txpc::standins {

struct FormatRequest {
  char drive = 0;                    // the letter, upper case
  bool system = false;               // /S: the system files written after the format
  std::optional<std::string> label;  // /V:label, given on the command line
  bool quick = false;                // /Q
  bool unconditional = false;        // /U
  // /F:size, /4 or /N:sectors with /T:tracks; nothing: the drive's own size.
  std::optional<machine::DisketteSize> size;
};

// The request, or the message FORMAT prints ("Invalid switch - /Z",
// "Required parameter missing", "Invalid parameter - X", "Parameters not
// supported").
machine::Result<FormatRequest, std::string> ParseFormatTail(std::string_view tail);

}  // namespace txpc::standins
