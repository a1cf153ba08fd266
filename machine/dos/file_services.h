#pragma once
// The INT 21h service groups on drives, directories, handles, searches and
// FCBs. Each registers its functions in the dispatch table when it is built;
// errors are values inside and become carry and AX only in the handlers.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/dos/dos_path.h"
#include "machine/dos/dos_time.h"
#include "machine/dos/file_system.h"
#include "machine/dos/kernel_only.h"

namespace txpc::machine {

struct Regs;

// One directory entry as the searches report it.
struct FoundEntry {
  std::string name;  // "NAME.EXT"
  uint8_t attributes = 0;
  DosStamp stamp;
  uint32_t sizeBytes = 0;  // clamped below 2 GiB
};

// The entries of a located directory that pass an attribute mask and match a
// pattern, from position `from` on ("." and ".." first outside the root);
// returns the entry and the position after it.
// A search resumes after the last entry it gave, by that entry's place in
// directory order, so that deleting found entries skips nothing. The
// directory it opened serves its next steps while the drive's tree is unchanged.
struct SearchPlace {
  size_t next = 0;                     // position: "." and ".." first
  std::optional<int64_t> afterBornNs;  // the last listed entry given, if any
  std::string afterName;
  std::shared_ptr<SearchDirectory> directory;
};
struct EntryCursor {
  FoundEntry entry;
  SearchPlace place;
};
Result<std::optional<EntryCursor>, DosError> NextMatch(Drive& drive, const std::vector<std::string>& dir,
                                                       const FcbName& pattern, uint8_t mask,
                                                       const SearchPlace& from);

// Unfinished searches are kept up to a limit: the one started first gives way.
inline constexpr size_t kMaxSearches = 256;
template <class Searches>
void MakeRoomForSearch(Searches& searches, uint32_t key) {
  if (searches.size() < kMaxSearches || searches.contains(key)) return;
  searches.erase(std::min_element(searches.begin(), searches.end(), [](const auto& a, const auto& b) {
    return a.second.serial < b.second.serial;
  }));
}

// 0Eh, 19h, 36h, 59h.
class DriveServices {
 public:
  explicit DriveServices(DosFileSystem& fs);

 private:
  void SelectDisk(Regs& regs);
  void CurrentDisk(Regs& regs);
  void FreeSpace(Regs& regs);
  void ExtendedError(Regs& regs);

  DosFileSystem& fs_;
};

// 39h, 3Ah, 3Bh, 41h, 43h, 47h, 56h.
class DirectoryServices {
 public:
  explicit DirectoryServices(DosFileSystem& fs);

 private:
  void MakeDirectory(Regs& regs);
  void RemoveDirectory(Regs& regs);
  void ChangeDirectory(Regs& regs);
  void DeleteFile(Regs& regs);
  void Attributes(Regs& regs);
  void CurrentDirectory(Regs& regs);
  void Rename(Regs& regs);

  Result<Done, DosError> Make(const std::string& path);
  Result<Done, DosError> Remove(const std::string& path);
  Result<Done, DosError> Change(const std::string& path);
  Result<Done, DosError> Delete(const std::string& path);
  Result<uint8_t, DosError> GetAttributes(const std::string& path);
  Result<Done, DosError> SetAttributes(const std::string& path, uint8_t attributes);
  Result<std::string, DosError> CurrentPath(uint8_t driveNumber);
  Result<Done, DosError> RenamePath(const std::string& from, const std::string& to);

  DosFileSystem& fs_;
};

// 3Ch-40h, 42h, 44h 00h/01h/0Dh, 45h, 46h, 57h, 5Bh.
class HandleServices {
 public:
  explicit HandleServices(DosFileSystem& fs);

  // 40h on bytes the machine holds: a short count when the disk is full.
  Result<uint16_t, DosError> WriteFile(uint16_t handle, std::span<const uint8_t> bytes);
  // 3Fh into bytes the machine holds: fewer at the end of a file.
  Result<std::vector<uint8_t>, DosError> ReadBytes(uint16_t handle, uint16_t count);
  // Whether nothing more can be read through the handle (a closed one included).
  bool AtEnd(uint16_t handle);

 private:
  void Create(Regs& regs);
  void CreateNew(Regs& regs);
  void Open(Regs& regs);
  void Close(Regs& regs);
  void Read(Regs& regs);
  void Write(Regs& regs);
  void Seek(Regs& regs);
  void DeviceControl(Regs& regs);
  void BlockDeviceControl(Regs& regs);
  void Duplicate(Regs& regs);
  void ForceDuplicate(Regs& regs);
  void DateTime(Regs& regs);

  Result<uint16_t, DosError> CreateHandle(const std::string& path, uint8_t attributes, bool mustBeNew);
  Result<uint16_t, DosError> OpenHandle(const std::string& path, uint8_t mode);
  Result<Done, DosError> CheckSharing(Drive& drive, const OpenFile& file);
  Result<uint16_t, DosError> WriteToDisk(OpenFile& file, std::span<const uint8_t> bytes);
  Result<Done, DosError> Truncate(OpenFile& file);
  Result<uint32_t, DosError> SeekFile(uint16_t handle, uint8_t origin, uint32_t offset);

  DosFileSystem& fs_;
};

// 4Eh, 4Fh: the search state lives in the transfer area's reserved bytes and
// here, keyed by the area's address.
class SearchServices {
 public:
  explicit SearchServices(DosFileSystem& fs);

  struct Search {
    int drive = 0;
    std::vector<std::string> dir;
    FcbName pattern{};
    uint8_t mask = 0;
    SearchPlace place;
    uint32_t serial = 0;
  };

 private:
  void FindFirst(Regs& regs);
  void FindNext(Regs& regs);

  Result<Done, DosError> First(const std::string& spec, uint8_t mask);
  Result<Done, DosError> Next();
  Result<Done, DosError> Continue(Search& search, uint32_t dta);

  DosFileSystem& fs_;
  std::map<uint32_t, Search> searches_;
  uint32_t nextSerial_ = 1;
};

// 60h: the true name of a path, fully qualified and upper case as DOS gives
// it ("C:\\DIR\\FILE.TXT", "C:/CON" for a device). On a drive that can be read
// the host file decides: links beneath the root are followed, and a file with
// several host names answers with the first of its names in path order, so
// that every name of one file has one true name. The name need not exist.
class NameServices {
 public:
  explicit NameServices(DosFileSystem& fs);

  Result<std::string, DosError> TrueName(std::string_view path);

 private:
  void TrueNameService(Regs& regs);
  std::optional<std::vector<std::string>> HostResolved(Drive& drive, const std::vector<std::string>& dosPath);
  std::optional<std::vector<std::string>> DosNamesOf(Drive& drive, const std::vector<std::string>& hostPath);

  DosFileSystem& fs_;
};

struct FcbView;

// 10h, 11h, 12h, 16h, 17h with normal and extended FCBs. A search's state is
// kept here, keyed by the block's address.
class FcbServices {
 public:
  explicit FcbServices(DosFileSystem& fs);

  struct Search {
    int drive = 0;
    std::vector<std::string> dir;
    FcbName pattern{};
    uint8_t attributes = 0;
    SearchPlace place;
    bool labelDone = false;
    uint32_t serial = 0;
  };

 private:
  void Close(Regs& regs);
  void SearchFirst(Regs& regs);
  void SearchNext(Regs& regs);
  void Create(Regs& regs);
  void Rename(Regs& regs);
  // AL=00h, or AL=FFh with the error kept for 59h.
  void Answer(Regs& regs, const Result<Done, DosError>& done);

  Result<Drive*, DosError> UsableDrive(uint8_t number, bool writing);
  Result<Done, DosError> First(const FcbView& fcb);
  Result<Done, DosError> Continue(Search& search, const FcbView& fcb);
  void WriteFound(const FcbView& fcb, Drive& drive, const FoundEntry& entry, const FcbName& name);
  Result<Done, DosError> CreateLabel(Drive& drive, const FcbName& name);
  Result<Done, DosError> CreateFile(Drive& drive, const FcbView& fcb);
  Result<Done, DosError> RenameLabel(Drive& drive, const FcbName& oldPattern, const FcbName& newName);
  Result<Done, DosError> RenameEntries(Drive& drive, const FcbView& fcb, const FcbName& newPattern);

  DosFileSystem& fs_;
  std::map<uint32_t, Search> searches_;
  uint32_t nextSerial_ = 1;
};

}  // namespace txpc::machine
