/*
 * Checks the file list's sorting at two levels: SortFileList with its modes, and the Shell sorts
 * that order a range of lines by given keys or by name. The helpers build real listing lines from
 * a name, size, date and time, so the modes are tested against the listing's own text. Lists here
 * count their lines from 1, with a blank entry at index 0. Beyond plain order, the tests pin where
 * equal keys land, that lines move whole, and that lines outside the sorted range stay put.
 */
#include "util/file_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "toolkit/directory_services.h"

namespace txpc::util {
namespace {

// Packs a date as DOS stores it: years since 1980 from bit 9, the month from bit 5, the day below.
// 7 March 1994 gives 14 * 512 + 3 * 32 + 7 = 7271. The year must lie in 1980 to 2107 to fit its
// seven bits.
constexpr uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Hours start at bit 11 and minutes at bit 5; the low five bits, which hold the seconds, stay
// zero. 9:45 gives 9 * 2048 + 45 * 32 = 19872.
constexpr uint16_t DosTime(int hour, int minute) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

// The defaults give files the same size, date and time, so a case spells out only the fields its
// sort key needs.
struct File {
  std::string name;
  uint32_t size = 0;
  uint16_t date = DosDate(1994, 3, 7);
  uint16_t time = DosTime(9, 45);
};

// A file line as the listing holds it: the toolkit's 37 columns, the bar,
// lower case.
FileListEntry Line(const File& file) {
  FileListEntry line(toolkit::FileLine(file.name, file.size, file.date, file.time));
  line.Put(39, FileListEntry::kBar);
  line.ToLowerCase();
  return line;
}

// The non-file lines come first and go in as written, without Line's lower-casing, which is why
// the tests expect "[-A-]" back in capitals.
FileList ListOf(const std::vector<File>& files, const std::vector<std::string>& nonFiles = {}) {
  FileList list{FileListEntry{}};
  for (const std::string& text : nonFiles) list.emplace_back(text);
  for (const File& file : files) list.push_back(Line(file));
  return list;
}

std::vector<std::string> Names(const FileList& list) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < list.size(); ++i) names.push_back(list[i].Name());
  return names;
}

using NameList = std::vector<std::string>;

TEST(SortFileList, EachModeOrdersTheFileLines) {
  struct Case {
    const char* what;
    int16_t mode;
    std::vector<File> files;
    NameList want;
  };
  // In the 2000 case even 1980 follows 2000: the expected order is that of two-digit years, 00,
  // 80, 99.
  const std::vector<Case> cases = {
      {"name by character code",
       kSortByName,
       {{"B.TXT"}, {"_X"}, {"A.TXT"}, {"AB"}},
       {"_x", "a.txt", "ab", "b.txt"}},
      {"no dot before every extension, c before com",
       kSortByExtension,
       {{"A.COM"}, {"A.BAT"}, {"X.C"}, {"README"}},
       {"readme", "a.bat", "x.c", "a.com"}},
      {"extension, then the name",
       kSortByExtension,
       {{"B.TXT"}, {"AB.TXT"}, {"A.TXT"}},
       {"a.txt", "ab.txt", "b.txt"}},
      {"size, a 0-byte file first",
       kSortBySize,
       {{"BIG", 70000}, {"NONE", 0}, {"ONE", 1}},
       {"none", "one", "big"}},
      {"2000 before 1999",
       kSortByDate,
       {{"OLD", 0, DosDate(1999, 12, 31)}, {"NEW", 0, DosDate(2000, 1, 1)}, {"MID", 0, DosDate(1980, 1, 1)}},
       {"new", "mid", "old"}},
      {"12 o'clock before and after noon",
       kSortByDate,
       {{"P1205", 0, DosDate(1994, 3, 7), DosTime(12, 5)},
        {"A1159", 0, DosDate(1994, 3, 7), DosTime(11, 59)},
        {"A0100", 0, DosDate(1994, 3, 7), DosTime(1, 0)},
        {"P1300", 0, DosDate(1994, 3, 7), DosTime(13, 0)},
        {"A1205", 0, DosDate(1994, 3, 7), DosTime(0, 5)}},
       {"a1205", "a0100", "a1159", "p1205", "p1300"}},
      {"the day before the time",
       kSortByDate,
       {{"LATE", 0, DosDate(1994, 3, 7), DosTime(23, 59)}, {"NEXT", 0, DosDate(1994, 3, 8), DosTime(0, 0)}},
       {"late", "next"}},
      {"no sort", kSortNone, {{"B"}, {"A"}}, {"b", "a"}},
      {"unknown mode", 5, {{"B"}, {"A"}}, {"b", "a"}},
  };
  for (const Case& c : cases) {
    // "ZED" would sort after most of the file names, so finding it still third shows that the
    // lines before the files take no part.
    FileList list = ListOf(c.files, {"..", "[-A-]", "ZED"});
    SortFileList(list, 3, static_cast<int16_t>(c.files.size()), c.mode);
    NameList want = {"..", "[-A-]", "ZED"};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(Names(list), want) << c.what;
  }
}

TEST(SortFileList, EqualKeysComeOutReversedAndASecondSortRestoresThem) {
  auto order = [](const FileList& list) {
    return std::string{list[1].At(38), list[2].At(38), list[3].At(38)};
  };
  for (const int16_t mode : {kSortByName, kSortByExtension, kSortBySize, kSortByDate}) {
    // Three lines equal in every key; column 38 (no key's) tells them apart.
    FileList list = ListOf({{"SAME.TXT", 5}, {"SAME.TXT", 5}, {"SAME.TXT", 5}});
    for (int i = 1; i <= 3; ++i) list[i].Put(38, static_cast<char>('0' + i));
    list[1].SetTagged(true);
    SortFileList(list, 0, 3, mode);
    EXPECT_EQ(order(list), "321") << mode;
    EXPECT_TRUE(list[3].IsTagged()) << "the tag mark moves with its line";
    // This sorts the reversed list, not a fresh one, so the ties turn round again: 321 becomes
    // 123.
    SortFileList(list, 0, 3, mode);
    EXPECT_EQ(order(list), "123") << mode;
  }
}

// Four lines whose names differ in case only: the listing lowers them, so
// they are two pairs of equal keys. The Shell sort's passes give an order of
// their own (a stable sort would keep b before B).
TEST(SortFileList, CaseOnlyDuplicatesComeOutInTheShellSortsOrder) {
  FileList list = ListOf({{"B.TXT", 1}, {"A.TXT", 1}, {"A.TXT", 1}, {"B.TXT", 1}});
  const std::string cases = "bAaB";
  for (int i = 1; i <= 4; ++i) list[i].Put(38, cases[static_cast<size_t>(i - 1)]);
  for (const int16_t mode : {kSortByName, kSortByExtension}) {
    // Each mode needs its own copy, because a sort changes the order of ties that the next one
    // would start from.
    FileList sorted = list;
    SortFileList(sorted, 0, 4, mode);
    std::string order;
    for (int i = 1; i <= 4; ++i) order += sorted[i].At(38);
    EXPECT_EQ(order, "AaBb") << mode;
  }
}

// Lines "value#index" with their values as keys.
int32_t ValueOf(const FileListEntry& line) { return std::stoi(line.Text().substr(0, line.Text().find('#'))); }

TEST(ShellSort, SortsAnyRangeAndLeavesTheRestAlone) {
  // The fixed seed makes each run sort the same values.
  std::mt19937 random(7);
  for (int n : {1, 2, 5, 16, 17, 200}) {
    FileList list{FileListEntry{}};
    // One unused key at index 0 keeps key[i] beside list[i].
    std::vector<int32_t> key(1);
    for (int i = 0; i < n + 4; ++i) {
      // The cast comes before the subtraction so that the result can go below zero: the range is
      // -4 to 4.
      const int32_t value = static_cast<int32_t>(random() % 9) - 4;  // many equal keys, negatives too
      list.emplace_back(std::to_string(value) + "#" + std::to_string(i));
      key.push_back(value);
    }
    const FileList before = list;
    // Both bounds are inclusive. For n = 5 there are nine lines, of which 3 to 7 are sorted and 1,
    // 2, 8 and 9 are not.
    ShellSortByKey(list, key, 3, n + 2);

    EXPECT_EQ(list[1], before[1]) << n;
    EXPECT_EQ(list[2], before[2]) << n;
    EXPECT_EQ(list[n + 3], before[n + 3]) << n;
    EXPECT_TRUE(std::is_sorted(key.begin() + 3, key.begin() + n + 3)) << n;
    // The keys must be moved together with their lines, inside the range and out of it.
    for (int i = 1; i < static_cast<int>(list.size()); ++i)
      EXPECT_EQ(ValueOf(list[i]), key[i]) << n << " line " << i;
    // The index after "#" makes every text unique, so comparing the two sorted sets exposes a line
    // lost or doubled even among equal values.
    std::vector<std::string> after, original;
    for (std::size_t i = 1; i < list.size(); ++i) after.push_back(list[i].Text());
    for (std::size_t i = 1; i < before.size(); ++i) original.push_back(before[i].Text());
    std::sort(after.begin(), after.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(after, original) << "the same lines, moved whole";
  }
}

TEST(ShellSort, ByNameSortsSubdirectoryLinesAndIgnoresAnEmptyRange) {
  FileList list{FileListEntry{},      FileListEntry(".."),      FileListEntry("[-A-]"), FileListEntry("WORK"),
                FileListEntry("DOS"), FileListEntry("DOS_OLD"), FileListEntry("BIN")};
  ShellSortByName(list, 0, 3, 6);
  EXPECT_EQ(Names(list), (NameList{"..", "[-A-]", "BIN", "DOS", "DOS_OLD", "WORK"}));
  ShellSortByName(list, 0, 6, 3);
  ShellSortByName(list, 0, 4, 40);  // a range past the end stops at the last line
  EXPECT_EQ(Names(list), (NameList{"..", "[-A-]", "BIN", "DOS", "DOS_OLD", "WORK"}));
}

}  // namespace
}  // namespace txpc::util
