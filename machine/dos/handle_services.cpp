// File handles: create, open, close, read, write, seek, device information,
// duplicates, date and time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

using attribute::kArchive;
using attribute::kDirectory;
using attribute::kReadOnly;
using attribute::kVolume;

constexpr uint16_t kNotWrittenBit = 0x40;  // 44h 00h: the file has not been written
constexpr uint8_t kRawBit = 0x20;          // 44h 01h: a device in raw mode

// Only a missing file keeps its own error; every other host failure reads as access denied.
DosError OpenErrno(int error) { return error == ENOENT ? DosError::kFileNotFound : DosError::kAccessDenied; }

// The end a file may grow to before the drive's clusters are used up.
uint64_t AllowedEnd(const Drive& drive, uint64_t size) {
  // The sum stops at UINT64_MAX instead of wrapping: size 100 with UINT64_MAX left would otherwise
  // come out as 99.
  const uint64_t left = drive.GrowthAllowed(size);
  return left > UINT64_MAX - size ? UINT64_MAX : size + left;
}

// Asked of the host at each call, so growth through another entry for the same file is seen. A
// failing fstat counts as size 0.
uint64_t HostSize(const OpenFile& file) {
  struct stat st {};
  return ::fstat(file.fd.Get(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

// The handlers capture this, so the object must stay alive and in place for as long as the kernel
// may call them.
HandleServices::HandleServices(DosFileSystem& fs) : fs_(fs) {
  Dos& dos = fs_.Kernel();
  dos.Register(0x3C, [this](Regs& regs) { Create(regs); });
  dos.Register(0x3D, [this](Regs& regs) { Open(regs); });
  dos.Register(0x3E, [this](Regs& regs) { Close(regs); });
  dos.Register(0x3F, [this](Regs& regs) { Read(regs); });
  dos.Register(0x40, [this](Regs& regs) { Write(regs); });
  dos.Register(0x42, [this](Regs& regs) { Seek(regs); });
  dos.Register(0x44, [this](Regs& regs) { DeviceControl(regs); });
  dos.Register(0x45, [this](Regs& regs) { Duplicate(regs); });
  dos.Register(0x46, [this](Regs& regs) { ForceDuplicate(regs); });
  dos.Register(0x57, [this](Regs& regs) { DateTime(regs); });
  dos.Register(0x5B, [this](Regs& regs) { CreateNew(regs); });
}

// Serves 3Ch and 5Bh, which differ only in mustBeNew. An existing file is emptied and a missing
// one created; either way the handle is read-write.
Result<uint16_t, DosError> HandleServices::CreateHandle(const std::string& path, uint8_t attributes,
                                                        bool mustBeNew) {
  if ((attributes & (kVolume | kDirectory)) != 0) return Fail(DosError::kAccessDenied);
  auto where = fs_.Locate(path, NameUse::kNew, true);
  if (!where) return Fail(where.Error());
  Process& process = fs_.Kernel().CurrentProcess();
  OpenFile file;
  file.drive = where->drive->Index();
  file.access = AccessMode::kReadWrite;
  if (where->device) {
    file.device = where->device;
    return fs_.Files().Open(process, std::move(file));
  }
  // Asked before the host is touched: otherwise a full table would be noticed only after the file
  // had been emptied or created.
  if (!fs_.Files().HasRoom(process)) return Fail(DosError::kTooManyOpenFiles);
  auto existing = fs_.FindEntry(*where, where->name);
  if (!existing) return Fail(existing.Error());
  HostTree& tree = *where->drive->Tree();
  std::string hostName = where->name;
  if (*existing) {
    if (mustBeNew) return Fail(DosError::kFileExists);
    // The host may spell the name in another case than the canonical DOS name, so the path must
    // use the host's spelling.
    hostName = (*existing)->hostName;
    auto state = tree.Stat(where->HostPath(hostName));
    if (!state) return Fail(state.Error());
    // This has to precede the open below, which empties the file.
    if (state->directory || (state->attributes & kReadOnly) != 0) return Fail(DosError::kAccessDenied);
    auto fd = tree.OpenPath(where->HostPath(hostName), O_RDWR | O_TRUNC);
    if (!fd) return Fail(OpenErrno(fd.Error()));
    file.fd = std::move(*fd);
  } else {
    // CreateFile opens with O_EXCL, so a host entry that DOS does not see, or one that appeared
    // since the lookup, gives access denied and is not opened.
    auto fd = tree.CreateFile(where->hostDir, hostName);
    if (!fd) return Fail(DosError::kAccessDenied);
    file.fd = std::move(*fd);
  }
  const uint8_t stored = static_cast<uint8_t>(attributes | kArchive);
  // A new writable file with no stored byte already reads as archive, so attributes 0 need no
  // store. An existing file may carry an older byte and is always set. The descriptor is open by
  // now, so a file created read-only can still be written through this handle.
  if (*existing || stored != kArchive) tree.SetAttributes(where->HostPath(hostName), stored);
  struct stat st {};
  if (::fstat(file.fd.Get(), &st) == 0) file.identity = HostFileId{st.st_dev, st.st_ino};
  // Set even before a byte is written, so that the last close stamps the file with the machine's
  // time.
  file.written = true;
  return fs_.Files().Open(process, std::move(file));
}

Result<uint16_t, DosError> HandleServices::OpenHandle(const std::string& path, uint8_t mode) {
  // Bits 0-2 are the access and bits 4-6 the sharing mode: 42h gives access 2, read-write, and
  // sharing 4, deny none. Bits 3 and 7 are ignored.
  const uint8_t access = mode & 0x07;
  const uint8_t sharing = (mode >> 4) & 0x07;
  if (access > static_cast<uint8_t>(AccessMode::kReadWrite) ||
      sharing > static_cast<uint8_t>(Sharing::kDenyNone)) {
    return Fail(DosError::kInvalidAccess);
  }
  auto where = fs_.Locate(path, NameUse::kExisting, false);
  if (!where) return Fail(where.Error());
  Process& process = fs_.Kernel().CurrentProcess();
  OpenFile file;
  file.drive = where->drive->Index();
  file.access = static_cast<AccessMode>(access);
  if (where->device) {
    file.device = where->device;
    return fs_.Files().Open(process, std::move(file));
  }
  if (!fs_.Files().HasRoom(process)) return Fail(DosError::kTooManyOpenFiles);
  auto entry = fs_.FindEntry(*where, where->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  HostTree& tree = *where->drive->Tree();
  const std::string hostPath = where->HostPath((*entry)->hostName);
  auto state = tree.Stat(hostPath);
  if (!state) return Fail(state.Error());
  if (state->directory) return Fail(DosError::kAccessDenied);
  // A read-only file still opens for reading; only an access that includes writing is refused.
  if ((state->attributes & kReadOnly) != 0 && file.CanWrite()) return Fail(DosError::kAccessDenied);
  // Write-only access also opens the host file for both; ReadBytes refuses the reads by the
  // entry's access mode.
  auto fd = tree.OpenPath(hostPath, file.CanWrite() ? O_RDWR : O_RDONLY);
  if (!fd) return Fail(OpenErrno(fd.Error()));
  struct stat st {};
  // Checks the descriptor itself, since the name may lead elsewhere than it did at the Stat above.
  if (::fstat(fd->Get(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(DosError::kAccessDenied);
  file.identity = HostFileId{st.st_dev, st.st_ino};
  file.sharing = static_cast<Sharing>(sharing);
  // The check comes before the file enters the table, or it could clash with its own entry. On
  // refusal fd goes out of scope and closes.
  if (auto shared = CheckSharing(*where->drive, file); !shared) return Fail(shared.Error());
  file.fd = std::move(*fd);
  return fs_.Files().Open(process, std::move(file));
}

// A refused open with a sharing mode fails; one in compatibility mode is a
// critical error (general failure) while 59h reports the sharing violation.
Result<Done, DosError> HandleServices::CheckSharing(Drive& drive, const OpenFile& file) {
  // The identity is used without a test, so the caller must set it first, as OpenHandle does. A
  // retry asks the table again, and the loop ends when the clash is gone or the handler gives up.
  while (!fs_.Files().SharingAllows(*file.identity, file.access, file.sharing)) {
    if (file.sharing != Sharing::kCompatibility) return Fail(DosError::kSharingViolation);
    if (!fs_.RaiseCritical(drive, CriticalCode::kGeneralFailure, file.CanWrite(), DiskArea::kData,
                           DosError::kSharingViolation)) {
      return Fail(DosError::kFailOnInt24);
    }
  }
  return Done{};
}

// Returns the bytes actually read, which may be fewer than count. At the end of a file that is an
// empty vector and no error.
Result<std::vector<uint8_t>, DosError> HandleServices::ReadBytes(uint16_t handle, uint16_t count) {
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), handle);
  if (!file) return Fail(file.Error());
  OpenFile& open = **file;
  if (!open.CanRead()) return Fail(DosError::kAccessDenied);
  std::vector<uint8_t> bytes(count);
  size_t got = 0;
  if (open.device) {
    got = fs_.Devices().Read(*open.device, bytes, open.raw);
  } else {
    Drive* drive = fs_.Drives().Find(open.drive);
    if (auto medium = fs_.UseMedium(*drive, false, DiskArea::kData); !medium) return Fail(medium.Error());
    // Positions are 32-bit: nothing is read beyond 4 GiB.
    const size_t room = std::min<uint64_t>(count, (uint64_t{1} << 32) - open.position);
    // pread takes the position from the table entry, so the host descriptor's own offset plays no
    // part. At position FFFFFFF0h a count of 100h is cut to 16.
    const ssize_t n = ::pread(open.fd.Get(), bytes.data(), room, open.position);
    if (n < 0) return Fail(DosError::kAccessDenied);
    got = static_cast<size_t>(n);
    open.position += static_cast<uint32_t>(got);
  }
  bytes.resize(got);
  return bytes;
}

bool HandleServices::AtEnd(uint16_t handle) {
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), handle);
  // The result has no room for an error, so a handle that is closed or write-only counts as at its
  // end.
  if (!file || !(*file)->CanRead()) return true;
  const OpenFile& open = **file;
  // CON and AUX are never at their end here; other devices always are.
  if (open.device) return open.device->kind != DeviceKind::kCon && open.device->kind != DeviceKind::kAux;
  return open.position >= HostSize(open);
}

Result<Done, DosError> HandleServices::Truncate(OpenFile& file) {
  Drive& drive = *fs_.Drives().Find(file.drive);
  if (auto medium = fs_.UseMedium(drive, true, DiskArea::kData); !medium) return Fail(medium.Error());
  const uint64_t size = HostSize(file);
  // The size can shrink or grow to the position, but not past the quota. With size 1000 and 500
  // more allowed, position 300 gives 300 and position 2000 gives 1500.
  const uint64_t end = std::min<uint64_t>(file.position, AllowedEnd(drive, size));
  if (!drive.Tree()->Truncate(file.fd.Get(), end)) return Done{};
  file.written = true;
  HostTree::MarkArchived(file.fd.Get());
  return Done{};
}

Result<uint16_t, DosError> HandleServices::WriteToDisk(OpenFile& file, std::span<const uint8_t> bytes) {
  const uint64_t count = bytes.size();
  Drive& drive = *fs_.Drives().Find(file.drive);
  while (true) {
    if (auto medium = fs_.UseMedium(drive, true, DiskArea::kData); !medium) return Fail(medium.Error());
    // The limit counts all bytes written to the drive. With a limit of 1000 and 900 written, a
    // write of 100 passes, while one of 101 raises a write fault before any byte goes out. Each
    // retry checks the medium again too.
    const auto limit = drive.Settings().failAfterBytesWritten;
    if (!limit || drive.BytesWritten() + count <= *limit) break;
    if (!fs_.RaiseCritical(drive, CriticalCode::kWriteFault, true, DiskArea::kData)) {
      return Fail(DosError::kFailOnInt24);
    }
  }
  const uint64_t size = HostSize(file);
  // What the quota still allows: overwriting costs nothing, growing does.
  const uint64_t allowedEnd = AllowedEnd(drive, size);
  const uint64_t wanted = std::min<uint64_t>(count, (uint64_t{1} << 32) - file.position);
  // The comparison guards the unsigned subtraction. With an allowed end of 1500, 300 bytes at
  // position 1400 are cut to 100, and at 1500 or beyond nothing is written. A full drive thus
  // shows as a short count, not as an error.
  const uint64_t room =
      file.position >= allowedEnd ? 0 : std::min<uint64_t>(wanted, allowedEnd - file.position);
  const size_t done = drive.Tree()->WriteAt(file.fd.Get(), bytes.first(room), file.position);
  // Only bytes that reached the host count towards the drive's failure limit.
  drive.BytesWritten() += done;
  file.position += static_cast<uint32_t>(done);
  file.written = true;
  HostTree::MarkArchived(file.fd.Get());
  return static_cast<uint16_t>(done);
}

Result<uint16_t, DosError> HandleServices::WriteFile(uint16_t handle, std::span<const uint8_t> bytes) {
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), handle);
  if (!file) return Fail(file.Error());
  OpenFile& open = **file;
  if (!open.CanWrite()) return Fail(DosError::kAccessDenied);
  // Devices leave before the test for an empty write, as they have no size to set.
  if (open.device) return static_cast<uint16_t>(fs_.Devices().Write(*open.device, bytes));
  if (bytes.empty()) {
    // A write of no bytes sets the file's size to the position.
    if (auto done = Truncate(open); !done) return Fail(done.Error());
    return uint16_t{0};
  }
  return WriteToDisk(open, bytes);
}

Result<uint32_t, DosError> HandleServices::SeekFile(uint16_t handle, uint8_t origin, uint32_t offset) {
  if (origin > 2) return Fail(DosError::kInvalidFunction);
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), handle);
  if (!file) return Fail(file.Error());
  OpenFile& open = **file;
  // A device has no position: the seek succeeds and reports 0.
  if (open.device) return uint32_t{0};
  const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(HostSize(open), UINT32_MAX));
  // The host is not told of a seek; the next read or write uses the new position. Adding a
  // negative offset works by wrapping: origin 2, size 1000 and offset FFFFFFF6h give 990.
  const uint32_t base = origin == 0 ? 0 : origin == 1 ? open.position : size;
  // Positions are unsigned 32-bit and wrap; a position past the end is allowed.
  open.position = base + offset;
  return open.position;
}

// INT 21h AH=3Ch: create or truncate file
void HandleServices::Create(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  // The attributes are the low byte of CX. A path that cannot be read skips the creation, and its
  // error leaves by the same exit below.
  auto handle = path ? CreateHandle(*path, static_cast<uint8_t>(regs.cx), false)
                     : Result<uint16_t, DosError>(Fail(path.Error()));
  if (!handle) return fs_.Kernel().FailWith(regs, handle.Error());
  regs.ax = *handle;
  Dos::Succeed(regs);
}

// INT 21h AH=5Bh: create new file
void HandleServices::CreateNew(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  // With mustBeNew set, an existing name fails with file exists where 3Ch would empty the file.
  auto handle = path ? CreateHandle(*path, static_cast<uint8_t>(regs.cx), true)
                     : Result<uint16_t, DosError>(Fail(path.Error()));
  if (!handle) return fs_.Kernel().FailWith(regs, handle.Error());
  regs.ax = *handle;
  Dos::Succeed(regs);
}

// INT 21h AH=3Dh: open existing file
void HandleServices::Open(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  auto handle = path ? OpenHandle(*path, regs.Al()) : Result<uint16_t, DosError>(Fail(path.Error()));
  if (!handle) return fs_.Kernel().FailWith(regs, handle.Error());
  regs.ax = *handle;
  Dos::Succeed(regs);
}

// INT 21h AH=3Eh: close file
void HandleServices::Close(Regs& regs) {
  auto done = fs_.Files().Close(fs_.Kernel().CurrentProcess(), regs.bx);
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=3Fh: read from file or device
void HandleServices::Read(Regs& regs) {
  auto bytes = ReadBytes(regs.bx, regs.cx);
  if (!bytes) return fs_.Kernel().FailWith(regs, bytes.Error());
  // Guest memory is touched only after the read succeeded, so a failed call leaves the program's
  // buffer as it was.
  fs_.CopyToGuest(Linear(regs.ds, regs.dx), *bytes);
  // At most CX bytes come back, so the size fits; 0 in AX is how a program sees the end of a file.
  regs.ax = static_cast<uint16_t>(bytes->size());
  Dos::Succeed(regs);
}

// INT 21h AH=40h: write to file or device
void HandleServices::Write(Regs& regs) {
  // CX 0 gives an empty buffer, which WriteFile takes as a request to set the file's size.
  const std::vector<uint8_t> bytes = fs_.CopyFromGuest(Linear(regs.ds, regs.dx), regs.cx);
  auto count = WriteFile(regs.bx, bytes);
  if (!count) return fs_.Kernel().FailWith(regs, count.Error());
  regs.ax = *count;
  Dos::Succeed(regs);
}

// INT 21h AH=42h: set file position
void HandleServices::Seek(Regs& regs) {
  // CX is the high half: CX FFFFh with DX FFF6h makes FFFFFFF6h, ten bytes back. The new position
  // returns the same way in DX:AX.
  const uint32_t offset = static_cast<uint32_t>(regs.cx) << 16 | regs.dx;
  auto position = SeekFile(regs.bx, regs.Al(), offset);
  if (!position) return fs_.Kernel().FailWith(regs, position.Error());
  regs.dx = static_cast<uint16_t>(*position >> 16);
  regs.ax = static_cast<uint16_t>(*position);
  Dos::Succeed(regs);
}

// INT 21h AH=44h: device control (AL=00h: get device information; AL=01h:
// set it, DH 0, only the raw bit of a device changes)
void HandleServices::DeviceControl(Regs& regs) {
  // Leaves before the lookup below, so BX is not checked as a handle for this function.
  if (regs.Al() == 0x0D) return BlockDeviceControl(regs);
  if (regs.Al() > 1) return fs_.Kernel().FailWith(regs, DosError::kInvalidFunction);
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), regs.bx);
  if (!file) return fs_.Kernel().FailWith(regs, file.Error());
  OpenFile& open = **file;
  if (regs.Al() == 1) {
    if (!open.device || regs.Dh() != 0) return fs_.Kernel().FailWith(regs, DosError::kInvalidData);
    // The mode lives in the shared entry, so duplicated and inherited handles change with it. DL
    // A0h turns raw mode on, 80h turns it off.
    open.raw = (regs.Dl() & kRawBit) != 0;
    return Dos::Succeed(regs);
  }
  // For a file this is the drive index with the not-written bit: 42h for an untouched file on C,
  // 02h once it has been written.
  regs.dx = open.device ? CharacterDevices::Information(*open.device, open.raw)
                        : static_cast<uint16_t>(open.drive | (open.written ? 0 : kNotWrittenBit));
  Dos::Succeed(regs);
}

// INT 21h AH=45h: duplicate handle
void HandleServices::Duplicate(Regs& regs) {
  auto handle = fs_.Files().Duplicate(fs_.Kernel().CurrentProcess(), regs.bx);
  if (!handle) return fs_.Kernel().FailWith(regs, handle.Error());
  regs.ax = *handle;
  Dos::Succeed(regs);
}

// INT 21h AH=46h: force duplicate handle
void HandleServices::ForceDuplicate(Regs& regs) {
  // BX is the handle to copy and CX the one to replace; an open file behind CX loses that
  // reference first.
  auto done = fs_.Files().ForceDuplicate(fs_.Kernel().CurrentProcess(), regs.bx, regs.cx);
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=57h: get (AL=00h) or set (AL=01h) a file's date and time
void HandleServices::DateTime(Regs& regs) {
  if (regs.Al() > 1) return fs_.Kernel().FailWith(regs, DosError::kInvalidFunction);
  auto file = fs_.Files().Get(fs_.Kernel().CurrentProcess(), regs.bx);
  if (!file) return fs_.Kernel().FailWith(regs, file.Error());
  OpenFile& open = **file;
  // The stamp is kept in the shared entry and wins over the time of writes made after this call.
  // On a device the call succeeds and stores nothing.
  if (regs.Al() == 1) {
    // Written into the directory entry when the file is closed.
    if (!open.device) open.stampAtClose = DosStamp{regs.cx, regs.dx};
    return Dos::Succeed(regs);
  }
  // The current time stands for devices and for written files, which get their stamp only at the
  // last close. A stamp set by 57h comes first, and an unwritten file shows the host's
  // modification time.
  DosStamp stamp = StampFromHost(fs_.Now());
  if (open.stampAtClose) {
    stamp = *open.stampAtClose;
  } else if (!open.device && !open.written) {
    struct stat st {};
    if (::fstat(open.fd.Get(), &st) == 0) stamp = StampFromHost(st.st_mtim.tv_sec);
  }
  regs.cx = stamp.time;
  regs.dx = stamp.date;
  Dos::Succeed(regs);
}

}  // namespace txpc::machine
