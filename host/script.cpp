/*
 * Parses an input script into a list of steps, one line at a time. ParseScript cuts off a line,
 * Tokenize splits it into words, and ParseStep picks the parser by the first word and gives it the
 * rest. Nothing is played here: the steps carry their values and line number for whoever runs
 * them. The first mistake ends the parse with the source name and line, so a caller gets all the
 * steps or none.
 */
#include "host/script.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "host/cp437.h"
#include "host/text_file.h"
#include "machine/clock.h"

namespace txpc::host {
namespace {

// quoted is kept because the quotes themselves are dropped: later parsers can still tell "5s", a
// text, from 5s, a duration.
struct Token {
  std::string text;
  bool quoted = false;
};

using Tokens = std::vector<Token>;
using StepResult = machine::Result<ScriptStep, std::string>;

// Words split at blanks; "quoted text" is one token, with \" and \\ inside.
machine::Result<Tokens, std::string> Tokenize(std::string_view line) {
  Tokens tokens;
  size_t at = 0;
  while (at < line.size()) {
    // A carriage return counts as a blank, so lines ending in CR LF read like any other.
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
      continue;
    }
    Token token;
    if (line[at] == '"') {
      token.quoted = true;
      for (++at;; ++at) {
        if (at >= line.size()) return machine::Fail(std::string("a quoted text has no closing \""));
        if (line[at] == '"') break;
        // Only a backslash before a quote or another backslash is dropped; before anything else it
        // stays, so "C:\DOS" keeps its single backslash.
        if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) ++at;
        token.text += line[at];
      }
      ++at;
    } else {
      // A quote inside a word is an ordinary character here: ab"c is one token.
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
        token.text += line[at++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<int> Number(const Token& token) {
  int value = 0;
  const char* end = token.text.data() + token.text.size();
  const auto [stop, error] = std::from_chars(token.text.data(), end, value);
  // from_chars takes a minus sign but no plus; the stop test refuses 12x, and a number too big for
  // int fails as well.
  if (token.quoted || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// "500ms", "2s", "18t" (timer ticks), up to kMaxScriptDurationUs.
std::optional<uint64_t> Duration(const Token& token) {
  const std::string& text = token.text;
  // The number of leading digits: 500ms gives 3, and the unit is ms. Zero means there is no
  // number, npos that the unit is missing or the token empty.
  const size_t digits = text.find_first_not_of("0123456789");
  if (token.quoted || digits == 0 || digits == std::string::npos) return std::nullopt;
  const std::string_view unit = std::string_view(text).substr(digits);
  uint64_t amount = 0;
  const bool fits = std::from_chars(text.data(), text.data() + digits, amount).ec == std::errc();
  // limit + 1 stands for an amount past the limit or past 64 bits, while an empty result means the
  // token is no duration at all. For ms and s the limit is divided before the amount is
  // multiplied, so the product cannot overflow.
  const uint64_t limit = kMaxScriptDurationUs;
  std::optional<uint64_t> us;
  if (unit == "ms") {
    us = fits && amount <= limit / 1000 ? amount * 1000 : limit + 1;
  } else if (unit == "s") {
    us = fits && amount <= limit / 1'000'000 ? amount * 1'000'000 : limit + 1;
  } else if (unit == "t") {
    constexpr uint64_t kMicrosPerDay = machine::MachineClock::kMicrosPerDay;
    constexpr uint64_t kTicksPerDay = machine::MachineClock::kTicksPerDay;
    // Multiplies before dividing, since a tick is not a whole number of microseconds and dividing
    // first would lose the fraction for each tick.
    us = fits && amount <= limit * kTicksPerDay / kMicrosPerDay ? amount * kMicrosPerDay / kTicksPerDay
                                                                : limit + 1;
  }
  return us;
}

// A duration token that names a unit but is past the limit.
bool TooLong(const std::optional<uint64_t>& duration) { return duration && *duration > kMaxScriptDurationUs; }

std::string TooLongText(const Token& token) {
  return "the duration " + token.text + " is longer than " +
         std::to_string(kMaxScriptDurationUs / 1'000'000) + "s";
}

std::optional<int> ButtonNumber(std::string_view name) {
  if (name == "left") return 0;
  if (name == "right") return 1;
  if (name == "middle") return 2;
  return std::nullopt;
}

StepResult Expect(bool ok, const char* usage) {
  if (!ok) return machine::Fail(std::string("expected: ") + usage);
  return ScriptStep{};
}

StepResult ParseWait(const Tokens& args) {
  const auto duration = args.size() == 1 ? Duration(args[0]) : std::nullopt;
  // Comes first, since a duration that is too long is not empty and would pass the next test.
  if (TooLong(duration)) return machine::Fail(TooLongText(args[0]));
  if (!duration) return Expect(false, "wait DURATION (500ms, 2s or 18t)");
  return ScriptStep{.kind = ScriptStep::Kind::kWait, .durationUs = *duration};
}

StepResult ParseKey(const Tokens& args) {
  const auto key = args.size() == 1 ? machine::ParseKeyName(args[0].text) : std::nullopt;
  if (!key) {
    return machine::Fail(args.size() == 1 ? "unknown key '" + args[0].text + "'"
                                          : "expected: key NAME (Enter, F10, Alt-C)");
  }
  return ScriptStep{.kind = ScriptStep::Kind::kKey, .key = *key};
}

StepResult ParseType(const Tokens& args) {
  if (args.size() != 1 || !args[0].quoted) return Expect(false, "type \"TEXT\"");
  // Checked while parsing, so a character without a key fails the script as a whole and not
  // halfway through its run.
  for (const char c : args[0].text) {
    if (!machine::KeyStrokeForChar(c))
      return machine::Fail(std::string("no key types the character '") + c + "'");
  }
  return ScriptStep{.kind = ScriptStep::Kind::kType, .text = args[0].text};
}

StepResult ParseMove(const Tokens& args) {
  const auto x = args.size() == 2 ? Number(args[0]) : std::nullopt;
  const auto y = args.size() == 2 ? Number(args[1]) : std::nullopt;
  if (!x || !y) return Expect(false, "move X Y");
  return ScriptStep{.kind = ScriptStep::Kind::kMove, .x = *x, .y = *y};
}

StepResult ParseButton(ScriptStep::Kind kind, const Tokens& args) {
  // No name means the left button, 0.
  const auto button = args.empty()       ? std::optional<int>(0)
                      : args.size() == 1 ? ButtonNumber(args[0].text)
                                         : std::nullopt;
  if (!button)
    return Expect(false, kind == ScriptStep::Kind::kPress ? "press [left|right|middle]"
                                                          : "release [left|right|middle]");
  return ScriptStep{.kind = kind, .button = *button};
}

StepResult ParseClick(const Tokens& args) {
  const char* usage = "click X Y [left|right|middle]";
  if (args.size() < 2 || args.size() > 3) return Expect(false, usage);
  const std::optional<int> x = Number(args[0]);
  const std::optional<int> y = Number(args[1]);
  const std::optional<int> button = args.size() == 3 ? ButtonNumber(args[2].text) : std::optional<int>(0);
  if (!x || !y || !button) return Expect(false, usage);
  return ScriptStep{.kind = ScriptStep::Kind::kClick, .x = *x, .y = *y, .button = *button};
}

StepResult ParseUntilText(const Tokens& args) {
  if (args.empty() || !args[0].quoted || args[0].text.empty() || args.size() > 3) {
    return Expect(false, "until-text \"TEXT\" [TIMEOUT] [FONT.FNT]");
  }
  const std::optional<std::string> screenText = Utf8ToCp437(args[0].text);
  // The step stores the code page's bytes and not UTF-8: é goes in as two bytes and comes out as
  // the one byte 0x82.
  if (!screenText) return machine::Fail(std::string("the text has a character the PC's code page 437 lacks"));
  ScriptStep step{
      .kind = ScriptStep::Kind::kUntilText, .durationUs = kDefaultUntilTextTimeoutUs, .text = *screenText};
  // The optional arguments may come in either order: what reads as a duration is the timeout, and
  // the first other one is the file. A second file gets the usage, a second timeout replaces the
  // first; a quoted 5s is a file, as Duration refuses quoted tokens.
  for (size_t i = 1; i < args.size(); ++i) {
    if (const auto timeout = Duration(args[i])) {
      if (TooLong(timeout)) return machine::Fail(TooLongText(args[i]));
      step.durationUs = *timeout;
    } else if (step.file.empty()) {
      step.file = args[i].text;
    } else {
      return Expect(false, "until-text \"TEXT\" [TIMEOUT] [FONT.FNT]");
    }
  }
  return step;
}

StepResult ParseKeysTaken(const Tokens& args) {
  ScriptStep step{.kind = ScriptStep::Kind::kKeysTaken, .durationUs = kDefaultKeysTakenTimeoutUs};
  if (args.empty()) return step;
  const auto timeout = args.size() == 1 ? Duration(args[0]) : std::nullopt;
  if (TooLong(timeout)) return machine::Fail(TooLongText(args[0]));
  if (!timeout) return Expect(false, "keys-taken [TIMEOUT]");
  step.durationUs = *timeout;
  return step;
}

StepResult ParseShot(const Tokens& args) {
  if (args.size() != 1) return Expect(false, "shot FILE.png");
  return ScriptStep{.kind = ScriptStep::Kind::kShot, .file = args[0].text};
}

StepResult ParsePowerOff(const Tokens& args) {
  if (!args.empty()) return Expect(false, "poweroff");
  return ScriptStep{.kind = ScriptStep::Kind::kPowerOff};
}

StepResult ParseStep(const Tokens& tokens) {
  using Parser = std::function<StepResult(const Tokens&)>;
  using Kind = ScriptStep::Kind;
  // Built once, when the first step is parsed.
  static const std::map<std::string, Parser, std::less<>> kParsers = {
      {"wait", ParseWait},
      {"key", ParseKey},
      {"type", ParseType},
      {"move", ParseMove},
      {"press", [](const Tokens& args) { return ParseButton(Kind::kPress, args); }},
      {"release", [](const Tokens& args) { return ParseButton(Kind::kRelease, args); }},
      {"click", ParseClick},
      {"keys-taken", ParseKeysTaken},
      {"until-text", ParseUntilText},
      {"shot", ParseShot},
      {"poweroff", ParsePowerOff},
  };
  // A quoted first word never names a step, so it goes straight to the unknown-step failure.
  // tokens must not be empty; ParseScript skips such lines.
  const auto parser = tokens[0].quoted ? kParsers.end() : kParsers.find(tokens[0].text);
  if (parser == kParsers.end()) return machine::Fail("unknown step '" + tokens[0].text + "'");
  return parser->second(Tokens(tokens.begin() + 1, tokens.end()));
}

}  // namespace

machine::Result<std::vector<ScriptStep>, std::string> ParseScript(std::string_view text,
                                                                  std::string_view sourceName) {
  std::vector<ScriptStep> steps;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a line feed the rest is the last line, and the empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so reported numbers match the source.
    ++lineNumber;
    const auto where = [&] { return std::string(sourceName) + ":" + std::to_string(lineNumber) + ": "; };
    const machine::Result<Tokens, std::string> tokens = Tokenize(line);
    if (!tokens) return machine::Fail(where() + tokens.Error());
    // Only an unquoted # at the start of the first word makes a comment; further on it belongs to
    // its token.
    if (tokens->empty() || (!(*tokens)[0].quoted && (*tokens)[0].text.starts_with('#'))) continue;
    machine::Result<ScriptStep, std::string> step = ParseStep(*tokens);
    if (!step) return machine::Fail(where() + step.Error());
    step->line = lineNumber;
    steps.push_back(std::move(*step));
  }
  return steps;
}

machine::Result<std::vector<ScriptStep>, std::string> LoadScript(const std::filesystem::path& file) {
  // 16 << 20 is 16,777,216 bytes, or 16 MiB.
  constexpr uintmax_t kMaxScriptBytes = 16 << 20;
  machine::Result<std::string, std::string> text = ReadTextFile(file, "the script", kMaxScriptBytes);
  if (!text) return machine::Fail(text.Error());
  return ParseScript(*text, file.string());
}

}  // namespace txpc::host
