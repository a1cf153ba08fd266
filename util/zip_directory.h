#pragma once
// The directory of a ZIP archive as the member pick lists it: the end record
// found in the archive's last 1,375 bytes (the last match wins), then the
// central-directory headers walked from the offset it gives. Nothing read is
// trusted: the walk stops at the first header that lies past the file, lacks
// its signature or runs into the end record, and the rows are the headers
// actually read.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace txpc::util {

inline constexpr size_t kZipRowChars = 21;

struct ZipDirectory {
  bool endRecordFound = false;
  // Per member: the name's first 12 characters padded to 12, a blank and the
  // uncompressed size in digits, cut to 21 characters.
  std::vector<std::string> rows;
  uint64_t totalSize = 0;
};

// Bytes at a byte offset from the start of the archive; fewer at its end.
using ZipBytesAt = std::function<std::string(uint64_t offset, size_t count)>;

ZipDirectory ReadZipDirectory(uint64_t archiveBytes, const ZipBytesAt& read);

// The size in a row's columns 13 to 21, as the tagged total adds it.
uint64_t RowSize(const std::string& row);

}  // namespace txpc::util
