#pragma once
// The serial-port library: up to two channels on 8250 UARTs at COM1-COM4,
// programmed through their ports. A receive interrupt handler of each channel
// fills a ring buffer in a DOS memory block; the program takes bytes out as a
// count, a block or a line, and sends by polling one byte at a time with a
// time-out. RTS/CTS or XON/XOFF throttle the sender. Every operation works on
// the selected channel and leaves its result in commError; the library never
// stops the program. At the program's end every open channel is closed and
// the vectors, the 8259 mask and the UART registers are as they were.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dialler/open_string.h"
#include "machine/address.h"
#include "machine/interrupts.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine
namespace txpc::runtime {
class Runtime;
}  // namespace txpc::runtime

namespace txpc::dialler {

// commError's numbers.
inline constexpr int16_t kCommOk = 0;
inline constexpr int16_t kCommBadArgument = 5;
inline constexpr int16_t kCommNoMemory = 7;
inline constexpr int16_t kCommTimeOut = 24;
inline constexpr int16_t kCommNotOpen = 52;
inline constexpr int16_t kCommNoUart = 54;
inline constexpr int16_t kCommNothingToRead = 62;

struct SerialChannel {
  int16_t open = 0;
  int16_t overflow = 0;
  uint16_t bufferSegment = 0;
  int16_t port = 0;
  uint8_t vector = 0;
  uint16_t writeIndex = 0;
  uint16_t readIndex = 0;
  uint16_t count = 0;
  uint16_t size = 128;
  Handshake handshake = Handshake::kNone;
  int16_t throttled = 0;
  int16_t remoteStopped = 0;
  uint16_t dataPort = 0;
  uint16_t interruptEnablePort = 0;
  uint16_t interruptIdPort = 0;
  uint16_t lineControlPort = 0;
  uint16_t modemControlPort = 0;
  uint16_t lineStatusPort = 0;
  uint16_t modemStatusPort = 0;
  uint16_t highMark = 64;
  uint16_t lowMark = 32;
  machine::FarPtr savedVector{};
  bool savedMasked = false;
  uint8_t savedInterruptEnable = 0;
  uint8_t savedLineControl = 0;
  uint8_t savedModemControl = 0;
  // What the open took from the program's memory pool, given back at the close.
  uint32_t poolBytesTaken = 0;
};

// The library's state, one copy for the running program. The end routine an
// open registers keeps it alive until the runtime has run it, however the
// program ends.
class SerialLibrary : public std::enable_shared_from_this<SerialLibrary> {
 public:
  static constexpr int kChannels = 2;
  static constexpr uint32_t kWriteTimeoutTicks = 90;

  static std::shared_ptr<SerialLibrary> Create(runtime::Runtime& rt) {
    return std::shared_ptr<SerialLibrary>(new SerialLibrary(rt));
  }
  SerialLibrary(const SerialLibrary&) = delete;
  SerialLibrary& operator=(const SerialLibrary&) = delete;

  runtime::Runtime& Rt() { return rt_; }
  machine::Machine& Machine();

  int16_t commError = kCommOk;
  int16_t selectedChannel = 1;
  std::array<int16_t, kChannels> irq{};  // recorded while open, 0 for none
  uint32_t writeTimeoutTicks = kWriteTimeoutTicks;
  int16_t resumePosition = 1;
  // The text a time-out left unfinished; another text starts from its first byte.
  std::string resumeText;
  // The handshake word of the last open that named one.
  std::string handshakeWord;
  std::array<SerialChannel, kChannels> channels{};
  std::array<machine::ServiceHandle, kChannels> handlers;

  SerialChannel& Selected() { return channels[selectedChannel - 1]; }

 private:
  explicit SerialLibrary(runtime::Runtime& rt) : rt_(rt) {}

  runtime::Runtime& rt_;
};

void CommSelect(SerialLibrary& comm, int16_t channel);
void GetComBases(SerialLibrary& comm, uint16_t& com1, uint16_t& com2, uint16_t& com3, uint16_t& com4);
void CommOpen(SerialLibrary& comm, std::string_view openString);
void CommClose(SerialLibrary& comm);
void CommCloseAll(SerialLibrary& comm);
uint16_t CommCount(SerialLibrary& comm);
std::string CommRead(SerialLibrary& comm, int16_t n);
void CommReadLine(SerialLibrary& comm, std::string& line, int16_t timeout);
void CommWrite(SerialLibrary& comm, std::string_view text);
void CommFlush(SerialLibrary& comm);
void CommDelay(SerialLibrary& comm, int16_t ticks);

// Used by the reads and the open: the receive handler's work for one
// interrupt, and letting a stopped sender go again.
void ReceiveInterrupt(SerialLibrary& comm, SerialChannel& channel);
void LetSenderGo(SerialLibrary& comm, SerialChannel& channel);
// The BIOS tick count (0040:006C), and the ticks since a mark of it across midnight.
uint32_t ReadTicks(machine::Machine& pc);
uint32_t TicksSince(machine::Machine& pc, uint32_t mark);

}  // namespace txpc::dialler
