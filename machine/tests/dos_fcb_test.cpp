/*
 * Exercises the INT 21h calls that work on file control blocks and compares DOS's answers with
 * what is left in the host directory. The usual order is PrepareFcb, then Fcb with a function
 * number, then FoundName. The block is also the transfer area, so a successful search overwrites
 * the pattern in it, and a new search needs the block prepared again. Volume labels are kept on
 * the host in the extended attribute user.dos.label, so they outlive a machine.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "machine/dos/dos.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::GetBytes;
using testing::kScratchSegment;
using testing::PutBytes;
using testing::TempDir;

constexpr uint16_t kFcb = 0x0400;
constexpr uint16_t kPath = 0x0000;

// The extended FCB the toolkit's label and directory-rename routines build,
// used as its own transfer area.
class DosFcbTest : public ::testing::Test {
 protected:
  DosFcbTest() { Boot(testing::ConfigWithDriveC(c_.Path())); }

  // Starts a new machine over the same host directory. The transfer area belongs to the machine
  // and must be set again after each start.
  void Boot(MachineConfig config) {
    pc_ = std::make_unique<Machine>(std::move(config));
    testing::SetDta(*pc_, kFcb);
  }
  // Builds an extended block of 7 + 37 bytes: FFh at 0, the attribute at 6, the drive at 7 (0 for
  // the default), the name at 8 and a new name at 24.
  void PrepareFcb(uint8_t attribute, const std::string& name, const std::string& newName = "") {
    PutBytes(*pc_, kScratchSegment, kFcb, std::string(44, '\0'));
    pc_->Poke8(kScratchSegment, kFcb, 0xFF);
    pc_->Poke8(kScratchSegment, kFcb + 6, attribute);
    // Names fill 11 bytes without a dot: "OLD" becomes three letters and eight blanks, and longer
    // names are cut.
    PutBytes(*pc_, kScratchSegment, kFcb + 8, (name + std::string(11, ' ')).substr(0, 11));
    if (!newName.empty())
      PutBytes(*pc_, kScratchSegment, kFcb + 24, (newName + std::string(11, ' ')).substr(0, 11));
  }
  // Returns AL, which is 00h for success and FFh for failure.
  uint8_t Fcb(uint8_t function) {
    Regs regs;
    regs.SetAh(function);
    regs.ds = kScratchSegment;
    regs.dx = kFcb;
    return testing::Int21(*pc_, regs).Al();
  }
  // The result keeps the extended header, so the name found lies at offset 8, as in a prepared
  // block.
  std::string FoundName() { return GetBytes(*pc_, kScratchSegment, kFcb + 8, 11); }
  Regs Path(uint16_t ax, const std::string& path, uint16_t cx = 0) {
    PutBytes(*pc_, kScratchSegment, kPath, path + '\0');
    Regs regs;
    regs.ax = ax;
    regs.cx = cx;
    regs.ds = kScratchSegment;
    regs.dx = kPath;
    return testing::Int21(*pc_, regs);
  }
  std::string HostLabel() {
    char buffer[32] = {};
    const ssize_t n = ::getxattr(c_.Path().c_str(), "user.dos.label", buffer, sizeof buffer);
    // The attribute has no closing NUL, so its length comes from the call; a failed read counts as
    // no label.
    return n < 0 ? "<none>" : std::string(buffer, static_cast<size_t>(n));
  }

  TempDir c_;
  std::unique_ptr<Machine> pc_;
};

TEST_F(DosFcbTest, VolumeLabelSearchCreateAndRename) {
  ASSERT_FALSE(Path(0x3900, "SUB").Carry());
  ASSERT_FALSE(Path(0x3B00, "SUB").Carry());  // the label is found from any directory
  PrepareFcb(0x08, "???????????");
  EXPECT_EQ(Fcb(0x11), 0xFF);
  PrepareFcb(0x08, "MY DISK");
  EXPECT_EQ(Fcb(0x16), 0x00);
  EXPECT_EQ(Fcb(0x10), 0x00);
  EXPECT_EQ(HostLabel(), "MY DISK");
  PrepareFcb(0x08, "???????????");
  ASSERT_EQ(Fcb(0x11), 0x00);
  EXPECT_EQ(FoundName(), "MY DISK    ");
  EXPECT_EQ(pc_->Peek8(kScratchSegment, kFcb + 6), 0x08);
  // FoundName is evaluated before PrepareFcb clears the block it reads from.
  PrepareFcb(0x08, FoundName(), "NEWLABEL123");
  EXPECT_EQ(Fcb(0x17), 0x00);
  EXPECT_EQ(HostLabel(), "NEWLABEL123");
  PrepareFcb(0x08, "OTHER");
  EXPECT_EQ(Fcb(0x16), 0xFF);  // one label a disk
  // Handle-style searches never see it.
  EXPECT_TRUE(Path(0x4E00, "\\*.*", 0x08).Carry());
}

// Create and rename alike upper-case the label and keep blanks inside and
// code-page letters; the characters DOS refuses in a name are refused; a label
// of blanks is none.
TEST_F(DosFcbTest, LabelsAreUpperCasedAndRefuseWhatDosRefuses) {
  struct Case {
    std::string given;
    std::optional<std::string> stored;  // nothing: refused
  };
  // Only ASCII letters change case: the bytes 82h and 94h are stored as given.
  const Case cases[] = {
      {"my disk", "MY DISK"},       {"caf\x82 \x94l", "CAF\x82 \x94L"},
      {"a-b_c!#$%&", "A-B_C!#$%&"}, {"A.B", std::nullopt},
      {"A+B", std::nullopt},        {"A,B", std::nullopt},
      {"A=B", std::nullopt},        {"A[B", std::nullopt},
      {"A\x01", std::nullopt},      {"A*B", std::nullopt},
  };
  for (const Case& c : cases) {
    for (const bool rename : {false, true}) {
      // The previous round left its label on the host, so a new machine is not enough and the
      // attribute is removed as well.
      Boot(testing::ConfigWithDriveC(c_.Path()));
      ::removexattr(c_.Path().c_str(), "user.dos.label");
      if (rename) {
        PrepareFcb(0x08, "OLD");
        ASSERT_EQ(Fcb(0x16), 0x00);
        // The question marks match whatever label the disk has, here "OLD".
        PrepareFcb(0x08, "???????????", c.given);
        EXPECT_EQ(Fcb(0x17), c.stored ? 0x00 : 0xFF) << c.given;
      } else {
        PrepareFcb(0x08, c.given);
        EXPECT_EQ(Fcb(0x16), c.stored ? 0x00 : 0xFF) << c.given;
      }
      // A refused rename must leave "OLD" in place, and a refused create must leave nothing.
      EXPECT_EQ(HostLabel(), c.stored.value_or(rename ? "OLD" : "<none>")) << c.given << " rename " << rename;
    }
  }
  // Eleven blanks are not an empty string, so PrepareFcb does write them as the new name.
  PrepareFcb(0x08, "???????????", "           ");
  EXPECT_EQ(Fcb(0x17), 0x00);
  PrepareFcb(0x08, "???????????");
  EXPECT_EQ(Fcb(0x11), 0xFF) << "renamed to blanks: no label";
}

TEST_F(DosFcbTest, ConfiguredLabelWhenTheHostHasNone) {
  MachineConfig config = testing::ConfigWithDriveC(c_.Path());
  config.drives[0].label = "CONFIGURED";
  Boot(config);
  PrepareFcb(0x08, "???????????");
  ASSERT_EQ(Fcb(0x11), 0x00);
  // Ten letters, padded with one blank to the 11 bytes of the field.
  EXPECT_EQ(FoundName(), "CONFIGURED ");
}

TEST_F(DosFcbTest, DirectoryRenameInTheCurrentDirectory) {
  ASSERT_FALSE(Path(0x3900, "OLD").Carry());
  ASSERT_FALSE(Path(0x3900, "TAKEN").Carry());
  // Attribute 16h is directory, hidden and system together, which makes 17h rename a directory.
  PrepareFcb(0x16, "OLD", "TAKEN");
  EXPECT_EQ(Fcb(0x17), 0xFF);
  PrepareFcb(0x16, "OLD", "BAD:NAME");
  EXPECT_EQ(Fcb(0x17), 0xFF);
  PrepareFcb(0x16, "OLD", "BAD\\NAME");
  EXPECT_EQ(Fcb(0x17), 0xFF);
  PrepareFcb(0x16, "MISSING", "NEW");
  EXPECT_EQ(Fcb(0x17), 0xFF);
  // Eight bytes of name and three of extension: blanks fill the name, and the host sees NEW.DIR.
  PrepareFcb(0x16, "OLD", "NEW     DIR");
  EXPECT_EQ(Fcb(0x17), 0x00);
  EXPECT_TRUE(std::filesystem::is_directory(c_.Path() / "NEW.DIR"));
  EXPECT_FALSE(std::filesystem::exists(c_.Path() / "OLD"));
}

// The FCB functions answer only FFh; 59h tells why, and a later success leaves it.
TEST_F(DosFcbTest, FailuresAreKeptForTheExtendedError) {
  ASSERT_FALSE(Path(0x3900, "TAKEN").Carry());
  ASSERT_FALSE(Path(0x3900, "OLD").Carry());
  struct Case {
    uint8_t function;
    uint8_t attribute;
    std::string name, newName;
    DosError error;
  };
  const Case cases[] = {
      {0x11, 0x08, "???????????", "", DosError::kNoMoreFiles},
      {0x17, 0x16, "MISSING", "NEW", DosError::kFileNotFound},
      {0x17, 0x16, "OLD", "TAKEN", DosError::kAccessDenied},
      {0x10, 0x00, "NOSUCH  TXT", "", DosError::kFileNotFound},
  };
  for (const Case& c : cases) {
    PrepareFcb(c.attribute, c.name, c.newName);
    EXPECT_EQ(Fcb(c.function), 0xFF) << c.name;
    // A search that succeeds comes between the failure and 59h. OLD is still there to be found
    // because the renames above were refused.
    PrepareFcb(0x10, "OLD");
    EXPECT_EQ(Fcb(0x11), 0x00);
    EXPECT_EQ(testing::Int21(*pc_, 0x5900).ax, Code(c.error)) << c.name;
  }
}

TEST_F(DosFcbTest, FileSearchCreateAndWildcardRename) {
  PrepareFcb(0x00, "NEWFILE TXT");
  EXPECT_EQ(Fcb(0x16), 0x00);
  EXPECT_EQ(Fcb(0x10), 0x00);
  EXPECT_TRUE(std::filesystem::is_regular_file(c_.Path() / "NEWFILE.TXT"));
  PrepareFcb(0x00, "SECOND  TXT");
  EXPECT_EQ(Fcb(0x16), 0x00);
  PrepareFcb(0x00, "????????TXT");
  ASSERT_EQ(Fcb(0x11), 0x00);
  EXPECT_EQ(FoundName(), "NEWFILE TXT");
  // The first search put NEWFILE.TXT into the block, so the pattern has to be written again before
  // starting over.
  PrepareFcb(0x00, "????????TXT");  // the state is kept by the block's address
  Fcb(0x11);
  // The block now holds the name just found, not the pattern, yet the search goes on to the second
  // file.
  EXPECT_EQ(Fcb(0x12), 0x00);
  EXPECT_EQ(FoundName(), "SECOND  TXT");
  EXPECT_EQ(Fcb(0x12), 0xFF);
  // A question mark in the new name keeps the old character at that place, so only the extension
  // changes.
  PrepareFcb(0x00, "????????TXT", "????????BAK");
  EXPECT_EQ(Fcb(0x17), 0x00);
  EXPECT_TRUE(std::filesystem::exists(c_.Path() / "NEWFILE.BAK"));
  EXPECT_TRUE(std::filesystem::exists(c_.Path() / "SECOND.BAK"));
  PrepareFcb(0x00, "NOSUCH  TXT");
  EXPECT_EQ(Fcb(0x10), 0xFF);
}

// Searches never finished are kept up to a limit; the oldest gives way.
TEST_F(DosFcbTest, UnfinishedSearchesAreBounded) {
  // Two files match, so that a search still remembered has a second one to deliver.
  c_.Write("A.TXT", "a");
  c_.Write("B.TXT", "b");
  const auto search = [&](uint8_t function, uint16_t at) {
    // A plain block without the extended header: drive 0, then the pattern. The length is given
    // because the first byte is a NUL.
    PutBytes(*pc_, kScratchSegment, at, std::string("\0????????TXT", 12));
    Regs regs;
    regs.SetAh(function);
    regs.ds = kScratchSegment;
    regs.dx = at;
    return testing::Int21(*pc_, regs).Al();
  };
  constexpr int kStarted = 300;
  // Blocks lie 16 bytes apart, so the 12-byte patterns do not overlap and each search has its own
  // address; the last starts at 22B0h.
  const auto address = [](int i) { return static_cast<uint16_t>(0x1000 + i * 16); };
  for (int i = 0; i < kStarted; ++i) ASSERT_EQ(search(0x11, address(i)), 0x00) << i;
  EXPECT_EQ(search(0x12, address(0)), 0xFF);
  EXPECT_EQ(search(0x12, address(kStarted - 1)), 0x00);
}

}  // namespace
}  // namespace txpc::machine
