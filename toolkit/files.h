#pragma once
// Files, drives and disks: existence, counts, sizes and attributes, deletion,
// copying, the current drive and the list of drives, capacity, readiness and
// writability, volume labels. None of them stops the program or shows anything:
// each leaves dosErrorNumber for its caller to turn into a message.
//
// Names are texts of 1 to 64 characters (an empty or longer one gives 64 and no
// DOS request); a drive is a text whose first character names it, an empty text
// the current drive where the routine allows it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// The file searches' attribute mask: read-only, hidden, system and archive files.
inline constexpr uint8_t kFileSearchMask = 39;

// The largest count of the 16-bit counts (CountFiles, CountSubdirs): a
// directory with more entries answers this many, never a wrapped number.
inline constexpr int16_t kMaxCount = 32767;

// True when a file matches spec (wildcards allowed).
bool FileExists(ProgramContext& ctx, std::string_view spec);
// The files spec matches, at most kMaxCount; a failure gives its number and 0.
int16_t CountFiles(ProgramContext& ctx, std::string_view spec);
// Size of the first match, -1 on failure.
int32_t FileSize(ProgramContext& ctx, std::string_view name);
// The attribute byte, -1 on failure.
int16_t GetFileAttr(ProgramContext& ctx, std::string_view name);
void SetFileAttr(ProgramContext& ctx, std::string_view name, int16_t attribute);
void DeleteFile(ProgramContext& ctx, std::string_view name);

class DosCallFrame;

// The name as DOS gives it back fully qualified (60h: drive, path from the
// root, upper case, links on the host followed), or nothing when DOS refuses
// it. Runs inside the caller's frame.
std::optional<std::string> TrueName(DosCallFrame& frame, std::string_view name);
// Whether two names reach one file: the same true name. A name DOS refuses
// reaches none.
bool SameFile(DosCallFrame& frame, std::string_view first, std::string_view second);

// Copies source to target through buffer (longer than 64 bytes; its contents are
// overwritten), keeping the source's date and time. stage tells how far it got:
// 0 buffer too short, 1 source not named or opened, 2 the source was open. A
// failed copy leaves no target.
void CopyFile(ProgramContext& ctx, std::string_view source, std::string_view target, MachineBuffer buffer,
              int16_t& stage);

struct DiskInfo {
  int16_t bytesPerSector = 0;
  int16_t sectorsPerCluster = 0;
  int16_t freeClusters = 0;
  int16_t totalClusters = 0;
};
DiskInfo GetDiskInfo(ProgramContext& ctx, std::string_view drive);
int32_t DiskTotalBytes(ProgramContext& ctx, std::string_view drive);
int32_t DiskFreeBytes(ProgramContext& ctx, std::string_view drive);

// True when the drive's current directory can be read.
bool DriveReady(ProgramContext& ctx, std::string_view drive);
// True when a new file can be created in the drive's current directory.
bool DriveWritable(ProgramContext& ctx, std::string_view drive);
// The 11 characters of the volume label as stored, or an empty text.
std::string GetVolumeLabel(ProgramContext& ctx, std::string_view drive);
void SetVolumeLabel(ProgramContext& ctx, std::string_view drive, std::string_view label);

// Letter code of the current drive (65 = A).
int16_t CurrentDrive(ProgramContext& ctx);
void SetDrive(ProgramContext& ctx, std::string_view drive);
// True when the drive can be made current; the current drive stays.
bool DriveExists(ProgramContext& ctx, std::string_view drive);
// Letter code of the last drive that can be made current, counting up from the current one.
int16_t LastDrive(ProgramContext& ctx);

// Position (1 to n) of the last non-empty element, 0 when all are empty.
int LastNonEmpty(std::span<const std::string> elements);

}  // namespace txpc::toolkit
