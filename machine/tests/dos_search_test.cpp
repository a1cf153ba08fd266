// Directory searches over one open directory: the resume point in a long
// listing, attributes changed between passes, entries swapped under a search.

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "machine/dos/dos_error.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::DosDriveTest;
using testing::TempDir;

class DosSearchTest : public DosDriveTest {
 protected:
  std::vector<std::string> Listed(const std::string& spec, uint16_t mask) {
    std::vector<std::string> names;
    for (Regs r = Call(0x4E00, spec, mask); !r.Carry(); r = testing::Int21(*pc_, 0x4F00)) {
      names.push_back(DtaName());
    }
    return names;
  }
};

TEST_F(DosSearchTest, ALongListingGivesEveryEntryOnceInDirectoryOrder) {
  // Names made in an order unlike their alphabetical one; many share a birth time.
  std::vector<std::string> made;
  for (int i = 0; i < 300; ++i) made.push_back("F" + std::to_string((i * 37) % 300) + ".DAT");
  for (const std::string& name : made) c_.Write(name, "x");
  const std::vector<std::string> first = Listed("*.*", 0);
  EXPECT_EQ(first.size(), made.size());
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
            std::set<std::string>(made.begin(), made.end()));
  EXPECT_EQ(Listed("*.*", 0), first) << "a second pass in another order";
  EXPECT_EQ(Listed("F1*.DAT", 0).size(), 111u);  // F1, F10-F19, F100-F199
}

TEST_F(DosSearchTest, AttributesChangedBetweenPassesAreSeen) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) c_.Write(name, "x");
  // Old enough that the search remembers what they store.
  std::this_thread::sleep_for(std::chrono::milliseconds(2'100));
  EXPECT_EQ(Names("*.TXT", 0), "A.TXT B.TXT C.TXT ");
  const uint8_t hidden = 0x22;
  ASSERT_EQ(::setxattr((c_.Path() / "B.TXT").c_str(), "user.dos.attrib", &hidden, 1, 0), 0);
  EXPECT_EQ(Names("*.TXT", 0), "A.TXT C.TXT ") << "the host set B.TXT hidden";
  ASSERT_FALSE(Call(0x4301, "C.TXT", 0x02).Carry());
  EXPECT_EQ(Names("*.TXT", 0), "A.TXT ") << "DOS set C.TXT hidden";
  ASSERT_FALSE(Call(0x4301, "B.TXT", 0x01).Carry());
  EXPECT_EQ(Names("*.TXT", 0), "A.TXT B.TXT ");
  ASSERT_FALSE(Call(0x4E00, "B.TXT", 0).Carry());
  EXPECT_EQ(DtaAttribute(), 0x01);
}

TEST_F(DosSearchTest, AnEntrySwappedForALinkOutDuringASearchIsNotReported) {
  TempDir outside;
  outside.Write("SECRET.TXT", "secret");
  c_.Write("A.TXT", "a");
  c_.Write("B.TXT", "b");
  ASSERT_FALSE(Call(0x4E00, "*.TXT", 0).Carry());
  EXPECT_EQ(DtaName(), "A.TXT");
  std::filesystem::remove(c_.Path() / "B.TXT");
  std::filesystem::create_symlink(outside.Path() / "SECRET.TXT", c_.Path() / "B.TXT");
  EXPECT_EQ(testing::Int21(*pc_, 0x4F00).ax, Code(DosError::kNoMoreFiles));
  // A link swapped in that stays beneath the root reads as its target.
  std::filesystem::remove(c_.Path() / "B.TXT");
  c_.Write("B.TXT", "b");
  c_.Write("LONG.DAT", "0123456789");
  ASSERT_FALSE(Call(0x4E00, "*.TXT", 0).Carry());
  std::filesystem::remove(c_.Path() / "B.TXT");
  std::filesystem::create_symlink("LONG.DAT", c_.Path() / "B.TXT");
  ASSERT_FALSE(testing::Int21(*pc_, 0x4F00).Carry());
  EXPECT_EQ(DtaName(), "B.TXT");
  EXPECT_EQ(pc_->Peek32(testing::kScratchSegment, testing::kDta + 26), 10u);
}

// A change made through DOS has the directory read again, taking over what
// still holds of the last reading; what the host changed meanwhile is seen.
TEST_F(DosSearchTest, ADirectoryReadAgainAfterAChangeSeesTheHostsChangesToo) {
  TempDir outside;
  outside.Write("SECRET.TXT", "secret");
  // Born apart, so that their birth times give their order.
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "E.TXT", "F.TXT"}) {
    c_.Write(name, "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::filesystem::create_directory(c_.Path() / "SUB");
  EXPECT_EQ(Names("*.TXT", 0), "A.TXT B.TXT C.TXT E.TXT F.TXT ");
  // The host: B.TXT becomes a link out of the drive, C.TXT goes, E.TXT becomes
  // a directory, A.TXT is written anew under its name (born last).
  std::filesystem::remove(c_.Path() / "B.TXT");
  std::filesystem::create_symlink(outside.Path() / "SECRET.TXT", c_.Path() / "B.TXT");
  std::filesystem::remove(c_.Path() / "C.TXT");
  std::filesystem::remove(c_.Path() / "E.TXT");
  std::filesystem::create_directory(c_.Path() / "E.TXT");
  c_.Write("E.TXT/IN.DAT", "in");
  c_.Write("A.NEW", "new");
  std::filesystem::rename(c_.Path() / "A.NEW", c_.Path() / "A.TXT");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  MakeFile("D.TXT", "d");
  EXPECT_EQ(Names("*.TXT", 0), "F.TXT A.TXT D.TXT ");
  EXPECT_EQ(Names("E.TXT", 0x10), "E.TXT ");
  EXPECT_EQ(Names("E.TXT\\*.*", 0), "IN.DAT ");
  // A file moved to another directory leaves one listing for the other.
  ASSERT_FALSE(RenameCall("D.TXT", "SUB\\MOVED.TXT").Carry());
  EXPECT_EQ(Names("*.TXT", 0), "F.TXT A.TXT ");
  EXPECT_EQ(Names("SUB\\*.*", 0), "MOVED.TXT ");
  // A renamed directory is listed under its new name only.
  ASSERT_FALSE(RenameCall("SUB", "OTHER").Carry());
  EXPECT_EQ(Names("OTHER\\*.*", 0), "MOVED.TXT ");
  EXPECT_EQ(Call(0x4E00, "SUB\\*.*", 0).ax, Code(DosError::kPathNotFound));
}

}  // namespace
}  // namespace txpc::machine
