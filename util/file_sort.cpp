#include "util/file_sort.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "toolkit/strings.h"

namespace txpc::util {
namespace {

constexpr std::size_t kNameKeyWidth = 12;
constexpr std::size_t kExtensionWidth = 3;
constexpr int32_t kMinutesPerDay = 1440;
constexpr int32_t kMinutesToNoon = 720;

// The one scheme behind both sorts. Each chain i, i + gap, ... is
// insertion-sorted; a line taken up passes every line whose key is greater or
// equal, which is what turns equal keys around.
template <typename Key>
void ShellSortLines(FileList& list, std::vector<Key>& key, int first, int last) {
  for (int gap = (last - first + 1) / 2; gap >= 1; gap /= 2) {
    for (int i = first; i < first + gap; ++i) {
      for (int j = i; j <= last - gap; j += gap) {
        FileListEntry line = std::move(list[j + gap]);
        Key lineKey = std::move(key[j + gap]);
        int k = j;
        for (; k >= i && key[k] >= lineKey; k -= gap) {
          list[k + gap] = std::move(list[k]);
          key[k + gap] = std::move(key[k]);
        }
        list[k + gap] = std::move(line);
        key[k + gap] = std::move(lineKey);
      }
    }
  }
}

// The range inside lines 1 to size - 1 of both arrays.
std::pair<int, int> LinesWithin(int first, int last, std::size_t size) {
  return {std::max(first, 1), std::min(last, static_cast<int>(size) - 1)};
}

std::string NameKey(const FileListEntry& line) { return std::string(line.Columns(1, kNameKeyWidth)); }

// The extension padded to 3 and the name before the dot; without a dot, 3
// blanks and columns 1-9, so such names come before every extension.
std::string ExtensionKey(const FileListEntry& line) {
  const std::string& text = line.Text();
  const std::size_t dot = text.find('.');
  std::string key;
  if (dot == std::string::npos) {
    key = std::string(kExtensionWidth, ' ') + text.substr(0, kNameKeyWidth - kExtensionWidth);
  } else {
    key = text.substr(dot + 1, kExtensionWidth);
    key.resize(kExtensionWidth, ' ');
    key += text.substr(0, dot);
  }
  key.resize(kNameKeyWidth, ' ');
  return key;
}

// Minutes since midnight of the hh:mm and a/p of columns 32-37.
int32_t MinutesOfDay(const FileListEntry& line) {
  int32_t hour = toolkit::ValLong(line.Columns(32, 33));
  const int32_t minute = toolkit::ValLong(line.Columns(35, 36));
  const bool afternoon = line.At(37) == 'p';
  if (hour == 12) {
    hour = afternoon ? 12 : 0;
  } else if (afternoon) {
    hour += 12;
  }
  return hour * 60 + minute;
}

// yymmdd as one number, so a two-digit year of 2000-2019 sorts before 1980.
int32_t DateKey(const FileListEntry& line) {
  std::string digits(line.Columns(29, 30));
  digits += line.Columns(23, 24);
  digits += line.Columns(26, 27);
  return toolkit::ValLong(digits) * kMinutesPerDay + MinutesOfDay(line);
}

}  // namespace

void ShellSortByName(FileList& list, int16_t byExtension, int first, int last) {
  std::tie(first, last) = LinesWithin(first, last, list.size());
  if (last <= first) return;
  std::vector<std::string> key(list.size());
  for (int i = first; i <= last; ++i) key[i] = byExtension != 0 ? ExtensionKey(list[i]) : NameKey(list[i]);
  ShellSortLines(list, key, first, last);
}

void ShellSortByKey(FileList& list, std::vector<int32_t>& key, int first, int last) {
  std::tie(first, last) = LinesWithin(first, last, std::min(list.size(), key.size()));
  if (last <= first) return;
  ShellSortLines(list, key, first, last);
}

void SortFileList(FileList& fileList, int16_t nonFileCount, int16_t fileCount, int16_t sortMode) {
  const int first = nonFileCount + 1;
  const int last = std::min(nonFileCount + fileCount, static_cast<int>(fileList.size()) - 1);
  if (sortMode == kSortByName || sortMode == kSortByExtension) {
    ShellSortByName(fileList, sortMode == kSortByExtension ? -1 : 0, first, last);
    return;
  }
  if (sortMode != kSortBySize && sortMode != kSortByDate) return;
  std::vector<int32_t> key(fileList.size());
  for (int i = std::max(first, 1); i <= last; ++i) {
    key[i] = sortMode == kSortBySize ? fileList[i].Size() : DateKey(fileList[i]);
  }
  ShellSortByKey(fileList, key, first, last);
}

}  // namespace txpc::util
