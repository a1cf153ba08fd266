/*
 * Builds the drives, open files, devices and INT 21h service groups, and supplies the steps those
 * groups share. A path goes from guest memory through ReadPath to Locate, which yields drive,
 * directory and name, and FindEntry then looks the name up on the host. UseMedium stands before
 * host access and lets the critical-error handler decide about a failing drive. Redirected console
 * input and output pass through the handle services on handles 0 and 1.
 */
#include "machine/dos/file_system.h"

#include <stdexcept>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/processes.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

constexpr int kMaxPathInputBytes = 128;

// Turns a configuration error into an exception, because it runs in the constructor's initializer
// list, where no Result can be returned.
std::unique_ptr<DriveTable> BuildDrives(const MachineConfig& config) {
  auto drives = DriveTable::Create(config.drives);
  if (!drives) throw std::invalid_argument(drives.Error());
  return std::move(*drives);
}

}  // namespace

// The service groups are built last: they receive this object while it is still under
// construction, and FcbServices already calls Kernel() on it to register its functions.
DosFileSystem::DosFileSystem(Machine& machine, Dos& dos)
    : machine_(machine),
      dos_(dos),
      drives_(BuildDrives(machine.Config())),
      files_(machine.Clock()),
      devices_(machine),
      critical_(machine, dos) {
  files_.OpenStandardHandles(dos_.ProcessTable().Root());
  dos_.ProcessTable().AddObserver(this);
  driveServices_ = std::make_unique<DriveServices>(*this);
  directoryServices_ = std::make_unique<DirectoryServices>(*this);
  handleServices_ = std::make_unique<HandleServices>(*this);
  searchServices_ = std::make_unique<SearchServices>(*this);
  fcbServices_ = std::make_unique<FcbServices>(*this);
  nameServices_ = std::make_unique<NameServices>(*this);
}

// The process table holds a plain pointer to this object, so it must still exist here and must let
// go of it.
DosFileSystem::~DosFileSystem() { dos_.ProcessTable().RemoveObserver(this); }

// False means handle 1 is the console and the caller has to show the byte itself. True means the
// byte is dealt with, even when the handle is closed or the write fails: it is then dropped.
bool DosFileSystem::WriteRedirectedOutput(uint8_t byte) {
  constexpr uint16_t kStandardOutput = 1;
  auto file = files_.Get(dos_.CurrentProcess(), kStandardOutput);
  if (file && (*file)->device && (*file)->device->kind == DeviceKind::kCon) return false;
  if (file) (void)handleServices_->WriteFile(kStandardOutput, std::span<const uint8_t>(&byte, 1));
  return true;
}

// A closed handle 0 counts as redirected too, so input does not fall back to the keyboard.
bool DosFileSystem::InputRedirected() {
  constexpr uint16_t kStandardInput = 0;
  auto file = files_.Get(dos_.CurrentProcess(), kStandardInput);
  return !(file && (*file)->device && (*file)->device->kind == DeviceKind::kCon);
}

std::optional<uint8_t> DosFileSystem::ReadRedirectedInput() {
  auto bytes = handleServices_->ReadBytes(0, 1);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes->front();
}

bool DosFileSystem::RedirectedInputWaiting() { return !handleServices_->AtEnd(0); }

std::vector<uint8_t> DosFileSystem::CopyFromGuest(uint32_t linear, size_t sizeBytes) {
  std::vector<uint8_t> bytes(sizeBytes);
  for (size_t i = 0; i < sizeBytes; ++i)
    bytes[i] = machine_.Memory().Read8(linear + static_cast<uint32_t>(i));
  return bytes;
}

void DosFileSystem::CopyToGuest(uint32_t linear, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    machine_.Memory().Write8(linear + static_cast<uint32_t>(i), bytes[i]);
}

// The detour through a DOS stamp limits the time to what a directory entry can hold; its seconds
// count in twos, so 10:15:07 cannot come back exactly.
std::time_t DosFileSystem::Now() const { return HostFromStamp(StampFromLocalUs(machine_.Clock().LocalUs())); }

Result<std::string, DosError> DosFileSystem::ReadPath(uint16_t seg, uint16_t off) {
  auto text = ReadAsciiz(machine_.Memory(), FarPtr{seg, off}, kMaxPathInputBytes - 1);
  if (!text) return Fail(DosError::kPathNotFound);
  return std::move(*text);
}

// 0 is the current drive and 1 is A, so 3 looks up index 2, drive C.
Result<Drive*, DosError> DosFileSystem::DriveNumbered(uint8_t number) {
  Drive* drive = drives_->Find(number == 0 ? drives_->Current() : number - 1);
  if (drive == nullptr) return Fail(DosError::kInvalidDrive);
  return drive;
}

Result<Done, DosError> DosFileSystem::UseMedium(Drive& drive, bool writing, DiskArea area) {
  // The drive is tested again after each retry, so the call succeeds only once no failure is left.
  while (const auto failure = drive.Failure(writing)) {
    if (!critical_.Raise(drive.Index(), *failure, writing, area)) return Fail(DosError::kFailOnInt24);
  }
  return Done{};
}

// Checks the text completely before it asks for the medium, so a malformed path fails without a
// critical error. With C:\DOS current, "SUB\A.TXT" gives directory DOS, SUB and name A.TXT. The
// name itself need not exist; that is for FindEntry.
Result<Location, DosError> DosFileSystem::Locate(std::string_view text, NameUse use, bool writing) {
  auto spec = SplitPath(text);
  if (!spec) return Fail(spec.Error());
  Location where;
  where.drive = drives_->Find(spec->drive.value_or(drives_->Current()));
  if (where.drive == nullptr) return Fail(DosError::kInvalidDrive);
  std::vector<std::string> components = spec->components;
  std::string last;
  if (use != NameUse::kDirectory) {
    if (components.empty() || spec->trailingSeparator) return Fail(DosError::kPathNotFound);
    last = components.back();
    components.pop_back();
    if (last == "." || last == "..") return Fail(DosError::kPathNotFound);
  }
  for (std::string& component : components) {
    // Dots are no valid names and would fail CanonicalName; ApplyDots resolves them below.
    if (component == "." || component == "..") continue;
    auto canonical = CanonicalName(component);
    if (!canonical) return Fail(DosError::kPathNotFound);
    component = *canonical;
  }
  // A relative path starts from the named drive's own current directory, even when another drive
  // is current.
  auto dir =
      ApplyDots(spec->absolute ? std::vector<std::string>{} : where.drive->CurrentDirectory(), components);
  if (!dir) return Fail(dir.Error());
  where.dir = std::move(*dir);
  if (use == NameUse::kPattern) {
    const auto pattern = PatternName(last);
    if (!pattern) return Fail(DosError::kPathNotFound);
    where.pattern = *pattern;
    where.name = FromFcbName(*pattern);
  } else if (use != NameUse::kDirectory) {
    const auto canonical = CanonicalName(last);
    if (!canonical) return Fail(use == NameUse::kNew ? DosError::kPathNotFound : DosError::kFileNotFound);
    where.name = *canonical;
    where.device = DeviceNamed(where.name);
  }
  // The limit is the directory's: a file's name comes on top of it.
  if (!FitsDirectoryLimit(where.dir)) return Fail(DosError::kPathNotFound);
  // Must precede Tree(), which is null without a medium. Paths ending in a device name pass here
  // as well.
  if (auto medium = UseMedium(*where.drive, writing, DiskArea::kDirectory); !medium)
    return Fail(medium.Error());
  auto hostDir = where.drive->Tree()->DirectoryPath(where.dir);
  if (!hostDir) return Fail(hostDir.Error());
  where.hostDir = std::move(*hostDir);
  return where;
}

// A missing name is a success holding an empty optional; only a failed listing is an error. The
// entry is returned as a copy, independent of the listing.
Result<std::optional<HostName>, DosError> DosFileSystem::FindEntry(const Location& where,
                                                                   const std::string& dosName) {
  auto listing = where.drive->Tree()->List(where.hostDir);
  if (!listing) return Fail(listing.Error());
  const HostName* name = (*listing)->Find(dosName);
  if (name == nullptr) return std::optional<HostName>();
  return std::optional<HostName>(*name);
}

}  // namespace txpc::machine
