#pragma once
// The simulated Hayes-style modem: AT command lines with echo, verbose or
// numeric result codes, on- and off-hook, the speaker, dialling with ";" back
// to command mode, reset, S registers. No telephone line is behind it: a dial
// that does not return to command mode ends in NO CARRIER. Dropping DTR hangs
// up. Every byte each way and every event goes to the log with its machine
// time, one line each.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "machine/config.h"
#include "machine/serial/serial_link.h"

namespace txpc::machine {

class SimulatedModem : public SerialLink {
 public:
  // Hayes result codes: the verbose text and the number.
  enum class ResultCode { kOk = 0, kConnect = 1, kRing = 2, kNoCarrier = 3, kError = 4 };
  // A dial that stays on line waits this long for a carrier that never comes.
  static constexpr uint64_t kCarrierWaitUs = 5'000'000;

  // log: empty for none. knobs: the UART's, read as they are at each reply.
  SimulatedModem(const std::filesystem::path& log, const SerialKnobs& knobs);

  void Transmit(uint8_t byte, uint64_t atUs, SerialReceiver& line) override;
  void SetModemControl(bool dtr, bool rts, uint64_t atUs, SerialReceiver& line) override;
  ModemStatus Status() override;
  std::string Describe() const override;

  bool OffHook() const { return offHook_; }
  // The last number dialled, as the dial command gave it.
  const std::string& LastDialled() const { return lastDialled_; }

 private:
  struct Settings {
    bool echo = true;
    bool verbose = true;
    bool quiet = false;
    int speaker = 1;
    std::array<int, 13> s{0, 0, 43, 13, 10, 8, 2, 50, 2, 6, 14, 95, 50};
  };
  struct Command;

  void Execute(std::string_view line, uint64_t atUs, SerialReceiver& wire);
  bool RunCommand(Command& command, uint64_t atUs, SerialReceiver& wire);
  bool Dial(Command& command, uint64_t atUs, SerialReceiver& wire);
  void Reply(std::string_view text, uint64_t atUs, SerialReceiver& wire);
  void Result(ResultCode code, uint64_t atUs, SerialReceiver& wire);
  void Echo(uint8_t byte, uint64_t atUs, SerialReceiver& wire);
  void Hook(bool offHook, uint64_t atUs);
  void LogByte(uint64_t atUs, std::string_view direction, uint8_t byte);
  void LogEvent(uint64_t atUs, std::string_view text);
  bool LogReady();

  const SerialKnobs& knobs_;
  std::filesystem::path logPath_;  // until the log is opened
  std::ofstream log_;
  Settings settings_;
  std::string line_;
  bool dtr_ = false;
  bool offHook_ = false;
  std::string lastDialled_;
};

}  // namespace txpc::machine
