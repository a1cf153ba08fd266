/*
 * Keeps a fixed table of open entries, each counted by the handles that name it, and maps the
 * handle slots of a process onto it. Opening takes the first entry with a zero count and the
 * lowest free slot. Duplicating and inheriting copy the slot's index and raise the count, so
 * position and access mode are shared. Closing goes through Release, which at count zero stamps a
 * changed host file and resets the entry. The sharing checks scan the same table, so they see
 * opens by any process.
 */
#include "machine/dos/file_table.h"

#include <sys/stat.h>

#include <algorithm>

#include "machine/clock.h"

namespace txpc::machine {

void FileTable::OpenStandardHandles(Process& process) {
  const std::array<DeviceName, 3> devices{
      {{DeviceKind::kCon, 0}, {DeviceKind::kAux, 0}, {DeviceKind::kPrn, 0}}};
  // Handles 0, 1 and 2 share one CON entry, which ends with three references; AUX and PRN get one
  // each.
  const std::array<int, kStandardHandles> deviceOfHandle{0, 0, 0, 1, 2};
  std::array<std::optional<uint8_t>, 3> entries{};
  for (uint16_t handle = 0; handle < kStandardHandles; ++handle) {
    const int device = deviceOfHandle[handle];
    if (!entries[device]) {
      // FreeEntry goes by the count alone, so the entry is claimed only by the increment below,
      // before the next device's search.
      entries[device] = FreeEntry();
      if (!entries[device]) return;
      OpenFile& file = files_[*entries[device]];
      file = OpenFile{};
      file.device = devices[device];
      file.access = AccessMode::kReadWrite;
    }
    if (process.handles[handle] != Process::kNoFile) Release(process.handles[handle]);
    process.handles[handle] = *entries[device];
    ++files_[*entries[device]].references;
  }
}

std::optional<uint8_t> FileTable::FreeEntry() const {
  for (int i = 0; i < kSystemFiles; ++i) {
    if (files_[i].references == 0) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

bool FileTable::HasRoom(const Process& process) const {
  const bool handleFree =
      std::find(process.handles.begin(), process.handles.end(), Process::kNoFile) != process.handles.end();
  return handleFree && FreeEntry().has_value();
}

Result<uint16_t, DosError> FileTable::Open(Process& process, OpenFile file) {
  int handle = 0;
  while (handle < Process::kHandleCount && process.handles[handle] != Process::kNoFile) ++handle;
  // Both searches finish before anything is stored, so a refusal changes neither table, and the
  // descriptor in file closes with it.
  const auto entry = FreeEntry();
  if (handle == Process::kHandleCount || !entry) return Fail(DosError::kTooManyOpenFiles);
  files_[*entry] = std::move(file);
  files_[*entry].references = 1;
  process.handles[handle] = *entry;
  return static_cast<uint16_t>(handle);
}

Result<OpenFile*, DosError> FileTable::Get(const Process& process, uint16_t handle) {
  if (handle >= Process::kHandleCount) return Fail(DosError::kInvalidHandle);
  const uint8_t entry = process.handles[handle];
  // The range test comes first to keep the index inside files_.
  if (entry >= kSystemFiles || files_[entry].references == 0) return Fail(DosError::kInvalidHandle);
  return &files_[entry];
}

Result<Done, DosError> FileTable::Close(Process& process, uint16_t handle) {
  if (auto file = Get(process, handle); !file) return Fail(file.Error());
  Release(process.handles[handle]);
  process.handles[handle] = Process::kNoFile;
  return Done{};
}

Result<uint16_t, DosError> FileTable::Duplicate(Process& process, uint16_t handle) {
  if (auto file = Get(process, handle); !file) return Fail(file.Error());
  int target = 0;
  while (target < Process::kHandleCount && process.handles[target] != Process::kNoFile) ++target;
  if (target == Process::kHandleCount) return Fail(DosError::kTooManyOpenFiles);
  process.handles[target] = process.handles[handle];
  ++files_[process.handles[handle]].references;
  return static_cast<uint16_t>(target);
}

Result<Done, DosError> FileTable::ForceDuplicate(Process& process, uint16_t handle, uint16_t target) {
  if (auto file = Get(process, handle); !file) return Fail(file.Error());
  if (target >= Process::kHandleCount) return Fail(DosError::kInvalidHandle);
  // Without this return, Release could drop the only reference and reset the entry before it is
  // copied.
  if (target == handle) return Done{};
  if (Get(process, target)) Release(process.handles[target]);
  process.handles[target] = process.handles[handle];
  ++files_[process.handles[handle]].references;
  return Done{};
}

namespace {

// Read-write access counts as both, so deny read and deny write each refuse it.
bool Denies(Sharing sharing, AccessMode access) {
  switch (sharing) {
    case Sharing::kDenyAll:
      return true;
    case Sharing::kDenyWrite:
      return access != AccessMode::kRead;
    case Sharing::kDenyRead:
      return access != AccessMode::kWrite;
    case Sharing::kCompatibility:
    case Sharing::kDenyNone:
      return false;
  }
  return false;
}

}  // namespace

// The test runs both ways: the old open's mode against the new access, and the new mode against
// the old access. A reader with deny write lets in another reader with deny none, but no writer.
bool FileTable::SharingAllows(const HostFileId& identity, AccessMode access, Sharing sharing) const {
  return std::none_of(files_.begin(), files_.end(), [&](const OpenFile& open) {
    return open.references > 0 && open.identity == identity &&
           (Denies(open.sharing, access) || Denies(sharing, open.access));
  });
}

bool FileTable::IsOpen(const HostFileId& identity) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&](const OpenFile& open) { return open.references > 0 && open.identity == identity; });
}

// The child's slots are overwritten without a Release, so it must not hold counted entries yet.
void FileTable::Inherit(const Process& parent, Process& child) {
  for (int handle = 0; handle < Process::kHandleCount; ++handle) {
    child.handles[handle] = Process::kNoFile;
    if (Get(parent, static_cast<uint16_t>(handle))) {
      child.handles[handle] = parent.handles[handle];
      ++files_[parent.handles[handle]].references;
    }
  }
}

void FileTable::CloseAll(Process& process) {
  for (int handle = 0; handle < Process::kHandleCount; ++handle) {
    if (Get(process, static_cast<uint16_t>(handle))) Release(process.handles[handle]);
    process.handles[handle] = Process::kNoFile;
  }
}

void FileTable::Release(uint8_t index) {
  OpenFile& file = files_[index];
  if (--file.references > 0) return;
  if (file.fd.Valid() && (file.written || file.stampAtClose)) {
    // The directory entry gets its date and time when the file is closed: the
    // one 57h set, else the machine's time of the last write.
    const DosStamp stamp = file.stampAtClose.value_or(StampFromLocalUs(clock_.LocalUs()));
    const timespec modified{HostFromStamp(stamp), 0};
    // UTIME_OMIT leaves the host's access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ::futimens(file.fd.Get(), times);
  }
  // Assigning a blank entry closes the descriptor, so the stamp has to be set before this.
  file = OpenFile{};
}

}  // namespace txpc::machine
