#pragma once
// ZIP archives built byte by byte for tests: stored members with any name,
// Unix file types (links, devices), comments, and the fields a damaged or
// hostile archive gets wrong.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace txpc::machine::testing {

struct ZipMember {
  ZipMember(std::string memberName, std::string memberData, uint16_t mode = 0100644)
      : name(std::move(memberName)), data(std::move(memberData)), unixMode(mode) {}

  std::string name;
  std::string data;
  uint16_t unixMode = 0100644;  // S_IFLNK 0120000 makes a link, S_IFCHR 0020000 a device
  std::string comment;
  std::string extra;
};

struct ZipLayout {
  std::vector<ZipMember> members;
  std::string comment;
  // Overrides of the end record's fields (the count and the directory's
  // offset) for damaged archives.
  int declaredEntries = -1;
  int64_t directoryOffset = -1;
};

std::string BuildZip(const ZipLayout& layout);
uint32_t Crc32(const std::string& data);

}  // namespace txpc::machine::testing
