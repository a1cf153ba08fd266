/*
 * Builds a ZIP archive in a string in one pass over the members for local headers and stored data,
 * then another for the central directory, and closes with the end record. The first pass notes
 * where each local header starts, and the second writes those offsets. Member comments, extra
 * fields and Unix modes go into the central directory alone.
 */
#include "machine/testing/zip_writer.h"

namespace txpc::machine::testing {
namespace {

constexpr uint16_t kMadeByUnix = 0x031e;
constexpr uint16_t kVersionNeeded = 10;
// The year counts from 1980, so 40 is 2020.
constexpr uint16_t kDosDate = (40 << 9) | (6 << 5) | 15;  // 15 June 2020
constexpr uint16_t kDosTime = (12 << 11);

// Low byte first, as ZIP requires. Higher bits are dropped: 12345h is written as 45 23.
void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

}  // namespace

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // The subtraction gives all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BuildZip(const ZipLayout& layout) {
  std::string out;
  std::vector<uint32_t> offsets;
  for (const ZipMember& member : layout.members) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    Put32(out, 0x04034b50);
    Put16(out, kVersionNeeded);
    Put16(out, 0);  // flags
    Put16(out, 0);  // stored
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, Crc32(member.data));
    Put32(out, static_cast<uint32_t>(member.data.size()));
    Put32(out, static_cast<uint32_t>(member.data.size()));
    Put16(out, static_cast<uint32_t>(member.name.size()));
    Put16(out, 0);
    out += member.name + member.data;
  }
  const auto directory = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < layout.members.size(); ++i) {
    const ZipMember& member = layout.members[i];
    Put32(out, 0x02014b50);
    Put16(out, kMadeByUnix);
    Put16(out, kVersionNeeded);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, Crc32(member.data));
    Put32(out, static_cast<uint32_t>(member.data.size()));
    Put32(out, static_cast<uint32_t>(member.data.size()));
    Put16(out, static_cast<uint32_t>(member.name.size()));
    Put16(out, static_cast<uint32_t>(member.extra.size()));
    Put16(out, static_cast<uint32_t>(member.comment.size()));
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    // The mode fills the upper half of the external attributes: 0100644 becomes 81A40000h.
    Put32(out, static_cast<uint32_t>(member.unixMode) << 16);
    Put32(out, offsets[i]);
    out += member.name + member.extra + member.comment;
  }
  // Measured before the end record is appended, which is not part of the directory.
  const auto size = static_cast<uint32_t>(out.size() - directory);
  // A negative value selects the real count; 0 is a genuine override.
  const uint32_t count =
      layout.declaredEntries >= 0 ? static_cast<uint32_t>(layout.declaredEntries) : layout.members.size();
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, count);
  Put16(out, count);
  Put32(out, size);
  Put32(out, layout.directoryOffset >= 0 ? static_cast<uint32_t>(layout.directoryOffset) : directory);
  Put16(out, static_cast<uint32_t>(layout.comment.size()));
  out += layout.comment;
  return out;
}

}  // namespace txpc::machine::testing
