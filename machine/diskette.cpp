/*
 * Answers questions about diskette sizes from two constant tables. Going from a size to its data
 * indexes a table by the enum's value; going back scans the rows and returns nothing when none
 * matches.
 */
#include "machine/diskette.h"

#include <array>
#include <cctype>
#include <string>

namespace txpc::machine {
namespace {

// The rows must stay in enum order, because LayoutOf indexes by it. The 360K row gives 512 * 2 *
// 354 = 362,496 bytes of capacity.
constexpr std::array<DisketteLayout, 4> kLayouts{{
    {DisketteSize::k360K, "360K", 512, 2, 354, 9, 40},
    {DisketteSize::k720K, "720K", 512, 2, 713, 9, 80},
    {DisketteSize::k1200K, "1.2M", 512, 1, 2371, 15, 80},
    {DisketteSize::k1440K, "1.44M", 512, 1, 2847, 18, 80},
}};
constexpr std::array<uint8_t, 4> kDeviceTypes = {0, 2, 1, 7};  // by size, as the table

}  // namespace

const DisketteLayout& LayoutOf(DisketteSize size) { return kLayouts[static_cast<size_t>(size)]; }

std::optional<DisketteSize> ParseDisketteSize(std::string_view text) {
  std::string upper(text);
  // The cast to unsigned char keeps toupper defined for bytes above 7Fh.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const DisketteLayout& layout : kLayouts) {
    if (upper == layout.name) return layout.size;
  }
  return std::nullopt;
}

std::optional<DisketteSize> DisketteOfShape(int sectorsPerTrack, int tracks) {
  for (const DisketteLayout& layout : kLayouts) {
    // Both numbers are needed: 9 sectors fits 360K and 720K, and 80 tracks fits three sizes.
    if (layout.sectorsPerTrack == sectorsPerTrack && layout.tracks == tracks) return layout.size;
  }
  return std::nullopt;
}

uint8_t DeviceTypeOf(DisketteSize size) { return kDeviceTypes[static_cast<size_t>(size)]; }

std::optional<DisketteSize> DisketteOfDeviceType(uint8_t type) {
  for (const DisketteLayout& layout : kLayouts) {
    if (DeviceTypeOf(layout.size) == type) return layout.size;
  }
  return std::nullopt;
}

bool DriveWrites(DisketteSize drive, DisketteSize diskette) {
  if (drive == diskette) return true;
  // The relation is one-way: a 1.2M drive writes 360K, but not the reverse.
  return (drive == DisketteSize::k1200K && diskette == DisketteSize::k360K) ||
         (drive == DisketteSize::k1440K && diskette == DisketteSize::k720K);
}

}  // namespace txpc::machine
