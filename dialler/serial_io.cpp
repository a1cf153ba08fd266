/*
 * Moves bytes between the UART and the program, with a ring buffer in DOS memory on the receiving
 * side. ReceiveInterrupt fills the ring at writeIndex while CommRead and CommReadLine empty it at
 * readIndex; count, changed by both sides, says how many bytes are unread. With a handshake, the
 * handler asks the far end to pause above highMark, and the readers call LetSenderGo, which lets
 * it resume at lowMark. Sending has no buffer: CommWrite waits for the UART before each byte.
 * Apart from CommDelay, the Comm functions here work on the selected channel and start by clearing
 * commError.
 */
#include <algorithm>

#include "dialler/serial_library.h"
#include "machine/clock.h"
#include "machine/machine.h"

namespace txpc::dialler {
namespace {

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kDataReady = 0x01;
constexpr uint8_t kHoldingEmpty = 0x20;
constexpr uint8_t kClearToSend = 0x10;
constexpr uint8_t kRts = 0x02;
constexpr uint16_t kPicCommandPort = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr size_t kMaxLineBytes = 256;
constexpr uint32_t kTicksPerTimeoutUnit = 16;
constexpr uint32_t kLineFeedWaitTicks = 9;

// Every operation on a channel starts here: 0, or 52 when it is not open.
bool RequireOpen(SerialLibrary& comm) {
  comm.commError = kCommOk;
  if (comm.Selected().open != 0) return true;
  comm.commError = kCommNotOpen;
  return false;
}

uint8_t TakeByte(SerialLibrary& comm, SerialChannel& channel) {
  const uint8_t byte = comm.Machine().Peek8(channel.bufferSegment, channel.readIndex);
  channel.readIndex =
      static_cast<uint16_t>(channel.readIndex + 1 == channel.size ? 0 : channel.readIndex + 1);
  // One indivisible decrement: no delivery point lies inside it.
  --channel.count;
  return byte;
}

bool Sendable(SerialLibrary& comm, const SerialChannel& channel) {
  machine::Machine& pc = comm.Machine();
  // The transmit register has to be empty first, or the new byte would overwrite one still
  // waiting. Without a handshake remoteStopped stays 0, so this test alone decides.
  if ((pc.In8(channel.lineStatusPort) & kHoldingEmpty) == 0) return false;
  if (channel.handshake == Handshake::kRtsCts) return (pc.In8(channel.modemStatusPort) & kClearToSend) != 0;
  return channel.remoteStopped == 0;
}

}  // namespace

// The BIOS tick count at 0040:006C, about 18.2 a second, which starts again from 0 at midnight.
uint32_t ReadTicks(machine::Machine& pc) { return pc.Peek32(0x0040, 0x006C); }

uint32_t TicksSince(machine::Machine& pc, uint32_t mark) {
  const uint32_t now = ReadTicks(pc);
  // A count below the mark means midnight has passed. With N ticks a day, a mark of N - 10 and a
  // count of 5 give 15. Spans of a day or more cannot be told apart from shorter ones.
  return now >= mark ? now - mark : now + static_cast<uint32_t>(machine::MachineClock::kTicksPerDay) - mark;
}

void ReceiveInterrupt(SerialLibrary& comm, SerialChannel& channel) {
  machine::Machine& pc = comm.Machine();
  do {
    const uint8_t byte = pc.In8(channel.dataPort);
    // The byte is stored before it is examined. XOFF, and the XON that ends a pause, leave
    // writeIndex where it is, so the next byte replaces them and the reader does not get them.
    pc.Poke8(channel.bufferSegment, channel.writeIndex, byte);
    if (channel.handshake == Handshake::kXonXoff) {
      if (byte == kXoff) {
        channel.remoteStopped = -1;
        continue;
      }
      if (byte == kXon && channel.remoteStopped != 0) {
        channel.remoteStopped = 0;
        continue;
      }
      // Any other byte also ends the pause, so sending resumes even if the XON was lost. An XON
      // that arrives without a pause is kept as data.
      channel.remoteStopped = 0;
    }
    channel.writeIndex =
        static_cast<uint16_t>(channel.writeIndex + 1 == channel.size ? 0 : channel.writeIndex + 1);
    if (channel.count == channel.size) {
      // The byte took the oldest unread one's place, so it is read first.
      channel.overflow = -1;
      continue;
    }
    ++channel.count;
    // With a 128-byte buffer highMark is 64, so the 65th unread byte triggers the request and 63
    // places are left for what is still on its way.
    if (channel.handshake != Handshake::kNone && channel.count > channel.highMark) {
      channel.throttled = -1;
      if (channel.handshake == Handshake::kXonXoff) {
        pc.Out8(channel.dataPort, kXoff);
      } else {
        pc.Out8(channel.modemControlPort, pc.In8(channel.modemControlPort) & static_cast<uint8_t>(~kRts));
      }
    }
  } while ((pc.In8(channel.lineStatusPort) & kDataReady) != 0);
  // The 8259 holds back further interrupts of this level until it gets this command, so it comes
  // after the loop has emptied the UART.
  pc.Out8(kPicCommandPort, kEndOfInterrupt);
}

void LetSenderGo(SerialLibrary& comm, SerialChannel& channel) {
  // The gap between highMark and lowMark keeps the far end from being stopped and started at every
  // byte. Nothing is sent unless the handler had asked for a pause.
  if (channel.handshake == Handshake::kNone || channel.throttled == 0 || channel.count > channel.lowMark)
    return;
  machine::Machine& pc = comm.Machine();
  if (channel.handshake == Handshake::kXonXoff) {
    pc.Out8(channel.dataPort, kXon);
  } else {
    pc.Out8(channel.modemControlPort, pc.In8(channel.modemControlPort) | kRts);
  }
  channel.throttled = 0;
}

uint16_t CommCount(SerialLibrary& comm) {
  if (!RequireOpen(comm)) return 0;
  // A result of 0 can mean an empty buffer or a closed channel; commError tells them apart.
  return comm.Selected().count;
}

std::string CommRead(SerialLibrary& comm, int16_t n) {
  if (!RequireOpen(comm)) return {};
  SerialChannel& channel = comm.Selected();
  if (channel.count == 0) {
    comm.commError = kCommNothingToRead;
    return {};
  }
  // The empty buffer is tested earlier, so a request for 0 bytes still sets kCommNothingToRead
  // when nothing is waiting.
  if (n <= 0) return {};
  machine::Machine& pc = comm.Machine();
  const uint16_t take = std::min<uint16_t>(static_cast<uint16_t>(n), channel.count);
  std::string bytes;
  bytes.reserve(take);
  // Two pieces when the bytes pass the buffer's end.
  const uint16_t first = std::min<uint16_t>(take, static_cast<uint16_t>(channel.size - channel.readIndex));
  for (uint16_t i = 0; i < first; ++i)
    bytes += static_cast<char>(pc.Peek8(channel.bufferSegment, channel.readIndex + i));
  for (uint16_t i = 0; i < take - first; ++i) bytes += static_cast<char>(pc.Peek8(channel.bufferSegment, i));
  channel.readIndex = static_cast<uint16_t>((channel.readIndex + take) % channel.size);
  {
    // The handler adds to count, so an interrupt between reading and storing it here would lose a
    // received byte.
    const machine::InterruptsOff off(pc);
    channel.count = static_cast<uint16_t>(channel.count - take);
  }
  LetSenderGo(comm, channel);
  return bytes;
}

void CommReadLine(SerialLibrary& comm, std::string& line, int16_t timeout) {
  if (!RequireOpen(comm)) return;
  SerialChannel& channel = comm.Selected();
  machine::Machine& pc = comm.Machine();
  // A timeout of 0 waits without limit. The time runs from the start of the call, not from the
  // last byte, and is looked at while the buffer is empty.
  const uint32_t limit = static_cast<uint32_t>(static_cast<uint16_t>(timeout)) * kTicksPerTimeoutUnit;
  const uint32_t start = ReadTicks(pc);
  std::string stored;
  bool sawCr = false;
  while (stored.size() < kMaxLineBytes) {
    if (channel.count == 0) {
      // The tick count is read on every round, which also lets time pass.
      if (TicksSince(pc, start) > limit && limit != 0) {
        comm.commError = kCommTimeOut;
        break;
      }
      continue;
    }
    const uint8_t byte = TakeByte(comm, channel);
    if (byte == kCr) {
      sawCr = true;
      break;
    }
    stored += static_cast<char>(byte);
  }
  if (sawCr) {
    const uint32_t crMark = ReadTicks(pc);
    // The line feed may still be on the wire after the CR, so it gets up to 9 ticks. It is looked
    // at before it is taken, because another byte belongs to the next line.
    while (channel.count == 0 && TicksSince(pc, crMark) < kLineFeedWaitTicks) {
    }
    if (channel.count != 0 && pc.Peek8(channel.bufferSegment, channel.readIndex) == kLf)
      TakeByte(comm, channel);
  }
  // A timeout or 256 bytes without a CR also end up here, so the caller gets what had arrived. On
  // a closed channel the caller's string is left alone.
  line = stored;
  LetSenderGo(comm, channel);
}

void CommWrite(SerialLibrary& comm, std::string_view text) {
  if (!RequireOpen(comm) || text.empty()) return;
  SerialChannel& channel = comm.Selected();
  machine::Machine& pc = comm.Machine();
  // A write that timed out goes on where it stopped if the same text comes again. If "ATZ" stopped
  // at position 3, the next call sends just the "Z"; a different text starts at 1.
  if (static_cast<int>(text.size()) < comm.resumePosition || text != comm.resumeText) comm.resumePosition = 1;
  for (; comm.resumePosition <= static_cast<int>(text.size()); ++comm.resumePosition) {
    // The mark is taken anew for each byte, so the timeout limits the wait for one byte and not
    // the whole text.
    const uint32_t mark = ReadTicks(pc);
    while (!Sendable(comm, channel)) {
      if (TicksSince(pc, mark) >= comm.writeTimeoutTicks) {
        comm.commError = kCommTimeOut;
        comm.resumeText = std::string(text);
        return;
      }
    }
    pc.Out8(channel.dataPort, static_cast<uint8_t>(text[comm.resumePosition - 1]));
  }
  comm.resumePosition = 1;
  // Forgetting the text makes a later write of the same string start from its first byte.
  comm.resumeText.clear();
}

void CommFlush(SerialLibrary& comm) {
  if (!RequireOpen(comm)) return;
  SerialChannel& channel = comm.Selected();
  {
    // The handler must not see some of these values cleared and others not.
    const machine::InterruptsOff off(comm.Machine());
    channel.writeIndex = channel.readIndex = channel.count = 0;
    channel.overflow = 0;
  }
  LetSenderGo(comm, channel);
}

// |ticks| changes of the tick count's low byte.
void CommDelay(SerialLibrary& comm, int16_t ticks) {
  machine::Machine& pc = comm.Machine();
  int remaining = ticks < 0 ? -ticks : ticks;
  uint8_t last = pc.Peek8(0x0040, 0x006C);
  while (remaining > 0) {
    const uint8_t now = pc.Peek8(0x0040, 0x006C);
    // Counting changes needs no special case at midnight. The first change may come at once, so
    // the wait can be up to one tick shorter than asked.
    if (now == last) continue;
    last = now;
    --remaining;
  }
}

}  // namespace txpc::dialler
