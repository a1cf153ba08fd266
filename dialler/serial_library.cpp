/*
 * Opens and closes serial channels and keeps what is needed to undo an open. CommOpen parses the
 * string, picks base address and IRQ, and records the IRQ; PrepareChannel then gets the memory and
 * sets the line, and Attach connects the interrupt handler last. Until Attach runs, a failure can
 * be undone with GiveBack and the saved line control. CommClose restores the UART registers, the
 * interrupt mask and the vector from the channel. Functions without a channel argument use
 * selectedChannel, which counts from 1, while the arrays count from 0.
 */
#include "dialler/serial_library.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "machine/regs.h"
#include "runtime/runtime.h"

namespace txpc::dialler {
namespace {

constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kPicMaskPort = 0x21;
constexpr uint16_t kMinBufferBytes = 128;
constexpr uint16_t kDefaultCom3 = 0x3E8;
constexpr uint16_t kDefaultCom4 = 0x2E8;
constexpr uint16_t kCom2Base = 0x2F8;
constexpr int32_t kUartClock = 115'200;
constexpr uint8_t kDivisorLatch = 0x80;
// On a PC, OUT2 gates the UART's interrupt line to the 8259; without that bit no receive interrupt
// would arrive.
constexpr uint8_t kDtrRtsOut2 = 0x0B;
constexpr uint8_t kReceiveInterruptOnly = 0x01;
constexpr uint32_t kPoolOverheadBytes = 32;

machine::Regs DosCall(machine::Machine& pc, machine::Regs regs) {
  pc.Int(0x21, regs);
  return regs;
}

machine::FarPtr GetVector(machine::Machine& pc, uint8_t vector) {
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x3500 | vector);  // INT 21h AH=35h: get vector, ES:BX
  regs = DosCall(pc, regs);
  return machine::FarPtr{regs.es, regs.bx};
}

void SetVector(machine::Machine& pc, uint8_t vector, machine::FarPtr handler) {
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x2500 | vector);  // INT 21h AH=25h: set vector from DS:DX
  regs.ds = handler.seg;
  regs.dx = handler.off;
  DosCall(pc, regs);
}

struct PortChoice {
  uint16_t base = 0;
  int16_t irq = 0;
};

// COM1 answers on IRQ4, unless the BIOS lists it where COM2 normally is.
std::optional<PortChoice> ChoosePort(int16_t port, const std::array<uint16_t, 4>& bases) {
  // COM1 and COM3 normally share IRQ4, and COM2 and COM4 share IRQ3. CommOpen refuses an IRQ
  // already in use, so two ports of such a pair cannot be open together.
  switch (port) {
    case 1:
      return PortChoice{bases[0], static_cast<int16_t>(bases[0] == kCom2Base ? 3 : 4)};
    case 2:
      return PortChoice{bases[1], 3};
    case 3:
      return PortChoice{bases[2], 4};
    case 4:
      return PortChoice{bases[3], 3};
    default:
      return std::nullopt;
  }
}

void SetPorts(SerialChannel& channel, uint16_t base) {
  channel.dataPort = base;
  channel.interruptEnablePort = base + 1;
  channel.interruptIdPort = base + 2;
  channel.lineControlPort = base + 3;
  channel.modemControlPort = base + 4;
  channel.lineStatusPort = base + 5;
  channel.modemStatusPort = base + 6;
}

// Word length, parity and stop bits as line control bits; nothing for a
// field the UART has no setting for.
std::optional<uint8_t> LineControlFor(const OpenStringFields& fields) {
  // 8 data bits, no parity and 1 stop bit give 0x03; 7 bits, even parity and 2 stop bits give 0x02
  // | 0x18 | 0x04 = 0x1E.
  uint8_t value = 0;
  if (fields.dataBits < '5' || fields.dataBits > '8') return std::nullopt;
  value |= static_cast<uint8_t>(fields.dataBits - '5');
  switch (fields.parity) {
    case 'N':
      break;
    case 'O':
      value |= 0x08;
      break;
    case 'E':
      value |= 0x18;
      break;
    default:
      return std::nullopt;
  }
  if (fields.stopBits == '2') {
    value |= 0x04;
  } else if (fields.stopBits != '1') {
    return std::nullopt;
  }
  return value;
}

// With interrupts off: the divisor through the latch, read back to find a UART.
int16_t SetUpLine(machine::Machine& pc, const SerialChannel& channel, const OpenStringFields& fields) {
  const std::optional<uint8_t> lineControl = LineControlFor(fields);
  if (!lineControl) return kCommBadArgument;
  // Above 115200 the quotient is 0, which is no usable divisor. 9600 gives 12 and 115200 gives 1.
  if (fields.speed <= 0 || kUartClock / fields.speed == 0) return kCommBadArgument;
  const auto divisor = static_cast<uint16_t>(kUartClock / fields.speed);
  const machine::InterruptsOff off(pc);
  // While the latch bit is set, the data and interrupt enable ports reach the two divisor bytes.
  // For speed 300 the divisor is 384, sent as 0x80 and then 0x01.
  pc.Out8(channel.lineControlPort, static_cast<uint8_t>(*lineControl | kDivisorLatch));
  pc.Out8(channel.dataPort, static_cast<uint8_t>(divisor));
  // This return leaves the latch bit set; CommOpen's failure path writes the saved line control
  // back.
  if (pc.In8(channel.dataPort) != static_cast<uint8_t>(divisor)) return kCommNoUart;
  pc.Out8(channel.interruptEnablePort, static_cast<uint8_t>(divisor >> 8));
  // Writing the line control without the latch bit gives both ports their normal meaning again,
  // which Attach relies on.
  pc.Out8(channel.lineControlPort, *lineControl);
  return kCommOk;
}

void FreeBlock(machine::Machine& pc, uint16_t segment) {
  machine::Regs regs;
  regs.ax = 0x4900;  // INT 21h AH=49h: free the block at ES
  regs.es = segment;
  DosCall(pc, regs);
}

// The buffer and the pool's share back; the IRQ record cleared.
void GiveBack(SerialLibrary& comm, SerialChannel& channel) {
  // Zero stands for "not held" in both fields, so this works after an open that failed halfway,
  // and a second call frees nothing twice.
  if (channel.bufferSegment != 0) FreeBlock(comm.Machine(), channel.bufferSegment);
  channel.bufferSegment = 0;
  if (channel.poolBytesTaken != 0) comm.Rt().SetMem(static_cast<int32_t>(channel.poolBytesTaken));
  channel.poolBytesTaken = 0;
  // The channel being given back has to be the selected one, because the record is found through
  // selectedChannel.
  comm.irq[comm.selectedChannel - 1] = 0;
}

// Steps 7 to 10 of an open: memory, marks, the saved registers, the line.
int16_t PrepareChannel(SerialLibrary& comm, SerialChannel& channel, const OpenStringFields& fields) {
  machine::Machine& pc = comm.Machine();
  if (fields.bufferBytes)
    channel.size = static_cast<uint16_t>(std::clamp<int32_t>(*fields.bufferBytes, 0, 0xFFF0));
  // Without an RB option the channel's size so far is kept. The minimum of 128 also keeps
  // highMark, size - 64, above lowMark.
  if (channel.size < kMinBufferBytes) channel.size = kMinBufferBytes;
  const uint32_t before = comm.Rt().SetMem(0);
  // What is recorded is the real fall in the pool's size, which may differ from the amount asked
  // for, so GiveBack returns just what was taken.
  channel.poolBytesTaken =
      before - comm.Rt().SetMem(-static_cast<int32_t>(channel.size + kPoolOverheadBytes));
  machine::Regs regs;
  regs.ax = 0x4800;  // INT 21h AH=48h: allocate BX paragraphs
  // 128 bytes ask for 9 paragraphs, one more than needed. The largest size, 0xFFF0, gives 4096
  // paragraphs, exactly 64K, so 16-bit offsets reach the whole buffer.
  regs.bx = static_cast<uint16_t>(channel.size / 16 + 1);
  regs = DosCall(pc, regs);
  if (regs.Carry()) return kCommNoMemory;
  channel.bufferSegment = regs.ax;
  channel.highMark = static_cast<uint16_t>(channel.size - 64);
  channel.lowMark = 32;
  // The word lives in the library, not in the channel: an open string without one uses the word of
  // an earlier open.
  if (fields.handshakeWord) comm.handshakeWord = *fields.handshakeWord;
  channel.handshake = HandshakeOf(comm.handshakeWord);
  channel.savedInterruptEnable = pc.In8(channel.interruptEnablePort);
  channel.savedLineControl = pc.In8(channel.lineControlPort);
  channel.savedModemControl = pc.In8(channel.modemControlPort);
  // From here on the saved registers are valid, and CommOpen takes a nonzero open as the sign that
  // line control has to be put back. Running out of memory returns earlier and leaves the UART
  // alone.
  channel.open = -1;
  // The ring has to be empty before Attach lets the handler write to it.
  channel.writeIndex = channel.readIndex = channel.count = 0;
  channel.overflow = channel.throttled = channel.remoteStopped = 0;
  return SetUpLine(pc, channel, fields);
}

// The handler takes the vector; the UART and the 8259 are opened to it.
void Attach(SerialLibrary& comm, SerialChannel& channel, int16_t irq) {
  machine::Machine& pc = comm.Machine();
  const int index = comm.selectedChannel - 1;
  comm.handlers[index] =
      pc.Interrupts().Install([&comm, &channel](machine::Regs&) { ReceiveInterrupt(comm, channel); });
  // The old vector is read before the new one is set, since CommClose needs it.
  channel.savedVector = GetVector(pc, channel.vector);
  SetVector(pc, channel.vector, comm.handlers[index].Address());
  pc.Cli();
  // The two reads that follow clear an old line error and a leftover byte, so that they do not
  // count as the first reception.
  pc.Out8(channel.modemControlPort, kDtrRtsOut2);
  (void)pc.In8(channel.lineStatusPort);
  (void)pc.In8(channel.dataPort);
  const uint8_t mask = pc.In8(kPicMaskPort);
  const auto bit = static_cast<uint8_t>(1 << irq);
  // For IRQ4 the bit is 0x10. A set bit means masked, and its old state decides whether CommClose
  // masks the line again.
  channel.savedMasked = (mask & bit) != 0;
  pc.Out8(kPicMaskPort, mask & static_cast<uint8_t>(~bit));
  // The UART's own enable comes last, when vector, modem control and mask are ready for an
  // interrupt.
  pc.Out8(channel.interruptEnablePort, kReceiveInterruptOnly);
  pc.Sti();
  // The captured shared_ptr keeps the library alive until the end routine has run. Channels closed
  // by then are passed over by CommClose.
  comm.Rt().AddEndRoutine("CommCloseAll", [library = comm.shared_from_this()] { CommCloseAll(*library); });
}

}  // namespace

machine::Machine& SerialLibrary::Machine() { return rt_.Machine(); }

void CommSelect(SerialLibrary& comm, int16_t channel) {
  // A bad number leaves the selection as it was. A good one does not clear an earlier commError.
  if (channel < 1 || channel > SerialLibrary::kChannels) {
    comm.commError = kCommBadArgument;
    return;
  }
  comm.selectedChannel = channel;
}

void GetComBases(SerialLibrary& comm, uint16_t& com1, uint16_t& com2, uint16_t& com3, uint16_t& com4) {
  machine::Machine& pc = comm.Machine();
  // The BIOS keeps the four base addresses as words from 0040:0000; 0 means that no port was
  // found.
  com1 = pc.Peek16(kBiosDataSegment, 0x0000);
  com2 = pc.Peek16(kBiosDataSegment, 0x0002);
  com3 = pc.Peek16(kBiosDataSegment, 0x0004);
  com4 = pc.Peek16(kBiosDataSegment, 0x0006);
}

// A failed open undoes all it did: the IRQ record, the memory, the line
// control, and interrupts are on again.
void CommOpen(SerialLibrary& comm, std::string_view openString) {
  comm.commError = kCommOk;
  SerialChannel& channel = comm.Selected();
  // An open channel is left untouched here. The same code, kCommNotOpen, also answers an IRQ that
  // another channel holds.
  if (channel.open != 0) {
    comm.commError = kCommNotOpen;
    return;
  }
  if (openString.empty()) {
    comm.commError = kCommBadArgument;
    return;
  }
  std::array<uint16_t, 4> bases{};
  GetComBases(comm, bases[0], bases[1], bases[2], bases[3]);
  // Ports 3 and 4 get their usual addresses when the BIOS lists none. Ports 1 and 2 have no such
  // default, and a base of 0 fails below.
  if (bases[2] == 0) bases[2] = kDefaultCom3;
  if (bases[3] == 0) bases[3] = kDefaultCom4;
  const std::optional<OpenStringFields> fields = ParseOpenString(openString);
  // A character that is no digit gives a number outside 1 to 4; a blank gives -16, which
  // ChoosePort refuses.
  const std::optional<PortChoice> choice =
      fields ? ChoosePort(static_cast<int16_t>(fields->portDigit - '0'), bases) : std::nullopt;
  if (!choice) {
    comm.commError = kCommBadArgument;
    return;
  }
  // A free entry holds 0, which cannot match, because the choice is 3 or 4.
  for (const int16_t taken : comm.irq) {
    if (taken == choice->irq) {
      comm.commError = kCommNotOpen;
      return;
    }
  }
  // Failures above this line return directly, with nothing to undo; later ones go through
  // GiveBack, which clears this entry.
  comm.irq[comm.selectedChannel - 1] = choice->irq;
  channel.port = static_cast<int16_t>(fields->portDigit - '0');
  // IRQ 0 to 7 arrive at vectors 0x08 to 0x0F on a PC, so IRQ4 uses 0x0C.
  channel.vector = static_cast<uint8_t>(0x08 + choice->irq);
  int16_t error = choice->base == 0 ? kCommBadArgument : kCommOk;
  if (error == kCommOk) {
    SetPorts(channel, choice->base);
    error = PrepareChannel(comm, channel, *fields);
  }
  if (error != kCommOk) {
    comm.commError = error;
    if (channel.open != 0) comm.Machine().Out8(channel.lineControlPort, channel.savedLineControl);
    channel.open = 0;
    GiveBack(comm, channel);
    comm.Machine().Sti();
    return;
  }
  Attach(comm, channel, choice->irq);
}

void CommClose(SerialLibrary& comm) {
  comm.commError = kCommOk;
  SerialChannel& channel = comm.Selected();
  if (channel.open == 0) return;
  machine::Machine& pc = comm.Machine();
  // Read before GiveBack, which sets the entry to 0; the mask bit below still needs it.
  const int16_t irq = comm.irq[comm.selectedChannel - 1];
  channel.open = 0;
  GiveBack(comm, channel);
  {
    const machine::InterruptsOff off(pc);
    // If the line was already unmasked before the open, it stays so.
    if (channel.savedMasked) pc.Out8(kPicMaskPort, pc.In8(kPicMaskPort) | static_cast<uint8_t>(1 << irq));
    // The latch bit is still clear at this point, so this reaches the interrupt enable register
    // and not the divisor. The saved line control may therefore be written only afterwards.
    pc.Out8(channel.interruptEnablePort, channel.savedInterruptEnable);
    pc.Out8(channel.lineControlPort, channel.savedLineControl);
    pc.Out8(channel.modemControlPort, channel.savedModemControl);
  }
  SetVector(pc, channel.vector, channel.savedVector);
  // The handler is released after the old vector is back, so the vector does not point at a
  // handler that is gone.
  comm.handlers[comm.selectedChannel - 1] = machine::ServiceHandle();
}

void CommCloseAll(SerialLibrary& comm) {
  for (int16_t channel = 1; channel <= SerialLibrary::kChannels; ++channel) {
    // CommClose acts on the selected channel, so each one is selected in turn. The last channel
    // stays selected afterwards, and commError reflects the last close alone.
    CommSelect(comm, channel);
    CommClose(comm);
  }
}

}  // namespace txpc::dialler
