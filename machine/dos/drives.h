#pragma once
// The drives: each letter a host directory with its settings, its current
// directory and its space counted in clusters. The current drive
// and every drive's current directory are machine-wide and outlive programs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/config.h"
#include "machine/dos/host_tree.h"
#include "machine/dos/kernel_only.h"
#include "machine/result.h"

namespace txpc::machine {

// What INT 24h is told in the low byte of DI.
enum class CriticalCode : uint8_t {
  kWriteProtected = 0,
  kNotReady = 2,
  kUnknownMedia = 7,
  kWriteFault = 10,
  kGeneralFailure = 12,
};

struct DiskGeometry {
  uint16_t bytesPerSector = 0;
  uint16_t sectorsPerCluster = 0;
  uint16_t totalClusters = 0;
  uint16_t freeClusters = 0;
};

class Drive {
 public:
  Drive(int index, DriveConfig settings, std::unique_ptr<HostTree> tree);

  int Index() const { return index_; }  // 0 = A
  char Letter() const { return static_cast<char>('A' + index_); }
  // The settings, changeable while the machine runs (a diskette taken out,
  // a fail state switched on by a test).
  DriveConfig& Settings() { return settings_; }
  const DriveConfig& Settings() const { return settings_; }

  // The host tree; null while no medium is in the drive. A drive configured
  // without a host directory is a drive with no disk in it.
  HostTree* Tree() { return settings_.mediaPresent ? HostTreeNow() : nullptr; }

  // Why the medium cannot be used now, or nothing.
  std::optional<CriticalCode> Failure(bool writing) const;

  std::vector<std::string>& CurrentDirectory() { return currentDirectory_; }

  // A drive with a quota or a configured size counts its space in clusters,
  // as a FAT disk does: the capacity is the quota (or the configured
  // clusters), and every file and directory takes whole clusters of it.
  // Without either the host's disk is reported.
  bool CountsClusters() const;
  uint32_t ClusterBytes() const;
  DiskGeometry Geometry() const;
  // Bytes a file of this size may still grow by: the room left in its last
  // cluster and the free clusters (no limit but the host's on an uncounted drive).
  uint64_t GrowthAllowed(uint64_t sizeBytes) const;
  // Bytes written on the drive so far, for the "fail after N bytes" state.
  uint64_t& BytesWritten() { return bytesWritten_; }

  std::optional<std::string> Label();
  // An empty label removes it.
  bool SetLabel(const std::string& label);

  // What formatting does to the diskette in the drive: everything on it gone,
  // no label, the standard layout of size with all of it free. Fails without
  // touching anything when the drive takes no diskettes or has none in it.
  Result<Done, std::string> Format(DisketteSize size);
  // The size the next format gives the diskette (44h 0Dh 40h); the drive's own
  // until one is set.
  std::optional<DisketteSize> FormatSize() const { return formatSize_ ? formatSize_ : settings_.diskette; }
  void SetFormatSize(DisketteSize size) { formatSize_ = size; }

 private:
  // The host tree; a drive made on first use gets its directory here.
  HostTree* HostTreeNow() const;

  int index_ = 0;
  DriveConfig settings_;
  mutable std::unique_ptr<HostTree> tree_;
  std::vector<std::string> currentDirectory_;
  uint64_t bytesWritten_ = 0;
  std::optional<std::string> labelFallback_;
  std::optional<DisketteSize> formatSize_;
};

class DriveTable {
 public:
  static constexpr int kLetters = 26;

  static Result<std::unique_ptr<DriveTable>, std::string> Create(const std::vector<DriveConfig>& drives);

  Drive* Find(int index);  // 0 = A; null when no such drive
  int Current() const { return current_; }
  bool Select(int index);
  // What 0Eh reports: the number of drive letters (at least 5, as DOS's LASTDRIVE).
  int LetterCount() const;

 private:
  DriveTable() = default;

  std::array<std::unique_ptr<Drive>, kLetters> drives_{};
  int current_ = 2;
};

}  // namespace txpc::machine
