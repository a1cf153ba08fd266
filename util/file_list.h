#pragma once
// TX_UTIL's list line, the one form every command reads: 40 characters, the
// file's name, size, date and time, a bar in column 39 and the tag mark in
// column 40. Directory, parent and drive lines share the width but carry no bar
// and are never tagged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace txpc::util {

class FileListEntry {
 public:
  static constexpr std::size_t kWidth = 40;
  static constexpr char kTagMark = '\xFB';  // character 251
  static constexpr char kBar = '\xB3';      // character 179

  FileListEntry() : text_(kWidth, ' ') {}
  // The text cut or padded with blanks to the width.
  explicit FileListEntry(std::string_view text);

  const std::string& Text() const { return text_; }
  // Column 1 to 40.
  char At(int column) const { return text_[static_cast<std::size_t>(column - 1)]; }
  void Put(int column, char c) { text_[static_cast<std::size_t>(column - 1)] = c; }
  // Columns first to last, both included.
  std::string_view Columns(int first, int last) const;

  bool IsTagged() const { return At(40) == kTagMark; }
  void SetTagged(bool tagged) { Put(40, tagged ? kTagMark : ' '); }
  // The name of a file line: columns 1-12 without blanks around it.
  std::string Name() const;
  // The size of a file line: columns 14-21 read as a number.
  int32_t Size() const;
  // What the line adds to the tagged size: its size, a 0-byte file counting 1.
  int32_t TagWeight() const;
  void ToLowerCase();

  friend bool operator==(const FileListEntry&, const FileListEntry&) = default;

 private:
  std::string text_;
};

// The listing, lines 1 to n; element 0 is unused so that indices are the
// line numbers the commands speak of.
using FileList = std::vector<FileListEntry>;

}  // namespace txpc::util
