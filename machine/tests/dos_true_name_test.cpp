/*
 * Checks the DOS call that turns a path into its full name, INT 21h AH=60h, with a host directory
 * serving as drive C:. The fixture's helper writes a path into emulated memory, makes the call and
 * reads the reply back as a string. Failures come back as "error N", so one table can compare good
 * and bad paths alike. One test covers the spelling rules, the other how links on the host change
 * the answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/dos/dos.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::kScratchSegment;
using testing::PutBytes;

class DosTrueNameTest : public testing::DosDriveTest {
 protected:
  // 60h: the true name, or the error code.
  std::string TrueName(const std::string& path) {
    PutBytes(*pc_, kScratchSegment, testing::kPath, path + '\0');
    Regs regs;
    regs.ax = 0x6000;
    regs.ds = kScratchSegment;
    regs.si = testing::kPath;
    regs.es = kScratchSegment;
    regs.di = testing::kBuffer;
    regs = testing::Int21(*pc_, regs);
    if (regs.Carry()) return "error " + std::to_string(regs.ax);
    // The reply ends at its first zero byte: c_str() drops whatever else is in the 128 bytes read.
    return GetBytes(*pc_, kScratchSegment, testing::kBuffer, 128).c_str();
  }
};

TEST_F(DosTrueNameTest, FullyQualifiedAndUpperCase) {
  ASSERT_FALSE(Call(0x3900, "DOCS").Carry());
  // With \DOCS current, relative names start there: ..\docs\.\a.b climbs to the root and comes
  // back down.
  ASSERT_FALSE(Call(0x3B00, "DOCS").Carry());
  const struct {
    std::string path, trueName;
  } cases[] = {
      {"letter.txt", "C:\\DOCS\\LETTER.TXT"},  // need not exist
      {"..\\docs\\.\\a.b", "C:\\DOCS\\A.B"},
      {"c:/docs/../x", "C:\\X"},
      {"\\", "C:\\"},
      {"c:", "C:\\DOCS"},
      {"longername.text", "C:\\DOCS\\LONGERNA.TEX"},
      {"*.txt", "C:\\DOCS\\????????.TXT"},
      {"con", "C:/CON"},
      {"Q:\\A", "error 15"},
      {"\\..", "error 3"},
      {"a|b", "error 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrueName(c.path), c.trueName) << c.path;
}

// Every name of one host file has one true name: links beneath the root are
// followed, and hard links answer with the first of their names.
TEST_F(DosTrueNameTest, TheHostFileDecides) {
  c_.Write("SUB/REAL.TXT", "data");
  std::filesystem::create_symlink("SUB/REAL.TXT", c_.Path() / "SOFT.TXT");
  std::filesystem::create_directory_symlink("SUB", c_.Path() / "LINKDIR");
  std::filesystem::create_hard_link(c_.Path() / "SUB/REAL.TXT", c_.Path() / "HARD.TXT");
  EXPECT_EQ(TrueName("SOFT.TXT"), "C:\\HARD.TXT");
  EXPECT_EQ(TrueName("linkdir\\real.txt"), "C:\\HARD.TXT");
  EXPECT_EQ(TrueName("sub\\real.txt"), "C:\\HARD.TXT");
  // NEW.TXT does not exist, so no host file can decide and the link's own name stays in the
  // answer.
  EXPECT_EQ(TrueName("linkdir\\new.txt"), "C:\\LINKDIR\\NEW.TXT");
  c_.Write("SUB/ONLY.TXT", "one");
  EXPECT_EQ(TrueName("LINKDIR\\ONLY.TXT"), "C:\\SUB\\ONLY.TXT");
}

}  // namespace
}  // namespace txpc::machine
