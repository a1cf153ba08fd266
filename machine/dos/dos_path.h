#pragma once
// DOS names and paths as pure functions: drive letters, separators, "." and
// "..", 8.3 names, wildcard patterns in the 11-character directory-entry form,
// and the reserved device names. Nothing here touches the host.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/dos_error.h"
#include "machine/result.h"

namespace txpc::machine {

// The longest path DOS keeps: "\" and the directories, without the drive.
inline constexpr int kMaxPathChars = 64;

// A name in directory-entry form: 8 characters of name and 3 of extension,
// blank padded, no dot; "?" matches any character.
using FcbName = std::array<char, 11>;

// A path as a program wrote it, split but not yet resolved.
struct PathSpec {
  std::optional<int> drive;             // 0 = A; empty: the current drive
  bool absolute = false;                // starts at the root
  std::vector<std::string> components;  // as written, "." and ".." included
  bool trailingSeparator = false;
};

enum class DeviceKind : uint8_t { kCon, kNul, kPrn, kAux, kClock };

struct DeviceName {
  DeviceKind kind = DeviceKind::kNul;
  int unit = 0;  // LPT1 and PRN are 0, COM2 is 1
};

bool IsSeparator(char c);

// Splits a drive prefix and the components. A drive that is not a letter, or
// an empty component inside the path ("A\\B"), is refused.
Result<PathSpec, DosError> SplitPath(std::string_view text);

// Applies "." and ".." to a directory (components from the root). ".." above
// the root is path not found.
Result<std::vector<std::string>, DosError> ApplyDots(std::vector<std::string> base,
                                                     const std::vector<std::string>& components);

// The canonical 8.3 form of a component: upper case, name truncated to 8
// characters and extension to 3 as DOS does; empty when it holds a character
// DOS forbids (wildcards included), has no name part or a second dot.
std::optional<std::string> CanonicalName(std::string_view component);
// The same with the wildcards "*" and "?" allowed, in directory-entry form:
// "*" fills the rest of its field with "?".
std::optional<FcbName> PatternName(std::string_view component);

bool IsValidNameChar(unsigned char c);
bool HasWildcards(std::string_view text);

FcbName ToFcbName(std::string_view canonicalName);  // "." and ".." included
std::string FromFcbName(const FcbName& name);       // "NAME.EXT", "NAME", "."
// Each character equal, or "?" in the pattern.
bool MatchesPattern(const FcbName& pattern, const FcbName& name);
// The 11 bytes of a blank-padded FCB name field, checked: every character is
// one DOS allows in a name ("?" too when wildcards are allowed) and the name
// part is not blank.
std::optional<FcbName> CheckedFcbName(const FcbName& raw, bool allowWildcards);
// The new name of an FCB rename: "?" in the pattern keeps the old character.
FcbName ApplyRenamePattern(const FcbName& oldName, const FcbName& pattern);

// "\DIR\SUB" for the components, "\" for the root.
std::string JoinPath(const std::vector<std::string>& components);
// True when a directory's joined path is no longer than kMaxPathChars: a file
// in it may be found, opened and listed whatever the length of its name.
bool FitsDirectoryLimit(const std::vector<std::string>& directory);

// CON, PRN, NUL, AUX, LPT1-4, COM1-4 and CLOCK$ are devices in every
// directory, whatever extension follows them.
std::optional<DeviceName> DeviceNamed(std::string_view canonicalName);

}  // namespace txpc::machine
