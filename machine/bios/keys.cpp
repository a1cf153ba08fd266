/*
 * Resolves key names and characters to keystrokes by searching the key table from its first row.
 * ParseKeyName strips modifier prefixes, looks up what is left as one character or as a name, then
 * merges the modifiers in. An unknown name or character gives nullopt at each stage.
 */
#include "machine/bios/keys.h"

#include <array>
#include <cctype>
#include <utility>

#include "machine/bios/keystroke_table.h"

namespace txpc::machine {
namespace {

using keystrokes::KeyGroup;

// Tried after the table's own names. A bare "Shift", "Ctrl" or "Alt" means the left key.
constexpr std::array<std::pair<std::string_view, Key>, 9> kAliases = {{
    {"Escape", Key::kEscape},
    {"Return", Key::kEnter},
    {"PageUp", Key::kPageUp},
    {"PageDown", Key::kPageDown},
    {"Insert", Key::kInsert},
    {"Delete", Key::kDelete},
    {"Shift", Key::kLeftShift},
    {"Ctrl", Key::kLeftCtrl},
    {"Alt", Key::kLeftAlt},
}};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Consumes a modifier prefix ("Ctrl-") when something follows it.
bool TakePrefix(std::string_view& name, std::string_view prefix) {
  // The name must be longer than the prefix: "Ctrl--" leaves "-", the Minus key, while "Ctrl-"
  // alone stays whole and matches no key.
  if (name.size() <= prefix.size() || !SameText(name.substr(0, prefix.size()), prefix)) return false;
  name.remove_prefix(prefix.size());
  return true;
}

std::optional<Key> KeyNamed(std::string_view name) {
  for (const keystrokes::KeyCodes& codes : keystrokes::AllKeyCodes()) {
    if (SameText(codes.name, name)) return codes.key;
  }
  for (const auto& [alias, key] : kAliases) {
    if (SameText(alias, name)) return key;
  }
  return std::nullopt;
}

}  // namespace

bool IsModifierKey(Key key) { return keystrokes::CodesOf(key).group == KeyGroup::kModifier; }

std::string KeyName(Key key) { return std::string(keystrokes::CodesOf(key).name); }

std::optional<KeyStroke> KeyStrokeForChar(char c) {
  if (c == '\n') c = '\r';
  const auto wanted = static_cast<uint8_t>(c);
  // Character 0 and the markers E0h/F0h stand for keys that type no character.
  if (wanted == 0 || wanted >= 0x80) return std::nullopt;
  for (const keystrokes::KeyCodes& codes : keystrokes::AllKeyCodes()) {
    // The main block comes first in the table and types every character; the
    // keypad only repeats some.
    if (codes.group != KeyGroup::kPlain && codes.group != KeyGroup::kLetter) continue;
    // Only the low byte, the character, is compared. Normal goes first, so Space and Enter come
    // back unshifted; '?' (3Fh) matches Slash's shifted 353Fh.
    if (static_cast<uint8_t>(codes.normal) == wanted) return KeyStroke{codes.key};
    if (static_cast<uint8_t>(codes.shift) == wanted) return KeyStroke{codes.key, true};
  }
  return std::nullopt;
}

std::optional<KeyStroke> ParseKeyName(std::string_view name) {
  KeyStroke modifiers;
  // Repeats until a pass strips nothing, so prefixes may come in any order: "Alt-Shift-F1" loses
  // "Alt-" in the first pass and "Shift-" in the second.
  for (bool more = true; more;) {
    more = false;
    if (TakePrefix(name, "Shift-")) more = modifiers.shift = true;
    if (TakePrefix(name, "Ctrl-")) more = modifiers.ctrl = true;
    if (TakePrefix(name, "Alt-")) more = modifiers.alt = true;
  }
  std::optional<KeyStroke> stroke;
  if (name.size() == 1 && name[0] > ' ') {
    stroke = KeyStrokeForChar(name[0]);
    // "Alt-C" and "Ctrl-c" name the C key; only "Shift-" adds Shift to a letter.
    if (stroke && (modifiers.ctrl || modifiers.alt) &&
        keystrokes::CodesOf(stroke->key).group == KeyGroup::kLetter) {
      stroke->shift = false;
    }
  } else if (const std::optional<Key> key = KeyNamed(name)) {
    stroke = KeyStroke{*key};
  }
  if (!stroke) return std::nullopt;
  // The OR keeps the Shift that "?" needs by itself, and gives "Ctrl-Shift-c" back the Shift
  // cleared above.
  stroke->shift = stroke->shift || modifiers.shift;
  stroke->ctrl = modifiers.ctrl;
  stroke->alt = modifiers.alt;
  return stroke;
}

}  // namespace txpc::machine
