/*
 * Provokes disk errors that DOS hands to INT 24h, then checks what the handler was told and how
 * the interrupted call ended. Call places a path in the scratch segment and issues INT 21h; on a
 * critical error handler_ appends a Seen record and replies with answer_. The constructor creates
 * the handler but leaves the vector alone, so a test must point INT 24h at it first. Faults are
 * switched on through the live settings of a drive, which take effect at the next call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/dos/dos.h"
#include "machine/dos/file_system.h"
#include "machine/dos/program_exit.h"
#include "machine/testing/dos_test_support.h"

namespace txpc::machine {
namespace {

using testing::kScratchSegment;
using testing::PutBytes;
using testing::TempDir;

constexpr uint16_t kPath = 0x0000;
constexpr uint16_t kBuffer = 0x0200;

// The state on entry to INT 24h: AH flags, AL drive number, the low byte of DI as error code, and
// what 59h answers at that moment.
struct Seen {
  uint8_t ah = 0;
  uint8_t al = 0;
  uint8_t code = 0;
  uint16_t extendedError = 0;
};

// Drive A: removable and empty, B: write-protected, C: writable; a handler of
// the test's own at INT 24h that records what it is told and gives an answer.
class DosCriticalTest : public ::testing::Test {
 protected:
  DosCriticalTest() {
    MachineConfig config = testing::ConfigWithDriveC(c_.Path());
    DriveConfig a;
    a.letter = 'A';
    a.removable = true;
    a.mediaPresent = false;
    a.hostRoot = a_.Path();
    DriveConfig b;
    b.letter = 'B';
    b.removable = true;
    b.writeProtected = true;
    b.hostRoot = b_.Path();
    config.drives.push_back(a);
    config.drives.push_back(b);
    pc_ = std::make_unique<Machine>(std::move(config));
    handler_ = pc_->Interrupts().Install([this](Regs& regs) {
      Regs query;
      query.ax = 0x5900;
      // Asked from inside the handler, while the failing INT 21h call is still in progress, so 59h
      // must already know the error.
      pc_->Int(0x21, query);
      seen_.push_back(Seen{regs.Ah(), regs.Al(), static_cast<uint8_t>(regs.di), query.ax});
      // The repair has to happen before the answer goes back, because DOS repeats the request at
      // once; with the fault still there it would only come back here.
      if (onRetry_ && answer_ == 1) onRetry_();
      regs.SetAl(answer_);
    });
  }

  Regs Call(uint16_t ax, const std::string& path, uint16_t cx = 0) {
    PutBytes(*pc_, kScratchSegment, kPath, path + '\0');
    Regs regs;
    regs.ax = ax;
    regs.cx = cx;
    regs.ds = kScratchSegment;
    regs.dx = kPath;
    // SI serves 47h, which takes its buffer in DS:SI; the path calls take DS:DX.
    regs.si = kBuffer;
    return testing::Int21(*pc_, regs);
  }
  std::string Screen() {
    std::string text;
    // A text cell is a character byte followed by an attribute byte, so the characters lie at even
    // offsets.
    for (uint16_t i = 0; i < 80 * 25; ++i) text.push_back(static_cast<char>(pc_->Peek8(0xB800, i * 2)));
    return text;
  }

  TempDir a_, b_, c_;
  std::unique_ptr<Machine> pc_;
  ServiceHandle handler_;
  std::vector<Seen> seen_;
  // The replies are 0 ignore, 1 retry, 2 abort and 3 fail. With the default 0 the failing call
  // still returns an error to its caller.
  uint8_t answer_ = 0;
  std::function<void()> onRetry_;
};

TEST_F(DosCriticalTest, EmptyDriveAndWriteProtectedDiskReachTheInstalledHandler) {
  const std::string before = Screen();
  const FarPtr saved = pc_->Interrupts().Vector(0x24);
  pc_->Interrupts().SetVector(0x24, handler_.Address());

  // kPath is 0, so this first call asks for the default drive. It leaves a register set with DS:SI
  // on the buffer, reused below for drive A.
  Regs cwd = Call(0x4700, "");
  cwd.ax = 0x4700;
  cwd.dx = 1;  // A:
  cwd = testing::Int21(*pc_, cwd);
  EXPECT_TRUE(cwd.Carry());
  EXPECT_EQ(cwd.ax, Code(DosError::kFailOnInt24));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].al, 0);         // drive A
  EXPECT_EQ(seen_[0].code, 2);       // not ready
  EXPECT_EQ(seen_[0].ah & 0x01, 0);  // reading
  EXPECT_EQ(seen_[0].extendedError, Code(DosError::kNotReady));

  const Regs created = Call(0x3C00, "B:\\LIKE-WOW.MAN", 0x20);
  EXPECT_TRUE(created.Carry());
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].al, 1);         // drive B
  EXPECT_EQ(seen_[1].code, 0);       // write-protected
  EXPECT_EQ(seen_[1].ah & 0x01, 1);  // writing
  EXPECT_FALSE(std::filesystem::exists(b_.Path() / "LIKE-WOW.MAN"));
  // Reading from the protected disk needs no handler.
  EXPECT_EQ(Call(0x4E00, "B:*.*", 0x27).ax, Code(DosError::kFileNotFound));
  EXPECT_EQ(seen_.size(), 2u);

  pc_->Interrupts().SetVector(0x24, saved);
  EXPECT_EQ(pc_->Interrupts().Vector(0x24), saved);
  // An installed handler takes the place of the machine's own prompt, so nothing may have been
  // written to the screen.
  EXPECT_EQ(Screen(), before);
}

TEST_F(DosCriticalTest, RetryRepeatsTheRequestAndAbortEndsTheProgram) {
  pc_->Interrupts().SetVector(0x24, handler_.Address());
  answer_ = 1;
  // Drives are numbered from 0 here, so 0 is A; putting the disk in lets the repeated open
  // succeed.
  onRetry_ = [this] { pc_->Dos().Files().Drives().Find(0)->Settings().mediaPresent = true; };
  a_.Write("DISK.TXT", "inserted");
  const Regs opened = Call(0x3D00, "A:DISK.TXT");
  EXPECT_FALSE(opened.Carry());
  // One entry: the retry went through without a second critical error.
  EXPECT_EQ(seen_.size(), 1u);

  answer_ = 2;
  // Abort leaves the INT 21h call as a C++ exception, which reaches the test because it made the
  // call itself.
  EXPECT_THROW(Call(0x3900, "B:\\NEWDIR"), ProgramExit);
}

TEST_F(DosCriticalTest, FailStatesAndTheFreeSpaceOfAnEmptyDrive) {
  pc_->Interrupts().SetVector(0x24, handler_.Address());
  Regs space;
  space.ax = 0x3600;
  space.dx = 1;
  // 36h has no carry flag for failure; AX = FFFFh says the drive could not be read.
  EXPECT_EQ(testing::Int21(*pc_, space).ax, 0xFFFF);
  DriveConfig& c = pc_->Dos().Files().Drives().Find(2)->Settings();
  // The first write of 3 bytes stays within the limit of 4; the second would bring the total to 6
  // and fails.
  c.failAfterBytesWritten = 4;
  const Regs created = Call(0x3C00, "C:OUT.DAT", 0);
  Regs write;
  write.ax = 0x4000;
  write.bx = created.ax;
  write.cx = 3;
  write.ds = kScratchSegment;
  write.dx = kBuffer;
  EXPECT_EQ(testing::Int21(*pc_, write).ax, 3);
  write.ax = 0x4000;
  EXPECT_TRUE(testing::Int21(*pc_, write).Carry());
  // The last record is examined because earlier calls in this test may have added their own.
  EXPECT_EQ(seen_.back().code, 10);  // write fault
  c.generalFailure = true;
  EXPECT_TRUE(Call(0x3D00, "C:OUT.DAT").Carry());
  EXPECT_EQ(seen_.back().code, 12);
  // One fault is cleared before the next is set, so the code seen belongs to a single cause.
  c.generalFailure = false;
  c.mediaError = true;
  EXPECT_TRUE(Call(0x4300, "C:OUT.DAT").Carry());
  EXPECT_EQ(seen_.back().code, 7);
}

TEST(DosCriticalDos2Test, ADos2HandlerIsOfferedIgnoreInsteadOfFail) {
  TempDir c;
  MachineConfig config = testing::ConfigWithDriveC(c.Path());
  config.dosMajor = 2;
  config.drives[0].removable = true;
  config.drives[0].mediaPresent = false;
  Machine pc(config);
  uint8_t flags = 0;
  ServiceHandle handler = pc.Interrupts().Install([&](Regs& regs) {
    flags = regs.Ah();
    regs.SetAl(0);  // ignore
  });
  pc.Interrupts().SetVector(0x24, handler.Address());
  PutBytes(pc, kScratchSegment, kPath, std::string("C:\\X.TXT") + '\0');
  Regs open;
  open.ax = 0x3D00;
  open.ds = kScratchSegment;
  open.dx = kPath;
  EXPECT_TRUE(testing::Int21(pc, open).Carry());
  // Bit 3 allows fail, bit 4 retry and bit 5 ignore, so 30h within the mask 38h means retry and
  // ignore.
  EXPECT_EQ(flags & 0x38, 0x30);  // retry and ignore allowed, fail not
}

TEST_F(DosCriticalTest, TheMachinesOwnHandlerAsksOnTheScreen) {
  int keysRead = 0;
  ServiceHandle keyboard = pc_->Interrupts().Install([&](Regs& regs) {
    ++keysRead;
    // Scan code in AH and letter in AL, as INT 16h returns them.
    regs.ax = keysRead == 1 ? 0x2D78 : 0x2166;  // "x" is no answer and is passed over; then "f"ail
  });
  pc_->Interrupts().SetVector(0x16, keyboard.Address());
  Regs cwd;
  cwd.ax = 0x4700;
  cwd.dx = 1;
  cwd.ds = kScratchSegment;
  cwd.si = kBuffer;
  EXPECT_TRUE(testing::Int21(*pc_, cwd).Carry());
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Not ready reading drive A"), std::string::npos);
  // The accepted letter is echoed right behind the prompt; the "x" before it is not.
  EXPECT_NE(screen.find("Abort, Retry, Fail?f"), std::string::npos);
  EXPECT_EQ(keysRead, 2);
}

// With a file held deny-all, a second open naming a sharing mode is refused
// with 5 (59h: 32); one in compatibility mode meets a critical error (general
// failure) while 59h reports the sharing violation. Closing lets both through.
TEST_F(DosCriticalTest, SharingViolations) {
  pc_->Interrupts().SetVector(0x24, handler_.Address());
  c_.Write("SHARED.DAT", "x");
  // Bits 4 to 6 of AL hold the sharing mode and the low bits the access: 12h is mode 1 with access
  // 2.
  const Regs held = Call(0x3D12, "SHARED.DAT");  // read-write, deny all
  ASSERT_FALSE(held.Carry());
  const Regs denied = Call(0x3D40, "SHARED.DAT");  // read, deny none
  EXPECT_TRUE(denied.Carry());
  EXPECT_EQ(denied.ax, Code(DosError::kAccessDenied));
  EXPECT_EQ(testing::Int21(*pc_, 0x5900).ax, Code(DosError::kSharingViolation));
  // A program that names a sharing mode gets a plain error return, so INT 24h is not called.
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(Call(0x3D00, "SHARED.DAT").Carry());  // compatibility mode
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].al, 2);  // drive C
  EXPECT_EQ(seen_[0].code, 12);
  EXPECT_EQ(seen_[0].extendedError, Code(DosError::kSharingViolation));
  EXPECT_EQ(Call(0x3D70, "SHARED.DAT").ax, Code(DosError::kInvalidAccess));  // no such sharing mode
  Regs close;
  close.ax = 0x3E00;
  close.bx = held.ax;
  ASSERT_FALSE(testing::Int21(*pc_, close).Carry());
  // These handles stay open, so the opens that follow are judged against them too.
  EXPECT_FALSE(Call(0x3D40, "SHARED.DAT").Carry());
  EXPECT_FALSE(Call(0x3D00, "SHARED.DAT").Carry());
  // Two readers that deny writing share the file; a writer is refused.
  EXPECT_FALSE(Call(0x3D20, "SHARED.DAT").Carry());
  // Access 1 is writing, which the handle opened with 20h denies to others.
  EXPECT_TRUE(Call(0x3D01, "SHARED.DAT").Carry());
}

}  // namespace
}  // namespace txpc::machine
