#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/dos/dos.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::kFcbArea;
using testing::kScratchSegment;
using testing::PutBytes;

class DosOpenFilesTest : public testing::DosDriveTest {
 protected:
  // 17h with a normal FCB in the current directory.
  uint8_t FcbRename(const std::string& from, const std::string& to) {
    PutBytes(*pc_, kScratchSegment, kFcbArea, std::string(37, '\0'));
    PutBytes(*pc_, kScratchSegment, kFcbArea + 1, from);
    PutBytes(*pc_, kScratchSegment, kFcbArea + 17, to);
    Regs regs;
    regs.ax = 0x1700;
    regs.ds = kScratchSegment;
    regs.dx = kFcbArea;
    return testing::Int21(*pc_, regs).Al();
  }
};

// A file any process holds open cannot be deleted or renamed: DOS with file
// sharing answers access denied, whether 3Dh or 3Ch opened it, until it is closed.
TEST_F(DosOpenFilesTest, AnOpenFileRefusesDeleteAndRename) {
  MakeFile("DATA.DAT", "records");
  for (const uint16_t open : {uint16_t{0x3D02}, uint16_t{0x3C00}}) {
    const Regs opened = Call(open, "DATA.DAT");
    ASSERT_FALSE(opened.Carry());
    const Regs deleted = Call(0x4100, "data.dat");
    EXPECT_TRUE(deleted.Carry());
    EXPECT_EQ(deleted.ax, Code(DosError::kAccessDenied));
    const Regs renamed = RenameCall("DATA.DAT", "OTHER.DAT");
    EXPECT_TRUE(renamed.Carry());
    EXPECT_EQ(renamed.ax, Code(DosError::kAccessDenied));
    EXPECT_EQ(FcbRename("DATA    DAT", "OTHER   DAT"), 0xFF);
    EXPECT_TRUE(std::filesystem::exists(c_.Path() / "DATA.DAT"));
    // The handle goes on working on the file it named.
    PutBytes(*pc_, kScratchSegment, testing::kBuffer, "x");
    EXPECT_EQ(Handle(0x4000, opened.ax, 1).ax, 1);
    ASSERT_FALSE(Handle(0x3E00, opened.ax).Carry());
  }
  EXPECT_FALSE(RenameCall("DATA.DAT", "OTHER.DAT").Carry());
  EXPECT_FALSE(Call(0x4100, "OTHER.DAT").Carry());
}

// A new file still open counts too: the temporary a program writes cannot be
// renamed over by another name while it is being written.
TEST_F(DosOpenFilesTest, AFileStillBeingCreatedIsOpen) {
  const Regs created = Call(0x3C00, "TMP.TMP");
  ASSERT_FALSE(created.Carry());
  EXPECT_TRUE(RenameCall("TMP.TMP", "BOOK.DAT").Carry());
  const Regs second = Call(0x3D10, "TMP.TMP");  // deny all: the creator holds it
  EXPECT_TRUE(second.Carry());
  ASSERT_FALSE(Handle(0x3E00, created.ax).Carry());
  EXPECT_FALSE(RenameCall("TMP.TMP", "BOOK.DAT").Carry());
}

}  // namespace
}  // namespace txpc::machine
