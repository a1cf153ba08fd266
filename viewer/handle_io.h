#pragma once
// TX_VIEW's file reading through DOS handles: open, line read, seek, size, end
// test and close, each in the toolkit's DOS call frame, so a failure leaves
// dosErrorNumber and never stops the program. Every routine clears
// dosErrorNumber when it starts.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace txpc::viewer {

inline constexpr int16_t kNoHandle = -1;

// Opens name (1 to 64 characters) for reading only (3D00h): the viewer never
// writes the file, so a read-only file opens. handle := -1 on failure.
void OpenFile(toolkit::ProgramContext& ctx, std::string_view name, int16_t& handle);
// Handles 0 to 4 are DOS's standard devices: 52 and nothing closed.
void CloseHandle(toolkit::ProgramContext& ctx, int16_t handle);
// The file position := position bytes from the start (unsigned, as DOS takes
// it). Handle 0: 52 without a DOS request.
void SeekHandle(toolkit::ProgramContext& ctx, int16_t handle, uint32_t position);
// The file's size with the position unchanged; -1 on failure.
int32_t HandleSize(toolkit::ProgramContext& ctx, int16_t handle);
// The current file position; -1 on failure.
int32_t HandlePosition(toolkit::ProgramContext& ctx, int16_t handle);
// -1 when no byte can be read at the position, else 0 with the position
// unchanged. The byte is read into the first byte of buffer.
int16_t AtEof(toolkit::ProgramContext& ctx, int16_t handle, toolkit::MachineBuffer buffer);

// Reads at most buffer.sizeBytes bytes of the next line into buffer and gives
// them back without the line end. A line ends at CR LF, a lone CR or a lone
// LF, and the position is left at the start of the next line. A piece that
// filled the buffer without a line end leaves 83 (the line continues); end of
// file leaves 62 and the empty text; a trailing Ctrl-Z is dropped.
std::string ReadLine(toolkit::ProgramContext& ctx, int16_t handle, toolkit::MachineBuffer buffer);

}  // namespace txpc::viewer
