#pragma once
// Input scripts: plain text, one step a line, played in machine time.
//
//   wait 500ms | wait 18t | wait 2s       let machine time pass
//   key Enter | key Alt-C                 one keystroke
//   type "text"                           one keystroke a character
//   move X Y                              pointer to screen pixel X, Y
//   press left | release right            a mouse button (left when not named)
//   click X Y [left|right|middle]         move, press, and release a moment later
//   keys-taken [10s]                      wait until the program took the keys
//                                         sent and polls for more, or fail
//   until-text "TEXT" [10s] [FONT.FNT]    wait for the text on the screen, or fail
//   shot FILE.png                         screenshot, pointer included
//   poweroff                              switch the machine off
//
// Blank lines and lines starting with # are skipped.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/result.h"

namespace txpc::host {

struct ScriptStep {
  enum class Kind {
    kWait,
    kKey,
    kType,
    kMove,
    kPress,
    kRelease,
    kClick,
    kKeysTaken,
    kUntilText,
    kShot,
    kPowerOff
  };

  Kind kind = Kind::kWait;
  int line = 0;
  uint64_t durationUs = 0;       // kWait; kKeysTaken, kUntilText: the time-out
  machine::KeyStroke key{};      // kKey
  std::string text{};            // kType; kUntilText: in code page 437
  int x = 0, y = 0;              // kMove, kClick
  int button = 0;                // kPress, kRelease, kClick: 0 left, 1 right, 2 middle
  std::filesystem::path file{};  // kShot: the picture; kUntilText: a system font, or empty

  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

inline constexpr uint64_t kDefaultUntilTextTimeoutUs = 10'000'000;
inline constexpr uint64_t kDefaultKeysTakenTimeoutUs = 10'000'000;
// The longest wait or time-out a script may give, and the longest --max-time:
// about eleven and a half days of machine time.
inline constexpr uint64_t kMaxScriptDurationUs = 1'000'000ull * 1'000'000;

// Errors name the line: "script.txt:4: unknown step 'klik'".
machine::Result<std::vector<ScriptStep>, std::string> ParseScript(std::string_view text,
                                                                  std::string_view sourceName);
machine::Result<std::vector<ScriptStep>, std::string> LoadScript(const std::filesystem::path& file);

}  // namespace txpc::host
