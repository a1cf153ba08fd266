/*
 * Turns an error number into its message text by a binary search of a constant table ordered by
 * number. RuntimeError reaches the same lookup through Text and what, so a thrown error stores
 * only its number. The numbers have gaps, and one without an entry gets a general text instead of
 * failing. The lookup allocates nothing, and its result stays valid for the whole run.
 */
#include "runtime/runtime_error.h"

#include <algorithm>
#include <array>
#include <utility>

namespace txpc::runtime {
namespace {

struct ErrorEntry {
  int number;
  std::string_view text;
};

// Ordered by number for the binary search below.
constexpr std::array kErrorTexts = {
    ErrorEntry{1, "NEXT without FOR"},
    ErrorEntry{2, "Syntax error"},
    ErrorEntry{3, "RETURN without GOSUB"},
    ErrorEntry{4, "Out of DATA"},
    ErrorEntry{5, "Illegal function call"},
    ErrorEntry{6, "Overflow"},
    ErrorEntry{7, "Out of memory"},
    ErrorEntry{8, "Label not defined"},
    ErrorEntry{9, "Subscript out of range"},
    ErrorEntry{10, "Duplicate definition"},
    ErrorEntry{11, "Division by zero"},
    ErrorEntry{12, "Illegal in direct mode"},
    ErrorEntry{13, "Type mismatch"},
    ErrorEntry{14, "Out of string space"},
    ErrorEntry{16, "String formula too complex"},
    ErrorEntry{17, "Cannot continue"},
    ErrorEntry{18, "Function not defined"},
    ErrorEntry{19, "No RESUME"},
    ErrorEntry{20, "RESUME without error"},
    ErrorEntry{24, "Device timeout"},
    ErrorEntry{25, "Device fault"},
    ErrorEntry{26, "FOR without NEXT"},
    ErrorEntry{27, "Out of paper"},
    ErrorEntry{29, "WHILE without WEND"},
    ErrorEntry{30, "WEND without WHILE"},
    ErrorEntry{33, "Duplicate label"},
    ErrorEntry{35, "Subprogram not defined"},
    ErrorEntry{37, "Argument-count mismatch"},
    ErrorEntry{38, "Array not defined"},
    ErrorEntry{40, "Variable required"},
    ErrorEntry{50, "FIELD overflow"},
    ErrorEntry{51, "Internal error"},
    ErrorEntry{52, "Bad file name or number"},
    ErrorEntry{53, "File not found"},
    ErrorEntry{54, "Bad file mode"},
    ErrorEntry{55, "File already open"},
    ErrorEntry{56, "FIELD statement active"},
    ErrorEntry{57, "Device I/O error"},
    ErrorEntry{58, "File already exists"},
    ErrorEntry{59, "Bad record length"},
    ErrorEntry{61, "Disk full"},
    ErrorEntry{62, "Input past end of file"},
    ErrorEntry{63, "Bad record number"},
    ErrorEntry{64, "Bad file name"},
    ErrorEntry{67, "Too many files"},
    ErrorEntry{68, "Device unavailable"},
    ErrorEntry{69, "Communication-buffer overflow"},
    ErrorEntry{70, "Permission denied"},
    ErrorEntry{71, "Disk not ready"},
    ErrorEntry{72, "Disk-media error"},
    ErrorEntry{73, "Advanced feature unavailable"},
    ErrorEntry{74, "Rename across disks"},
    ErrorEntry{75, "Path/File access error"},
    ErrorEntry{76, "Path not found"},
};

// Stops the build when an entry is added out of order, which could make the search miss numbers.
// Equal neighbours still pass, and then the first one is found.
static_assert(std::is_sorted(kErrorTexts.begin(), kErrorTexts.end(),
                             [](const ErrorEntry& a, const ErrorEntry& b) { return a.number < b.number; }));

}  // namespace

std::string_view ErrorText(int number) {
  const auto* entry = std::lower_bound(kErrorTexts.begin(), kErrorTexts.end(), number,
                                       [](const ErrorEntry& e, int n) { return e.number < n; });
  // lower_bound gives the first entry not below the number: 15 lands on 16 and fails the
  // comparison, 77 lands on the end, which must be tested before it is dereferenced.
  if (entry == kErrorTexts.end() || entry->number != number) return "Unprintable error";
  return entry->text;
}

// data() serves as a C string only because each text is a whole string literal ending in NUL; a
// view of part of a longer string would not do.
const char* RuntimeError::what() const noexcept { return ErrorText(number_).data(); }

}  // namespace txpc::runtime
