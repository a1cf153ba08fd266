#pragma once
// Sorting of TX_UTIL's list lines: the two Shell sorts (by a key text taken
// from the line, or by a parallel array of numbers) and the file lines' sort by
// name, extension, size or date. Both sorts are unstable: a line taken up
// along its chain goes in front of the lines with an equal key, so two or
// three lines of one key come out reversed (and a second sort restores them),
// while more of them come out in an order the gaps decide; the picker's users
// know the list that way.

#include <cstdint>
#include <vector>

#include "util/file_list.h"

namespace txpc::util {

// The sort modes of the list and of FILESORT.IFO.
enum SortMode : int16_t {
  kSortNone = 0,
  kSortByName = 1,
  kSortByExtension = 2,
  kSortBySize = 3,
  kSortByDate = 4,
};

// Lines first to last ascending by columns 1-12 (byExtension 0) or by the
// extension and then the name (byExtension non-zero), compared by character
// code. Lines move whole, tag mark included.
void ShellSortByName(FileList& list, int16_t byExtension, int first, int last);
// Lines first to last ascending by key (same indices as the lines, signed
// 32-bit), the keys moving with their lines.
void ShellSortByKey(FileList& list, std::vector<int32_t>& key, int first, int last);
// The file lines nonFileCount + 1 to nonFileCount + fileCount by sortMode 1-4;
// any other mode leaves the list as it is.
void SortFileList(FileList& fileList, int16_t nonFileCount, int16_t fileCount, int16_t sortMode);

}  // namespace txpc::util
