/*
 * Joins an emulated serial port to a terminal descriptor of the host. Incoming bytes pass from the
 * FdReader's thread into the HostInbox, which notifies the machine; the machine's Poll then takes
 * them all and hands them to the receiver. Outgoing bytes skip the inbox and are written directly
 * by Transmit. The inbox's string is what the two threads share, under its mutex. The Open
 * functions prepare the descriptors and pass them to a TerminalBackend, which closes them once its
 * reader has stopped.
 */
#include "machine/serial/host_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace txpc::machine {
namespace {

struct SpeedCode {
  uint32_t bitsPerSecond;
  speed_t code;
};
// Must stay in ascending order: SpeedFor keeps the last entry that fits.
constexpr std::array<SpeedCode, 18> kSpeeds = {{{50, B50},
                                                {75, B75},
                                                {110, B110},
                                                {134, B134},
                                                {150, B150},
                                                {200, B200},
                                                {300, B300},
                                                {600, B600},
                                                {1200, B1200},
                                                {1800, B1800},
                                                {2400, B2400},
                                                {4800, B4800},
                                                {9600, B9600},
                                                {19200, B19200},
                                                {38400, B38400},
                                                {57600, B57600},
                                                {115200, B115200},
                                                {230400, B230400}}};

// The host's nearest speed at or below the divisor's (what the chip would
// come closest to without going faster than the far end expects).
speed_t SpeedFor(uint32_t bitsPerSecond) {
  // 14400 passes the entries up to 9600 and yields B9600; a rate under 50 fits no entry and keeps
  // B50.
  speed_t code = B50;
  for (const SpeedCode& speed : kSpeeds) {
    if (speed.bitsPerSecond <= bitsPerSecond) code = speed.code;
  }
  return code;
}

tcflag_t SizeFlag(int dataBits) {
  switch (dataBits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

void HostInbox::Push(std::string_view bytes) {
  {
    const std::lock_guard lock(mutex_);
    bytes_.append(bytes);
  }
  // Notified after the append, so the bytes are there when the machine looks, and outside the
  // lock, so a machine that wakes at once need not wait for it.
  machine_.NotifyPending();
}

std::string HostInbox::Take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(bytes_, std::string());
}

FdReader::FdReader(int fd, HostInbox& inbox) : fd_(fd), inbox_(inbox) {
  // Made before the thread starts, because Loop polls it from its first round.
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this] { Loop(); });
}

FdReader::~FdReader() {
  const uint64_t one = 1;
  if (write(wakeFd_, &one, sizeof one) < 0) {
    // The eventfd cannot be full after one write; nothing else can stop the thread.
  }
  // The wake-up descriptor may be closed only after the join, as the thread polls it until then.
  // fd_ is left open for its owner to close.
  thread_.join();
  close(wakeFd_);
}

// Ends when told to, or when the descriptor fails (a device unplugged).
void FdReader::Loop() {
  std::array<char, 512> buffer{};
  for (;;) {
    std::array<pollfd, 2> waits{{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
    if (poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the data, so a stop is obeyed even while input keeps arriving; bytes not yet
    // read are dropped.
    if (waits[1].revents != 0) return;
    if (waits[0].revents == 0) continue;
    // Takes up to 512 bytes; what remains makes the next poll return at once. A hang-up also wakes
    // the poll, and the read then gives 0 or an error, which ends the thread instead of letting it
    // spin.
    const ssize_t got = read(fd_, buffer.data(), buffer.size());
    if (got > 0) {
      inbox_.Push(std::string_view(buffer.data(), static_cast<size_t>(got)));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      return;
    }
  }
}

TerminalBackend::TerminalBackend(Machine& machine, int fd, int settingsFd)
    : fd_(fd), settingsFd_(settingsFd), inbox_(machine) {
  // Started in the body, when inbox_ is already built, since the thread may push at once.
  reader_ = std::make_unique<FdReader>(fd_, inbox_);
}

TerminalBackend::~TerminalBackend() {
  // The reader must end before its descriptor is closed, or it could read from an unrelated file
  // that was given the same number.
  reader_.reset();
  close(fd_);
  // A host device passes one descriptor for both roles, and it must be closed only once.
  if (settingsFd_ != fd_) close(settingsFd_);
}

// A byte the far end does not take in time (its buffer full) is lost, as
// on a wire without flow control.
void TerminalBackend::Transmit(uint8_t byte, uint64_t, SerialReceiver&) {
  // Only an interrupted write is repeated. The descriptors are non-blocking, so a full buffer
  // fails at once and does not stall the machine.
  while (write(fd_, &byte, 1) < 0 && errno == EINTR) {
  }
}

void ApplyLineSettings(termios& mode, const LineSettings& settings) {
  // Comes first because it sets eight bits and no parity itself; run later, it would undo the
  // flags below.
  cfmakeraw(&mode);
  mode.c_cflag |= CLOCAL | CREAD;
  // The size is a field of several bits, so the old one must be cleared: CS7 merged into a
  // leftover CS8 would remain CS8.
  mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  mode.c_cflag |= SizeFlag(settings.dataBits);
  if (settings.parity == 'E' || settings.parity == 'O') mode.c_cflag |= PARENB;
  // Odd parity needs both flags, PARENB to turn parity on and PARODD to choose it. Seven bits, 'O'
  // and two stop bits give CS7, PARENB, PARODD and CSTOPB.
  if (settings.parity == 'O') mode.c_cflag |= PARODD;
  if (settings.stopBits == 2) mode.c_cflag |= CSTOPB;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  cfsetispeed(&mode, SpeedFor(settings.bitsPerSecond));
  cfsetospeed(&mode, SpeedFor(settings.bitsPerSecond));
}

void TerminalBackend::SetLineSettings(const LineSettings& settings) {
  termios mode{};
  if (tcgetattr(settingsFd_, &mode) != 0) return;
  ApplyLineSettings(mode, settings);
  // Takes effect at once, without waiting for bytes still being sent.
  tcsetattr(settingsFd_, TCSANOW, &mode);
}

void TerminalBackend::Poll(uint64_t nowUs, SerialReceiver& line) {
  const std::string bytes = inbox_.Take();
  // All bytes gathered since the last poll get the same time, that of this poll.
  if (!bytes.empty()) line.Receive(bytes, nowUs);
}

Result<std::unique_ptr<HostDeviceBackend>, std::string> HostDeviceBackend::Open(
    Machine& machine, const std::filesystem::path& device) {
  // O_NONBLOCK also keeps the open itself from waiting for a carrier, and O_NOCTTY keeps the
  // device from becoming the process's controlling terminal.
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(Why("cannot open " + device.string()));
  termios mode{};
  // Serves as a test that the path is a terminal; the mode read is not used.
  if (tcgetattr(fd, &mode) != 0) {
    close(fd);
    return Fail(device.string() + " is not a serial device");
  }
  return std::unique_ptr<HostDeviceBackend>(new HostDeviceBackend(machine, fd, device));
}

// A device without modem lines (a pseudo-terminal, some adapters) ignores them.
void HostDeviceBackend::SetModemControl(bool dtr, bool rts, uint64_t, SerialReceiver&) {
  // The ioctls set or clear only the bits in the mask, so DTR and RTS change independently.
  int bits = TIOCM_DTR;
  ioctl(Fd(), dtr ? TIOCMBIS : TIOCMBIC, &bits);
  bits = TIOCM_RTS;
  ioctl(Fd(), rts ? TIOCMBIS : TIOCMBIC, &bits);
}

// Without modem lines the far end counts as always there.
ModemStatus HostDeviceBackend::Status() {
  int bits = 0;
  if (ioctl(Fd(), TIOCMGET, &bits) != 0)
    return ModemStatus{.cts = true, .dsr = true, .ring = false, .dcd = true};
  return ModemStatus{.cts = (bits & TIOCM_CTS) != 0,
                     .dsr = (bits & TIOCM_DSR) != 0,
                     .ring = (bits & TIOCM_RI) != 0,
                     .dcd = (bits & TIOCM_CD) != 0};
}

std::string HostDeviceBackend::Describe() const { return "the host serial device " + device_.string(); }

Result<std::unique_ptr<PtyBackend>, std::string> PtyBackend::Open(Machine& machine) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return Fail(Why("cannot open a pseudo-terminal"));
  std::array<char, 128> name{};
  // The other end can be opened only after it has been granted and unlocked.
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name.data(), name.size()) != 0) {
    close(master);
    return Fail(Why("cannot set up a pseudo-terminal"));
  }
  const int slave = open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    close(master);
    return Fail(Why(std::string("cannot open ") + name.data()));
  }
  // Only the master is read and written here. Without this, Transmit would block once nobody
  // empties the other end and its buffer fills.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<PtyBackend>(new PtyBackend(machine, master, slave, name.data()));
}

std::string PtyBackend::Describe() const { return "the pseudo-terminal " + name_; }

}  // namespace txpc::machine
