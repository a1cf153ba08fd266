/*
 * Checks the pure text side of DOS file names, and the packed time stamps, without a machine or a
 * drive. Paths are split into drive and components, dots are then applied against a current
 * directory, and single names are either cut to 8.3 form or refused. Patterns and FCB names share
 * one form of 11 characters, eight for the name and three for the extension, padded with blanks,
 * so matching and renaming work position by position.
 */
#include "machine/dos/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/dos_time.h"

namespace txpc::machine {
namespace {

// Brackets make the borders between components visible, so "[A][B]" and "[AB]" differ; an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) out += "[" + part + "]";
  return out;
}

TEST(DosPathTest, SplitPathTable) {
  struct Case {
    std::string text;
    // Drives count from 0 for A, so C is 2.
    int drive;  // -1: none
    bool absolute;
    std::string components;
    // Stays false for a lone root backslash, which is the root itself and not a separator after a
    // component.
    bool trailing;
  };
  const Case cases[] = {
      {"C:\\DOS\\FILE.TXT", 2, true, "[DOS][FILE.TXT]", false},
      {"a:file", 0, false, "[file]", false},
      {"C:..", 2, false, "[..]", false},
      {"/dos/sub/", -1, true, "[dos][sub]", true},
      {"\\", -1, true, "", false},
      {"x", -1, false, "[x]", false},
      {"D:", 3, false, "", false},
  };
  for (const Case& c : cases) {
    auto spec = SplitPath(c.text);
    ASSERT_TRUE(spec) << c.text;
    EXPECT_EQ(spec->drive.value_or(-1), c.drive) << c.text;
    EXPECT_EQ(spec->absolute, c.absolute) << c.text;
    EXPECT_EQ(Joined(spec->components), c.components) << c.text;
    EXPECT_EQ(spec->trailingSeparator, c.trailing) << c.text;
  }
  EXPECT_EQ(SplitPath("1:FILE").Error(), DosError::kInvalidDrive);
  // The C++ text is A, two backslashes, B: the empty component between them is refused.
  EXPECT_EQ(SplitPath("A\\\\B").Error(), DosError::kPathNotFound);
}

// The first list is the current directory, the second the path to apply. Going up from A reaches
// the root, an empty list, but one more step up is an error and does not stop at the root.
TEST(DosPathTest, DotsStayInsideTheRoot) {
  EXPECT_EQ(Joined(*ApplyDots({"A", "B"}, {"..", ".", "C"})), "[A][C]");
  EXPECT_EQ(Joined(*ApplyDots({"A"}, {".."})), "");
  EXPECT_EQ(ApplyDots({}, {".."}).Error(), DosError::kPathNotFound);
  EXPECT_EQ(ApplyDots({"A"}, {"..", ".."}).Error(), DosError::kPathNotFound);
}

TEST(DosPathTest, CanonicalNamesTable) {
  struct Case {
    std::string in;
    std::string out;  // "" = refused
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT"},
      {"LONGFILENAME.TEXT", "LONGFILE.TEX"},
      {"A", "A"},
      {"a.", "A"},
      {"x$~!.{}", "X$~!.{}"},
      {".txt", ""},
      {"a.b.c", ""},
      {"a b", ""},
      {"a*", ""},
      {"a:b", ""},
      {"caf\xc3\xa9", ""},
      {"", ""},
      {"a+b", ""},
      {"a\"b", ""},
  };
  // A refusal becomes "" here, which cannot be mistaken for an accepted name because the empty
  // name is itself refused.
  for (const Case& c : cases) EXPECT_EQ(CanonicalName(c.in).value_or(""), c.out) << c.in;
}

TEST(DosPathTest, PatternsInDirectoryEntryForm) {
  auto text = [](std::string_view s) {
    auto p = PatternName(s);
    return p ? std::string(p->begin(), p->end()) : std::string("refused");
  };
  // A star fills the rest of its own field with question marks. Without a dot the extension stays
  // blank, which is why "*" matches README but not README.TXT below.
  EXPECT_EQ(text("*.*"), "???????????");
  EXPECT_EQ(text("*"), "????????   ");
  EXPECT_EQ(text("a?c*.t*"), "A?C?????T??");
  EXPECT_EQ(text("file.txt"), "FILE    TXT");
  EXPECT_EQ(text(".."), "..         ");
  EXPECT_EQ(text("a|b"), "refused");

  EXPECT_TRUE(MatchesPattern(*PatternName("*.*"), ToFcbName("..")));
  EXPECT_TRUE(MatchesPattern(*PatternName("*"), ToFcbName("README")));
  EXPECT_FALSE(MatchesPattern(*PatternName("*"), ToFcbName("README.TXT")));
  EXPECT_TRUE(MatchesPattern(*PatternName("r?ad*.t?t"), ToFcbName("README.TXT")));
  EXPECT_EQ(FromFcbName(ToFcbName("A.B")), "A.B");
  EXPECT_EQ(FromFcbName(ToFcbName("NOEXT")), "NOEXT");
}

TEST(DosPathTest, FcbNamesAreCheckedAndRenamedByPattern) {
  // The array of 12 takes exactly 11 characters and the closing zero, so a literal of another
  // length does not compile.
  auto fcb = [](const char(&s)[12]) {
    FcbName name{};
    std::copy(s, s + 11, name.begin());
    return name;
  };
  EXPECT_TRUE(CheckedFcbName(fcb("SUB        "), false));
  EXPECT_FALSE(CheckedFcbName(fcb("A:B        "), false));
  EXPECT_FALSE(CheckedFcbName(fcb("A\\B        "), false));
  EXPECT_FALSE(CheckedFcbName(fcb("A B        "), false));
  EXPECT_FALSE(CheckedFcbName(fcb("???????????"), false));
  // The flag permits question marks, but an all-blank name is refused even with it.
  EXPECT_TRUE(CheckedFcbName(fcb("???????????"), true));
  EXPECT_FALSE(CheckedFcbName(fcb("           "), true));
  // A question mark keeps the old character at its position: NEW replaces OLD, then "NAME " is
  // carried over, and BAK replaces TXT.
  const FcbName renamed = ApplyRenamePattern(fcb("OLDNAME TXT"), fcb("NEW?????BAK"));
  EXPECT_EQ(std::string(renamed.begin(), renamed.end()), "NEWNAME BAK");
}

TEST(DosPathTest, ReservedDevicesWhateverTheExtension) {
  EXPECT_EQ(DeviceNamed("NUL")->kind, DeviceKind::kNul);
  EXPECT_EQ(DeviceNamed("CON.TXT")->kind, DeviceKind::kCon);
  // Units count from 0, so LPT2 is unit 1.
  EXPECT_EQ(DeviceNamed("LPT2")->unit, 1);
  EXPECT_EQ(DeviceNamed("COM4")->kind, DeviceKind::kAux);
  EXPECT_TRUE(DeviceNamed("CLOCK$"));
  // The whole name before the dot must match, so beginning with CON is not enough.
  EXPECT_FALSE(DeviceNamed("CONFIG.SYS"));
  EXPECT_FALSE(DeviceNamed("LPT5"));
}

TEST(DosTimeTest, StampsHaveTwoSecondStepsAndClampTo1980And2107) {
  // 1994-03-15 13:45:31 local time.
  const DosStamp stamp = StampFromLocalUs(int64_t{763739131} * 1'000'000);
  // The date packs years since 1980, month and day; the time packs hours, minutes and half
  // seconds, so 31 seconds become 15.
  EXPECT_EQ(stamp.date, (14 << 9) | (3 << 5) | 15);
  EXPECT_EQ(stamp.time, (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(StampFromHost(HostFromStamp(stamp)), stamp);
  EXPECT_EQ(StampFromLocalUs(0).date, (0 << 9) | (1 << 5) | 1);
  // 5,000,000,000 seconds after 1970 falls in 2128, past the 127 years that seven bits hold, so
  // the last day of 2107 is expected.
  EXPECT_EQ(StampFromLocalUs(int64_t{5'000'000'000} * 1'000'000).date, (127 << 9) | (12 << 5) | 31);
}

}  // namespace
}  // namespace txpc::machine
