/*
 * Turns a ZIP's central directory into display rows, reading the archive only through a callback.
 * ReadZipDirectory finds the end record, takes the member count and the directory's offset from it
 * and walks header by header, adding a row and a size for each. RowSize goes the other way and
 * gets the size back out of a row's text.
 */
#include "util/zip_directory.h"

#include <algorithm>

namespace txpc::util {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kHeaderSignature = 0x02014b50;
constexpr uint64_t kSearchedBytes = 1375;
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kHeaderBytes = 46;
constexpr size_t kNameChars = 12;

// Little-endian, so the value is built from the last byte down: bytes 34 12 give 0x1234. A byte
// past the end of the string counts as 0.
uint32_t Unsigned(const std::string& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;) {
    const uint8_t byte = at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0;
    value = (value << 8) | byte;
  }
  return value;
}

// The offset of the last end signature from offset 1 (or size - 1375) up to
// size - 4, or size when there is none.
uint64_t FindEndRecord(uint64_t size, const ZipBytesAt& read) {
  if (size < 5) return size;
  const uint64_t first = size > kSearchedBytes + 1 ? size - kSearchedBytes : 1;
  const std::string tail = read(first, static_cast<size_t>(size - first));
  uint64_t found = size;
  for (size_t i = 0; i + 4 <= tail.size(); ++i) {
    if (Unsigned(tail, i, 4) == kEndSignature) found = first + i;
  }
  return found;
}

std::string Row(const std::string& name, uint32_t size) {
  std::string row = name.substr(0, kNameChars);
  row.resize(kNameChars, ' ');
  row += " " + std::to_string(size);
  row.resize(std::min(row.size(), kZipRowChars));
  return row;
}

}  // namespace

ZipDirectory ReadZipDirectory(uint64_t archiveBytes, const ZipBytesAt& read) {
  ZipDirectory directory;
  const uint64_t end = FindEndRecord(archiveBytes, read);
  if (end == archiveBytes) return directory;
  directory.endRecordFound = true;
  const std::string record = read(end, kEndRecordBytes);
  const uint32_t declared = Unsigned(record, 10, 2);
  uint64_t header = Unsigned(record, 16, 4);
  for (uint32_t i = 0; i < declared; ++i) {
    if (header + kHeaderBytes > archiveBytes || header + kHeaderBytes > end) break;
    // At least 46 bytes lie before the end record here, so the substr at kHeaderBytes stays in
    // range; the name's 12 may come back short.
    const std::string fixed = read(header, kHeaderBytes + kNameChars);
    if (Unsigned(fixed, 0, 4) != kHeaderSignature) break;
    const uint32_t nameLength = Unsigned(fixed, 28, 2);
    // Name, extra field and comment follow the fixed 46 bytes, so the next header starts after all
    // three. The sum is 64-bit and cannot wrap.
    const uint64_t next =
        header + kHeaderBytes + nameLength + Unsigned(fixed, 30, 2) + Unsigned(fixed, 32, 2);
    if (next > end) break;
    const uint32_t size = Unsigned(fixed, 24, 4);
    directory.totalSize += size;
    directory.rows.push_back(Row(fixed.substr(kHeaderBytes, std::min<size_t>(nameLength, kNameChars)), size));
    header = next;
  }
  return directory;
}

uint64_t RowSize(const std::string& row) {
  uint64_t value = 0;
  for (size_t i = kNameChars; i < row.size(); ++i) {
    if (row[i] >= '0' && row[i] <= '9') value = value * 10 + static_cast<uint64_t>(row[i] - '0');
  }
  return value;
}

}  // namespace txpc::util
