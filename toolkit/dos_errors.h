#pragma once
// The toolkit's error numbers: every DOS answer, every critical error and every
// failure a DOS routine finds itself becomes one small number, dosErrorNumber,
// which the calling program turns into its own message (0 = no error).

#include <cstdint>
#include <string_view>

namespace txpc::toolkit {

// The routines' own codes for failures they detect themselves, numbered after
// DOS's codes 1 to 18 so that every code goes through one table.
namespace own_code {
inline constexpr uint16_t kBadName = 19;        // empty, over 64 characters, or an unusable new name
inline constexpr uint16_t kNewNameExists = 20;  // the new name of a rename already exists
inline constexpr uint16_t kDiskFull = 21;       // a copy wrote fewer bytes than it read
inline constexpr uint16_t kDirectoryFull = 22;  // a create was refused and the name does not exist
inline constexpr uint16_t kNothingRead = 23;    // end of file
inline constexpr uint16_t kNoDriveNamed = 26;
inline constexpr uint16_t kTooShort = 27;         // string or buffer too short; a line read continues
inline constexpr uint16_t kCannotReturn = 28;     // could not return to the previous directory
inline constexpr uint16_t kInvalidFunction = 29;  // DOS answered 1 where a refinement was asked
inline constexpr uint16_t kLockViolation = 30;
inline constexpr uint16_t kSharingViolation = 31;
inline constexpr uint16_t kReadOnly = 32;
}  // namespace own_code

// DOS-style code (DOS's 0 to 18, the own codes 19 to 32) to dosErrorNumber; 33
// and above give 127.
int16_t DosErrorTable(uint16_t code);
// Critical-error code (low byte of what DOS passes to INT 24h) to
// dosErrorNumber; 13 and above give 127.
int16_t CriticalErrorTable(uint8_t code);

// Names and paths given to the DOS routines hold 1 to 64 characters.
inline constexpr size_t kMaxDosPath = 64;
constexpr bool FitsDosPath(std::string_view text) { return !text.empty() && text.size() <= kMaxDosPath; }

}  // namespace txpc::toolkit
