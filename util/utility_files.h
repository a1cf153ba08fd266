#pragma once
// TX_UTIL's own data files: the user tools (UTOOLS.DAT), the tools page
// marker (UTOOLS.PAG), the sort mode (FILESORT.IFO) and the listing saved
// across a hand-off (TX_NOW.IFO). UTOOLS.DAT, FILESORT.IFO and TX_NOW.IFO may
// have been written outside the system: a missing record reads as empty
// fields, a missing or empty line as no value, and a file with a line too long
// for a string as a missing one. Each is rewritten whole or not at all.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

inline constexpr std::string_view kUserToolsFile = "UTOOLS.DAT";
inline constexpr std::string_view kToolsPageFile = "UTOOLS.PAG";
inline constexpr std::string_view kSortModeFile = "FILESORT.IFO";
inline constexpr std::string_view kSavedSpecFile = "TX_NOW.IFO";
inline constexpr std::string_view kZipListFile = "ZIPLIST.DAT";

// The 15 records of homePath + UTOOLS.DAT into the three arrays; the file is
// created with 15 records of three empty quoted fields when it is missing.
void ReadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state);
// The same, without creating the file: the arrays are kept when it is missing.
void RereadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state);

// The first item of FILESORT.IFO in the current directory; 0 when the file
// is missing or the value is no sort mode (0 to 4).
int16_t ReadSortMode(UtilContext& ctx);
// homeDrive + ":" + homeDir + "\FILESORT.IFO": the mode with a blank before
// and after its digits.
void WriteSortMode(UtilContext& ctx, const FileUtilityState& state);

// The first line of TX_NOW.IFO in the current directory, whole (empty when the
// file is missing or empty); the file is deleted.
std::string TakeSavedSpec(UtilContext& ctx);

}  // namespace txpc::util
