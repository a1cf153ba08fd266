#include "toolkit/dos_errors.h"

#include <algorithm>
#include <array>

namespace txpc::toolkit {
namespace {

constexpr std::array<int16_t, 34> kDosErrorNumbers = {
    0,                                       // 0 success
    127,                                     // 1 invalid function
    53,                                      // 2 file not found
    76,                                      // 3 path not found
    78,                                      // 4 too many open files
    75,                                      // 5 access denied
    52,                                      // 6 invalid handle
    127, 127, 127, 127, 127, 127, 127, 127,  // 7-14 memory, environment, format, access code, data
    77,                                      // 15 invalid drive
    75,                                      // 16 attempt to remove the current directory
    74,                                      // 17 not the same device
    53,                                      // 18 no more files
    64,                                      // 19 bad name
    58,                                      // 20 new name exists
    61,                                      // 21 disk full
    67,                                      // 22 directory full
    62,                                      // 23 nothing read
    80,                                      // 24 reserved
    81,                                      // 25 reserved
    82,                                      // 26 no drive named
    83,                                      // 27 too short
    84,                                      // 28 could not return
    73,                                      // 29 unsupported
    85,                                      // 30 lock violation
    86,                                      // 31 sharing violation
    87,                                      // 32 read-only
    127,                                     // 33 and above
};

constexpr std::array<int16_t, 14> kCriticalErrorNumbers = {
    70,   // 0 write-protected disk
    68,   // 1 unknown unit
    71,   // 2 drive not ready
    57,   // 3 unknown command
    57,   // 4 data error (CRC)
    57,   // 5 bad request structure length
    57,   // 6 seek error
    72,   // 7 unknown media type
    57,   // 8 sector not found
    27,   // 9 printer out of paper
    25,   // 10 write fault
    57,   // 11 read fault
    57,   // 12 general failure
    127,  // 13 and above
};

}  // namespace

int16_t DosErrorTable(uint16_t code) { return kDosErrorNumbers[std::min<size_t>(code, 33)]; }

int16_t CriticalErrorTable(uint8_t code) { return kCriticalErrorNumbers[std::min<size_t>(code, 13)]; }

}  // namespace txpc::toolkit
