/*
 * Compares the two error tables and the path length limits with literal expected results; no
 * emulated machine is needed.
 */
#include "toolkit/dos_errors.h"

#include <gtest/gtest.h>

#include <string>

namespace txpc::toolkit {
namespace {

TEST(DosErrorTableTest, EveryCode) {
  // The index is the DOS code: 15 gives 77 and 32 gives 87. The last entry, code 33, lies just
  // past the mapped codes and falls back to 127.
  const int16_t want[] = {0,  127, 53, 76, 78, 75, 52, 127, 127, 127, 127, 127, 127, 127, 127, 77, 75,
                          74, 53,  64, 58, 61, 67, 62, 80,  81,  82,  83,  84,  73,  85,  86,  87, 127};
  for (uint16_t code = 0; code < std::size(want); ++code) EXPECT_EQ(DosErrorTable(code), want[code]) << code;
  EXPECT_EQ(DosErrorTable(80), 127);
  EXPECT_EQ(DosErrorTable(0xFFFF), 127);
}

TEST(CriticalErrorTableTest, EveryCode) {
  const int16_t want[] = {70, 68, 71, 57, 57, 57, 57, 72, 57, 27, 25, 57, 57, 127};
  for (uint8_t code = 0; code < std::size(want); ++code) {
    EXPECT_EQ(CriticalErrorTable(code), want[code]) << int{code};
  }
  EXPECT_EQ(CriticalErrorTable(0xFF), 127);
}

TEST(FitsDosPathTest, OneToSixtyFourCharacters) {
  EXPECT_FALSE(FitsDosPath(""));
  EXPECT_TRUE(FitsDosPath("A"));
  EXPECT_TRUE(FitsDosPath(std::string(64, 'A')));
  EXPECT_FALSE(FitsDosPath(std::string(65, 'A')));
}

}  // namespace
}  // namespace txpc::toolkit
