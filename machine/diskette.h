#pragma once
// The diskette sizes a removable drive can be set up as, and the one table of
// their standard layouts: the geometry DOS reports for a freshly formatted
// diskette of each size and so its capacity, which is all of it free.

#include <cstdint>
#include <optional>
#include <string_view>

namespace txpc::machine {

enum class DisketteSize : uint8_t { k360K, k720K, k1200K, k1440K };

struct DisketteLayout {
  DisketteSize size = DisketteSize::k1440K;
  std::string_view name;  // as the configuration writes it: "360K", "720K", "1.2M", "1.44M"
  uint16_t bytesPerSector = 512;
  uint8_t sectorsPerCluster = 1;
  uint16_t totalClusters = 0;  // the data area: the whole diskette less boot sector, FATs and root directory
  uint8_t sectorsPerTrack = 0;
  uint8_t tracks = 0;

  constexpr uint64_t CapacityBytes() const {
    return uint64_t{bytesPerSector} * sectorsPerCluster * totalClusters;
  }
  constexpr uint32_t ClusterBytes() const { return uint32_t{bytesPerSector} * sectorsPerCluster; }
};

const DisketteLayout& LayoutOf(DisketteSize size);
// "360K", "720K", "1.2M" or "1.44M", in either case; nothing for any other text.
std::optional<DisketteSize> ParseDisketteSize(std::string_view text);
// The size with that many sectors a track and tracks, if there is one.
std::optional<DisketteSize> DisketteOfShape(int sectorsPerTrack, int tracks);
// Whether a drive of one size can write a diskette of another: a high-density
// drive also writes the double-density size of its form.
bool DriveWrites(DisketteSize drive, DisketteSize diskette);
// The device type a block device's parameters give for a drive of the size
// (44h 0Dh 60h), and back; every other type is no diskette drive.
uint8_t DeviceTypeOf(DisketteSize size);
std::optional<DisketteSize> DisketteOfDeviceType(uint8_t type);

}  // namespace txpc::machine
