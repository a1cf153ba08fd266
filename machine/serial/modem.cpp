#include "machine/serial/modem.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace txpc::machine {
namespace {

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kBackspace = 8;
constexpr size_t kMaxLineChars = 255;

constexpr std::array<std::string_view, 5> kResultTexts = {"OK", "CONNECT", "RING", "NO CARRIER", "ERROR"};
constexpr std::string_view kIdentity = "TXPC SIMULATED MODEM";
// What a dial string may hold besides digits: tone and pulse, waits and pauses.
constexpr std::string_view kDialModifiers = "TPW,@!*#ABCD-() ";

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

// The rest of a command line after "AT", read one command at a time.
struct SimulatedModem::Command {
  std::string text;
  size_t at = 0;

  bool Done() const { return at >= text.size(); }
  char Next() { return at < text.size() ? text[at++] : '\0'; }
  char Peek() const { return at < text.size() ? text[at] : '\0'; }
  // The digits that follow, 0 when there are none.
  int Number() {
    int value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek())) && value < 1000)
      value = value * 10 + (Next() - '0');
    return value;
  }
};

SimulatedModem::SimulatedModem(const std::filesystem::path& log, const SerialKnobs& knobs)
    : knobs_(knobs), logPath_(log) {}

// The log is made at its first line, so a run that never uses the modem leaves no file.
bool SimulatedModem::LogReady() {
  if (!log_.is_open() && !logPath_.empty()) {
    log_.open(logPath_, std::ios::app);
    logPath_.clear();
  }
  return log_.is_open();
}

std::string SimulatedModem::Describe() const { return "the simulated modem"; }

// The modem is powered and ready; no carrier, since no call ever connects.
ModemStatus SimulatedModem::Status() {
  return ModemStatus{.cts = true, .dsr = true, .ring = false, .dcd = false};
}

void SimulatedModem::Transmit(uint8_t byte, uint64_t atUs, SerialReceiver& wire) {
  LogByte(atUs, ">>", byte);
  if (!dtr_) return;  // a modem whose DTR is off takes no commands
  Echo(byte, atUs, wire);
  if (byte == kCr) {
    const std::string line = std::exchange(line_, std::string());
    Execute(line, atUs, wire);
  } else if (byte == kBackspace) {
    if (!line_.empty()) line_.pop_back();
  } else if (byte != kLf && line_.size() <= kMaxLineChars) {
    line_ += static_cast<char>(byte);
  }
}

void SimulatedModem::SetModemControl(bool dtr, bool rts, uint64_t atUs, SerialReceiver&) {
  if (dtr != dtr_) LogEvent(atUs, dtr ? "DTR on" : "DTR off");
  (void)rts;
  dtr_ = dtr;
  if (!dtr_) {
    line_.clear();
    Hook(false, atUs);
  }
}

void SimulatedModem::Echo(uint8_t byte, uint64_t atUs, SerialReceiver& wire) {
  if (!settings_.echo || knobs_.silent) return;
  LogByte(atUs, "<<", byte);
  wire.Receive(std::string_view(reinterpret_cast<const char*>(&byte), 1), atUs);
}

// A line without "AT" is no command and gets no answer.
void SimulatedModem::Execute(std::string_view line, uint64_t atUs, SerialReceiver& wire) {
  const std::string upper = Upper(line);
  const size_t start = upper.find("AT");
  if (start == std::string::npos) return;
  LogEvent(atUs, "command " + std::string(line.substr(start)));
  if (line.size() > kMaxLineChars) return Result(ResultCode::kError, atUs, wire);
  Command command{upper.substr(start + 2), 0};
  while (!command.Done()) {
    if (!RunCommand(command, atUs, wire)) return;
  }
  Result(ResultCode::kOk, atUs, wire);
}

// One command; false when it has answered the line itself (an error, a dial
// that stays on line, a reset).
bool SimulatedModem::RunCommand(Command& command, uint64_t atUs, SerialReceiver& wire) {
  const char letter = command.Next();
  switch (letter) {
    case ' ':
      return true;
    case 'E':
      settings_.echo = command.Number() != 0;
      return true;
    case 'V':
      settings_.verbose = command.Number() != 0;
      return true;
    case 'Q':
      settings_.quiet = command.Number() != 0;
      return true;
    case 'M':
      settings_.speaker = command.Number();
      LogEvent(atUs, "speaker M" + std::to_string(settings_.speaker));
      return true;
    case 'L':
    case 'X':
      (void)command.Number();
      return true;
    case 'H':
      Hook(command.Number() == 1, atUs);
      return true;
    case 'I':
      (void)command.Number();
      Reply(kIdentity, atUs, wire);
      return true;
    case 'Z':
      (void)command.Number();
      settings_ = Settings{};
      Hook(false, atUs);
      LogEvent(atUs, "reset");
      Result(ResultCode::kOk, atUs, wire);
      return false;  // the rest of the line is not read after a reset
    case '&':
      if (!std::isalpha(static_cast<unsigned char>(command.Next()))) break;
      if (command.text[command.at - 1] == 'F') settings_ = Settings{};
      (void)command.Number();
      return true;
    case 'S': {
      const auto reg = static_cast<size_t>(command.Number());
      if (reg >= settings_.s.size()) break;
      if (command.Peek() == '?') {
        command.Next();
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", settings_.s[reg]);
        Reply(digits, atUs, wire);
        return true;
      }
      if (command.Next() != '=') break;
      settings_.s[reg] = command.Number() & 0xFF;
      return true;
    }
    case 'D':
      return Dial(command, atUs, wire);
    default:
      break;
  }
  Result(ResultCode::kError, atUs, wire);
  return false;
}

// D, DT, DP: the dial string runs to ";" (back to command mode, the line goes
// on) or to the end of the line (the modem waits for a carrier).
bool SimulatedModem::Dial(Command& command, uint64_t atUs, SerialReceiver& wire) {
  std::string method = "tone";
  if (command.Peek() == 'T' || command.Peek() == 'P') method = command.Next() == 'P' ? "pulse" : "tone";
  std::string number;
  while (!command.Done() && command.Peek() != ';') {
    const char c = command.Next();
    if (!std::isdigit(static_cast<unsigned char>(c)) && kDialModifiers.find(c) == std::string_view::npos) {
      Result(ResultCode::kError, atUs, wire);
      return false;
    }
    number += c;
  }
  lastDialled_ = number;
  Hook(true, atUs);
  LogEvent(atUs, "dial " + number + " (" + method + ")");
  if (command.Peek() == ';') {
    command.Next();
    return true;
  }
  Hook(false, atUs + kCarrierWaitUs);
  Result(ResultCode::kNoCarrier, atUs + kCarrierWaitUs, wire);
  return false;
}

void SimulatedModem::Hook(bool offHook, uint64_t atUs) {
  if (offHook == offHook_) return;
  offHook_ = offHook;
  LogEvent(atUs, offHook ? "off hook" : "on hook");
}

// An information line: CR LF around it in verbose mode, CR after it otherwise.
void SimulatedModem::Reply(std::string_view text, uint64_t atUs, SerialReceiver& wire) {
  if (knobs_.silent) return;
  const bool framed = settings_.verbose && !knobs_.crOnlyReplies;
  std::string bytes = knobs_.garbage;
  bytes += framed ? "\r\n" + std::string(text) + "\r\n" : std::string(text) + "\r";
  const uint64_t replyUs = atUs + uint64_t{knobs_.replyDelayMs} * 1000;
  for (const char c : bytes) LogByte(replyUs, "<<", static_cast<uint8_t>(c));
  wire.Receive(bytes, replyUs);
}

void SimulatedModem::Result(ResultCode code, uint64_t atUs, SerialReceiver& wire) {
  const auto index = static_cast<size_t>(code);
  LogEvent(atUs, "result " + std::string(kResultTexts[index]));
  if (settings_.quiet) return;
  Reply(settings_.verbose ? kResultTexts[index] : std::to_string(index), atUs, wire);
}

// "  12.345678 >> 41 A": the time in seconds, the direction (>> from the
// computer, << to it), the byte in hex and, when printable, as a character.
void SimulatedModem::LogByte(uint64_t atUs, std::string_view direction, uint8_t byte) {
  if (!LogReady()) return;
  char text[48];
  std::snprintf(text, sizeof text, "%11.6f %.*s %02X", static_cast<double>(atUs) / 1e6,
                static_cast<int>(direction.size()), direction.data(), byte);
  log_ << text;
  if (byte >= 0x20 && byte < 0x7F) log_ << ' ' << static_cast<char>(byte);
  log_ << '\n';
  log_.flush();
}

void SimulatedModem::LogEvent(uint64_t atUs, std::string_view text) {
  if (!LogReady()) return;
  char stamp[24];
  std::snprintf(stamp, sizeof stamp, "%11.6f", static_cast<double>(atUs) / 1e6);
  log_ << stamp << " -- " << text << "\n";
  log_.flush();
}

}  // namespace txpc::machine
