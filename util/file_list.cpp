/*
 * Cuts a list line into its columns and reads the name and size back from them. Padding to 40
 * characters keeps the fixed columns inside the string.
 */
#include "util/file_list.h"

#include "toolkit/strings.h"

namespace txpc::util {

FileListEntry::FileListEntry(std::string_view text) : text_(text.substr(0, kWidth)) {
  text_.resize(kWidth, ' ');
}

// Columns(14, 21) starts at offset 13 and takes 8 characters. The view points into text_, so it
// must not outlive the entry.
std::string_view FileListEntry::Columns(int first, int last) const {
  return std::string_view(text_).substr(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(last - first + 1));
}

std::string FileListEntry::Name() const { return toolkit::StripBlanks(Columns(1, 12)); }

int32_t FileListEntry::Size() const { return toolkit::ValLong(Columns(14, 21)); }

int32_t FileListEntry::TagWeight() const {
  const int32_t size = Size();
  return size == 0 ? 1 : size;
}

void FileListEntry::ToLowerCase() {
  for (char& c : text_) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace txpc::util
