/*
 * Turns path text into parts and 8.3 names, and converts names between dotted text and the
 * 11-character blank-padded form. A path goes through SplitPath, and ApplyDots then resolves its
 * components against a base directory. CanonicalName yields the dotted form and PatternName the
 * padded form with wildcards, and MatchesPattern compares two padded names position by position.
 * The functions share no mutable state; bad input comes back as an empty optional or a DosError.
 */
#include "machine/dos/dos_path.h"

#include <algorithm>
#include <cstring>

namespace txpc::machine {
namespace {

constexpr size_t kNameChars = 8;
constexpr size_t kExtensionChars = 3;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper-cases one field (name or extension) and truncates it; empty when a
// character is not allowed.
std::optional<std::string> CanonicalField(std::string_view field, size_t width, bool allowWildcards) {
  std::string out;
  for (const char c : field) {
    const bool wildcard = c == '*' || c == '?';
    // The check comes before the width test, so a forbidden character is refused even where
    // truncation would have dropped it: "LONGNAME1+" fails although only eight characters are
    // kept.
    if (wildcard ? !allowWildcards : !IsValidNameChar(static_cast<unsigned char>(c))) return std::nullopt;
    if (out.size() < width) out.push_back(Upper(c));
  }
  return out;
}

struct SplitName {
  std::string_view name;
  std::string_view extension;
};

std::optional<SplitName> SplitAtDot(std::string_view component) {
  const size_t dot = component.find('.');
  if (dot == std::string_view::npos) return SplitName{component, {}};
  if (component.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
  return SplitName{component.substr(0, dot), component.substr(dot + 1)};
}

// Fills a field of the directory-entry form; "*" makes the rest "?".
void FillField(char* field, size_t width, std::string_view text) {
  std::fill(field, field + width, ' ');
  for (size_t i = 0; i < text.size() && i < width; ++i) {
    if (text[i] == '*') {
      std::fill(field + i, field + width, '?');
      return;
    }
    field[i] = Upper(text[i]);
  }
}

struct DeviceEntry {
  std::string_view name;
  DeviceKind kind;
  int unit;
};

constexpr std::array<DeviceEntry, 13> kDevices{{
    {"CON", DeviceKind::kCon, 0},
    {"NUL", DeviceKind::kNul, 0},
    {"PRN", DeviceKind::kPrn, 0},
    {"AUX", DeviceKind::kAux, 0},
    {"CLOCK$", DeviceKind::kClock, 0},
    {"LPT1", DeviceKind::kPrn, 0},
    {"LPT2", DeviceKind::kPrn, 1},
    {"LPT3", DeviceKind::kPrn, 2},
    {"LPT4", DeviceKind::kPrn, 3},
    {"COM1", DeviceKind::kAux, 0},
    {"COM2", DeviceKind::kAux, 1},
    {"COM3", DeviceKind::kAux, 2},
    {"COM4", DeviceKind::kAux, 3},
}};

}  // namespace

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsValidNameChar(unsigned char c) {
  // Letters, digits and the punctuation DOS allows. Characters above 7Fh are
  // left out so that every name stays valid UTF-8 on the host.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating null of the list, so without the zero test a null character
  // would pass as valid.
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// "C:\DOS\A.TXT" gives drive 2, absolute, and the components "DOS" and "A.TXT". The leading
// separator is taken off before the trailing one is looked for, so "\" alone is absolute with no
// components and no trailing separator.
Result<PathSpec, DosError> SplitPath(std::string_view text) {
  PathSpec spec;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = Upper(text[0]);
    if (letter < 'A' || letter > 'Z') return Fail(DosError::kInvalidDrive);
    spec.drive = letter - 'A';
    text.remove_prefix(2);
  }
  if (!text.empty() && IsSeparator(text.front())) {
    spec.absolute = true;
    text.remove_prefix(1);
  }
  if (!text.empty() && IsSeparator(text.back())) {
    spec.trailingSeparator = true;
    text.remove_suffix(1);
  }
  if (text.empty()) return spec;
  size_t start = 0;
  while (true) {
    const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), IsSeparator);
    const size_t stop = static_cast<size_t>(end - text.begin());
    // Two separators in a row leave nothing between start and stop. "A\\" is caught here too: only
    // one trailing separator was removed, so the last search starts at the end of the text.
    if (stop == start) return Fail(DosError::kPathNotFound);
    spec.components.emplace_back(text.substr(start, stop - start));
    if (end == text.end()) break;
    start = stop + 1;
  }
  return spec;
}

// Works on its own copy of the base. From {"A", "B"}, the components "..", "C" give {"A", "C"}.
Result<std::vector<std::string>, DosError> ApplyDots(std::vector<std::string> base,
                                                     const std::vector<std::string>& components) {
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (base.empty()) return Fail(DosError::kPathNotFound);
      base.pop_back();
      continue;
    }
    base.push_back(component);
  }
  return base;
}

std::optional<std::string> CanonicalName(std::string_view component) {
  const auto parts = SplitAtDot(component);
  if (!parts || parts->name.empty()) return std::nullopt;
  const auto name = CanonicalField(parts->name, kNameChars, false);
  const auto extension = CanonicalField(parts->extension, kExtensionChars, false);
  if (!name || !extension) return std::nullopt;
  return extension->empty() ? *name : *name + "." + *extension;
}

std::optional<FcbName> PatternName(std::string_view component) {
  // Both would fail the checks below, since "." has an empty name part and ".." has two dots.
  if (component == "." || component == "..") return ToFcbName(component);
  const auto parts = SplitAtDot(component);
  if (!parts || parts->name.empty()) return std::nullopt;
  if (!CanonicalField(parts->name, kNameChars, true) ||
      !CanonicalField(parts->extension, kExtensionChars, true)) {
    return std::nullopt;
  }
  FcbName out{};
  FillField(out.data(), kNameChars, parts->name);
  FillField(out.data() + kNameChars, kExtensionChars, parts->extension);
  return out;
}

FcbName ToFcbName(std::string_view canonicalName) {
  FcbName out{};
  out.fill(' ');
  if (canonicalName == "." || canonicalName == "..") {
    std::copy(canonicalName.begin(), canonicalName.end(), out.begin());
    return out;
  }
  const auto parts = SplitAtDot(canonicalName);
  // Text with more than one dot cannot be split, so it goes whole into the name field, cut to
  // eight characters.
  const SplitName split = parts.value_or(SplitName{canonicalName, {}});
  FillField(out.data(), kNameChars, split.name);
  FillField(out.data() + kNameChars, kExtensionChars, split.extension);
  return out;
}

std::string FromFcbName(const FcbName& name) {
  std::string base(name.begin(), name.begin() + kNameChars);
  std::string extension(name.begin() + kNameChars, name.end());
  // For a blank field the search returns npos, and npos + 1 wraps to 0, so the whole field is
  // erased.
  base.erase(base.find_last_not_of(' ') + 1);
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension.empty() ? base : base + "." + extension;
}

bool MatchesPattern(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && Upper(pattern[i]) != Upper(name[i])) return false;
  }
  return true;
}

std::optional<FcbName> CheckedFcbName(const FcbName& raw, bool allowWildcards) {
  FcbName out{};
  bool blankSeen = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    // The extension has its own padding: blanks after "AB" must not rule out the "TXT" that starts
    // at position 8.
    if (i == kNameChars) blankSeen = false;
    const char c = raw[i];
    if (c == ' ') {
      blankSeen = true;
    } else if (blankSeen ||
               !(IsValidNameChar(static_cast<unsigned char>(c)) || (allowWildcards && c == '?'))) {
      return std::nullopt;  // a character DOS forbids, or one after the blank padding
    }
    out[i] = Upper(c);
  }
  // Blanks can only trail within a field here, so a blank first character means the whole name
  // part is blank.
  if (out[0] == ' ') return std::nullopt;
  return out;
}

FcbName ApplyRenamePattern(const FcbName& oldName, const FcbName& pattern) {
  FcbName out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = pattern[i] == '?' ? oldName[i] : Upper(pattern[i]);
  return out;
}

std::string JoinPath(const std::vector<std::string>& components) {
  if (components.empty()) return "\\";
  std::string out;
  for (const std::string& component : components) out += "\\" + component;
  return out;
}

bool FitsDirectoryLimit(const std::vector<std::string>& directory) {
  return JoinPath(directory).size() <= static_cast<size_t>(kMaxPathChars);
}

std::optional<DeviceName> DeviceNamed(std::string_view canonicalName) {
  // Without a dot, find returns npos and substr takes the whole name; "CON.TXT" is cut to "CON".
  // The table comparison is case-sensitive, so the name must already be upper case.
  const std::string_view base = canonicalName.substr(0, canonicalName.find('.'));
  for (const DeviceEntry& device : kDevices) {
    if (device.name == base) return DeviceName{device.kind, device.unit};
  }
  return std::nullopt;
}

}  // namespace txpc::machine
