#pragma once
// ALT_UTIL.DAT, the table of assigned editors and viewers: ten records of a
// program name and a run-together list of extensions (".TXT.DOC"). Records 1
// to 5 name editors, 6 to 10 viewers. TX_UTIL creates the file with its
// defaults when it is missing at start and never changes it afterwards.

#include <array>
#include <string>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

inline constexpr int kAltUtilRecords = 10;
inline constexpr int kFirstEditorRecord = 1;
inline constexpr int kFirstViewerRecord = 6;
inline constexpr int kRecordsPerKind = 5;

struct AltUtilRecord {
  std::string program;     // without a path: found along the DOS search path
  std::string extensions;  // each with its dot, run together

  friend bool operator==(const AltUtilRecord&, const AltUtilRecord&) = default;
};

// Records 1 to 10; element 0 is unused.
using AltUtilTable = std::array<AltUtilRecord, kAltUtilRecords + 1>;

// TX_WORD as editor 1 and TX_VIEW as viewer 1 for plain text files.
AltUtilTable DefaultAltUtilTable();

// Writes the default records to ALT_UTIL.DAT in the current directory, whole
// or not at all, unless a file of that name is there.
void CreateAltUtilWhenMissing(UtilContext& ctx);

// The ten records of homePath's ALT_UTIL.DAT; records the file does not hold
// (or all ten, when there is no file) read as empty fields. A file with a line
// too long for a string is a bad one: the default records stand for it.
AltUtilTable ReadAltUtil(UtilContext& ctx, std::string_view homePath);

}  // namespace txpc::util
