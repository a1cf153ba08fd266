/*
 * Runs the runtime's file statements on an emulated machine whose drive C is a temporary host
 * directory, and checks both what the statements return and the bytes left on the host. Most tests
 * prepare input with dir_.Write, run a body through RunProgram and read the result back with
 * Bytes. Expected failures go through ErrorOf, which turns a thrown RuntimeError into its number.
 * File contents are compared after Close, and mostly after the machine has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/bios/printers.h"
#include "machine/testing/dos_test_support.h"
#include "runtime/tests/runtime_test_support.h"

namespace txpc::runtime::testing {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  // The clock start is taken from the fixed-clock configuration, so a run does not depend on the
  // host's time.
  machine::MachineConfig Config() {
    machine::MachineConfig config = machine::testing::ConfigWithDriveC(dir_.Path());
    config.clockStartLocalUs = FixedClockConfig().clockStartLocalUs;
    return config;
  }
  // Each call builds a new machine and Runtime over the same directory: open files and memory do
  // not carry over from one run to the next, but the files on drive C do.
  void RunProgram(const std::function<void(Runtime&)>& body) {
    machine::HeadlessMachine pc(Config());
    pc.Run([&](machine::Machine& machine) {
      Runtime runtime(machine);
      body(runtime);
    });
  }
  std::string Bytes(const std::string& name) {
    // Binary mode keeps CR LF as two bytes on every host, which the exact comparisons need.
    std::ifstream in(dir_.Path() / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Returns 0 when the statement raises nothing, so comparing with a nonzero number also proves
  // that an error came. Exceptions of other types pass through.
  static int ErrorOf(const std::function<void()>& statement) {
    try {
      statement();
    } catch (const RuntimeError& error) {
      return error.Number();
    }
    return 0;
  }

  machine::testing::TempDir dir_;
  machine::testing::TempDir floppyDir_;
};

// A number that is not negative gets a blank in place of the sign, and every number gets one after
// it: 5 becomes " 5 " and -5 becomes "-5 ". The last line has no EndLine, so the file ends at the
// x without CR LF.
TEST_F(FilesTest, PrintWritesNumbersWithBlanksAroundAndStringsAsTheyAre) {
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\OUT.DAT", FileMode::kOutput, 1);
    f.PrintNumber(1, 5);
    f.EndLine(1);
    f.PrintNumber(1, -5);
    f.EndLine(1);
    f.PrintNumber(1, 0);
    f.EndLine(1);
    f.PrintLine(1, "text, with a comma");
    f.PrintNumber(1, 12);
    f.Print(1, "x");  // PRINT #1, 12; "x";
    f.Close(1);
  });
  EXPECT_EQ(Bytes("OUT.DAT"), " 5 \r\n-5 \r\n 0 \r\ntext, with a comma\r\n 12 x");
}

TEST_F(FilesTest, WriteQuotesStringsAndSeparatesWithCommas) {
  RunProgram([](Runtime& rt) {
    rt.Files().Open("C:\\REC.DAT", FileMode::kOutput, 2);
    // Unlike PrintNumber, Write puts no blanks around numbers, quotes even an empty string and
    // ends the record itself with CR LF.
    rt.Files().Write(2, {std::string("Smith, John"), 42.0, -1.5, std::string("")});
    rt.Files().Close(2);
  });
  EXPECT_EQ(Bytes("REC.DAT"), "\"Smith, John\",42,-1.5,\"\"\r\n");
}

TEST_F(FilesTest, IntegersArePrintedAndWrittenWithAllTheirDigits) {
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\LONG.DAT", FileMode::kOutput, 1);
    // The argument's type picks the form: the int32_t keeps its eight digits, while the same value
    // as a double is rounded to seven and goes to the E form.
    f.PrintNumber(1, int32_t{12345678});
    f.PrintNumber(1, 12345678.0);  // a single keeps seven digits
    f.EndLine(1);
    f.Write(1, {int64_t{-2147483647}, 12345678});
    f.Close(1);
  });
  EXPECT_EQ(Bytes("LONG.DAT"), " 12345678  1.234568E+07 \r\n-2147483647,12345678\r\n");
}

TEST_F(FilesTest, InputReadsQuotedFieldsNumbersAndUnquotedItems) {
  // A comma or a line end closes an item, so the first line holds four of them. Blanks around
  // unquoted items are dropped: "  last " is read as "last".
  dir_.Write("IN.DAT", "\"Smith, John\",42,\"x\" junk,  last \r\n 12 \r\nplain text , next\r\n   \r\n");
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\IN.DAT", FileMode::kInput, 1);
    EXPECT_EQ(f.InputText(1), "Smith, John");
    EXPECT_EQ(f.InputNumber(1), 42);
    EXPECT_EQ(f.InputText(1), "x");  // the rest up to the comma is dropped
    EXPECT_EQ(f.InputText(1), "last");
    EXPECT_EQ(f.InputNumber(1), 12);
    EXPECT_EQ(f.InputText(1), "plain text");
    EXPECT_EQ(f.InputText(1), "next");
    EXPECT_FALSE(f.Eof(1));
    EXPECT_EQ(f.InputText(1), "");  // a line of blanks is an empty item
    EXPECT_TRUE(f.Eof(1));
    // With the blank line consumed no item is left, and a further read raises error 62 instead of
    // returning another empty string.
    EXPECT_EQ(ErrorOf([&] { f.InputText(1); }), 62);
  });
}

TEST_F(FilesTest, InputFromAnEmptyFileIsInputPastEndOfFile) {
  dir_.Write("EMPTY.DAT", "");
  RunProgram([](Runtime& rt) {
    rt.Files().Open("C:\\EMPTY.DAT", FileMode::kInput, 1);
    // Eof is already true before the first read, and neither a number nor a line falls back to
    // zero or an empty string.
    EXPECT_TRUE(rt.Files().Eof(1));
    EXPECT_EQ(ErrorOf([&] { rt.Files().InputNumber(1); }), 62);
    EXPECT_EQ(ErrorOf([&] { rt.Files().LineInput(1); }), 62);
  });
}

TEST_F(FilesTest, LineInputEndsAtCrLfAtALoneCrAndAtTheEndOfTheFile) {
  // The hex escape stops after 1A because the next letter, i, is not a hex digit; a word starting
  // with a to f there would change the byte.
  dir_.Write("LINES.TXT", "one, two\r\n\r\nthree\rfour\nfive\x1Aignored");
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\LINES.TXT", FileMode::kInput, 3);
    EXPECT_EQ(f.LineInput(3), "one, two");
    EXPECT_EQ(f.LineInput(3), "");
    EXPECT_EQ(f.LineInput(3), "three");
    EXPECT_EQ(f.LineInput(3), "four\nfive");  // a lone LF is part of the line; Ctrl-Z ends the file
    EXPECT_TRUE(f.Eof(3));
  });
}

// A line or item of 32,767 characters is read; one more is Out of string
// space (14) as soon as the read reaches it, whatever follows: a 2 GB sparse
// file of one line ends the read at once.
TEST_F(FilesTest, LinesAndItemsStopAtTheLongestString) {
  const std::string fits(32'767, 'x');
  const std::string tooLong(32'768, 'x');
  // Seven lines, one for each way to reach the limit: a line that just fits, one too long, a
  // quoted item, an unquoted item, a number, leading blanks, and blanks after a closing quote.
  dir_.Write("LONG.TXT", fits + "\r\n" + tooLong + "\r\n" + "\"" + tooLong + "\"\r\n" + tooLong + ",1\r\n" +
                             std::string(32'768, '7') + "\r\n" + std::string(32'768, ' ') + "x\r\n" +
                             "\"q\"" + std::string(32'768, ' ') + "\r\n");
  dir_.Write("SPARSE.DAT", "");
  // Resizing gives a file of 2,147,483,648 zero bytes without writing them, so there is no line
  // end, comma or Ctrl-Z to stop a read early.
  std::filesystem::resize_file(dir_.Path() / "SPARSE.DAT", int64_t{2} << 30);
  RunProgram([&](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\LONG.TXT", FileMode::kInput, 1);
    EXPECT_EQ(f.LineInput(1), fits);
    EXPECT_EQ(ErrorOf([&] { f.LineInput(1); }), 14);
    // A read that fails with 14 leaves the position inside the long line. The LineInput after each
    // failure skips the remainder, so the next check starts on its own line.
    f.LineInput(1);                                   // the rest of that line
    EXPECT_EQ(ErrorOf([&] { f.InputText(1); }), 14);  // quoted
    f.LineInput(1);
    EXPECT_EQ(ErrorOf([&] { f.InputText(1); }), 14);  // unquoted
    f.LineInput(1);
    EXPECT_EQ(ErrorOf([&] { f.InputNumber(1); }), 14);
    f.LineInput(1);
    EXPECT_EQ(ErrorOf([&] { f.InputText(1); }), 14);  // blanks before the item
    f.LineInput(1);
    EXPECT_EQ(ErrorOf([&] { f.InputText(1); }), 14);  // after a quoted item
    f.Close(1);
    f.Open("C:\\SPARSE.DAT", FileMode::kInput, 2);
    EXPECT_EQ(ErrorOf([&] { f.LineInput(2); }), 14);
    EXPECT_EQ(ErrorOf([&] { f.InputText(2); }), 14);
    EXPECT_EQ(ErrorOf([&] { f.InputNumber(2); }), 14);
    // Three reads of 32,768 characters come to 98,304, so the bound leaves some slack but still
    // catches a read that runs on through the file.
    EXPECT_LT(f.Seek(2), 200'000);  // only what the three reads looked at
    f.Close(2);
  });
}

TEST_F(FilesTest, RandomRecordsByNumberAndBinaryBytesByPosition) {
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\BOOK.TXP", FileMode::kRandom, 1, 60);
    // Record 1 fills bytes 1 to 60. The Put without a number goes to record 2, which brings the
    // length to 120 and Loc to 2.
    f.Put(1, std::string(60, 'a'), 1);
    f.Put(1, "short");  // the next record, blank-padded
    EXPECT_EQ(f.Lof(1), 120);
    EXPECT_EQ(f.Loc(1), 2);
    EXPECT_EQ(f.Get(1, 2), "short" + std::string(55, ' '));
    EXPECT_FALSE(f.Eof(1));
    EXPECT_EQ(f.Get(1, 5), std::string(60, ' '));  // past the end: blanks
    EXPECT_TRUE(f.Eof(1));
    // Record 0 is a bad record number (63), 61 characters do not fit a record of 60 (59), and
    // Print does not go with a random file (54).
    EXPECT_EQ(ErrorOf([&] { f.Get(1, 0); }), 63);
    EXPECT_EQ(ErrorOf([&] { f.Put(1, std::string(61, 'x')); }), 59);
    EXPECT_EQ(ErrorOf([&] { f.Print(1, "x"); }), 54);
    f.Close(1);
    f.Open("C:\\BOOK.TXP", FileMode::kBinary, 2);
    // Binary positions count bytes from 1: byte 60 is the last "a" of record 1, and bytes 61 and
    // 62 are the "sh" of "short".
    EXPECT_EQ(f.Get(2, 60, 3), "ash");
    // Two bytes written at position 2 leave the position at 4. They overwrite in place, so the
    // file stays 120 bytes long.
    f.Put(2, "XY", 2);
    EXPECT_EQ(f.Seek(2), 4);
    f.SeekTo(2, 1);
    EXPECT_EQ(f.Get(2, std::nullopt, 4), "aXYa");
  });
  EXPECT_EQ(Bytes("BOOK.TXP").substr(0, 4), "aXYa");
  EXPECT_EQ(Bytes("BOOK.TXP").size(), 120u);
}

TEST_F(FilesTest, AppendAddsAtTheEndAndFileNumbersAreChecked) {
  dir_.Write("LOG.TXT", "first\r\n");
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    EXPECT_EQ(f.FreeFile(), 1);
    f.Open("C:\\LOG.TXT", FileMode::kAppend, 1);
    EXPECT_EQ(f.FreeFile(), 2);
    // A number in use gives 55, while 256, out of range, and 7, never opened, both give 52. These
    // checks leave file 1 open, as the PrintLine further down relies on.
    EXPECT_EQ(ErrorOf([&] { f.Open("C:\\OTHER.TXT", FileMode::kOutput, 1); }), 55);
    EXPECT_EQ(ErrorOf([&] { f.Open("C:\\OTHER.TXT", FileMode::kOutput, 256); }), 52);
    EXPECT_EQ(ErrorOf([&] { f.Print(7, "x"); }), 52);
    // A missing file (53) is told apart from a missing directory (76); a wildcard or an empty name
    // is a bad file name (64).
    EXPECT_EQ(ErrorOf([&] { f.Open("C:\\MISSING.TXT", FileMode::kInput, 2); }), 53);
    EXPECT_EQ(ErrorOf([&] { f.Open("C:\\NODIR\\X.TXT", FileMode::kInput, 2); }), 76);
    EXPECT_EQ(ErrorOf([&] { f.Open("C:\\*.TXT", FileMode::kOutput, 2); }), 64);
    EXPECT_EQ(ErrorOf([&] { f.Open("", FileMode::kOutput, 2); }), 64);
    f.PrintLine(1, "second");
    f.CloseAll();
    f.Close(1);  // closing a closed number is no error
  });
  EXPECT_EQ(Bytes("LOG.TXT"), "first\r\nsecond\r\n");
}

TEST_F(FilesTest, KillNameAndDirectories) {
  dir_.Write("A1.TMP", "1");
  dir_.Write("A2.TMP", "2");
  dir_.Write("KEEP.DAT", "k");
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    // The pattern matches A1.TMP and A2.TMP, so the second Kill finds nothing and raises 53.
    f.Kill("C:\\A?.TMP");
    EXPECT_EQ(ErrorOf([&] { f.Kill("C:\\*.TMP"); }), 53);
    EXPECT_EQ(ErrorOf([&] { f.Name("C:\\KEEP.DAT", "C:\\KEEP.DAT"); }), 58);
    f.Name("C:\\KEEP.DAT", "C:\\KEPT.DAT");
    EXPECT_EQ(ErrorOf([&] { f.Name("C:\\GONE.DAT", "C:\\X.DAT"); }), 53);
    f.MkDir("C:\\SUB");
    EXPECT_EQ(ErrorOf([&] { f.MkDir("C:\\SUB"); }), 75);
    f.ChDir("C:\\SUB");
    // The name has no drive or directory, so the file lands in C:\SUB only if ChDir took effect;
    // the RmDir and Kill below depend on that.
    f.Open("HERE.TXT", FileMode::kOutput, 1);
    f.Close(1);
    // Going back to the root first means that the RmDir below is refused for the file in the
    // directory, not for being the current one.
    f.ChDir("C:\\");
    EXPECT_EQ(ErrorOf([&] { f.RmDir("C:\\SUB"); }), 75);  // not empty
    f.Kill("C:\\SUB\\HERE.TXT");
    f.RmDir("C:\\SUB");
    EXPECT_EQ(ErrorOf([&] { f.ChDir("C:\\SUB"); }), 76);
  });
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "A1.TMP"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "A2.TMP"));
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "KEPT.DAT"));
}

// An open file is neither killed nor renamed: "Path/File access error", and
// its data stays.
TEST_F(FilesTest, KillAndNameOfAnOpenFileAreRefused) {
  dir_.Write("BOOK.DAT", std::string(1872, 'b'));
  RunProgram([](Runtime& rt) {
    Files& f = rt.Files();
    f.Open("C:\\BOOK.DAT", FileMode::kRandom, 1, 16);
    EXPECT_EQ(ErrorOf([&] { f.Kill("C:\\BOOK.DAT"); }), 75);
    EXPECT_EQ(ErrorOf([&] { f.Name("C:\\BOOK.DAT", "C:\\TMP.TMP"); }), 75);
    EXPECT_EQ(f.Lof(1), 1872);
    f.Close(1);
    // The same Name succeeds once the file is closed, which shows that the open file was the
    // reason for the refusal.
    f.Name("C:\\BOOK.DAT", "C:\\TMP.TMP");
  });
  EXPECT_EQ(Bytes("TMP.TMP"), std::string(1872, 'b'));
}

TEST_F(FilesTest, MemoryImageSaveAndLoadWithinTheBufferAndTheFile) {
  constexpr machine::FarPtr kData{0x7000, 0x0010};
  RunProgram([&](Runtime& rt) {
    for (uint16_t i = 0; i < 10; ++i)
      rt.Machine().Poke8(kData.seg, static_cast<uint16_t>(kData.off + i), 0x30 + i);
    rt.Files().SaveImage("C:\\IMAGE.BIN", kData, 10);
    // The limit of 4 cuts the ten saved bytes short, and they go to the address passed in, not the
    // one in the file: offset 3 holds 33h and offset 4 is still zero.
    EXPECT_EQ(rt.Files().LoadImage("C:\\IMAGE.BIN", machine::FarPtr{0x7100, 0}, 4), 4u);
    EXPECT_EQ(rt.Machine().Peek8(0x7100, 3), 0x33);
    EXPECT_EQ(rt.Machine().Peek8(0x7100, 4), 0x00);
  });
  // The seven header bytes are FDh, then segment 7000h, offset 0010h and length 000Ah, low byte
  // first. The explicit count 7 is needed because the literal contains zero bytes.
  EXPECT_EQ(Bytes("IMAGE.BIN"), std::string("\xFD\x00\x70\x10\x00\x0A\x00", 7) + "0123456789");
  dir_.Write("SHORT.BIN", std::string("\xFD\x00\x00\x00\x00\x20\x00", 7) + "abc");  // claims 32 bytes
  RunProgram([&](Runtime& rt) {
    // Neither the 32 bytes the header claims nor the limit of 4000 counts here: the result is the
    // 3 bytes the file really has.
    EXPECT_EQ(rt.Files().LoadImage("C:\\SHORT.BIN", machine::FarPtr{0x7100, 0}, 4000), 3u);
  });
}

TEST_F(FilesTest, ACriticalErrorOnAnEmptyRemovableDriveIsDiskNotReady) {
  machine::MachineConfig config = Config();
  machine::DriveConfig floppy;
  floppy.letter = 'A';
  floppy.hostRoot = floppyDir_.Path();
  floppy.removable = true;
  // The drive exists but holds no disk, so the open meets a critical error rather than an unknown
  // drive.
  floppy.mediaPresent = false;
  config.drives.push_back(floppy);
  machine::HeadlessMachine pc(config);
  int error = 0;
  pc.Run([&](machine::Machine& machine) {
    RunAsProgram(machine, [&](machine::Machine& m) {
      Runtime rt(m);
      rt.Execute(
          [&](Runtime& r) { error = ErrorOf([&] { r.Files().Open("A:\\DATA.TXT", FileMode::kInput, 1); }); });
    });
  });
  EXPECT_EQ(error, 71);
  // The error must reach the program as number 71 without the DOS prompt appearing on the screen.
  EXPECT_FALSE(pc.ScreenHasText("Abort, Retry, Fail?"));
}

TEST_F(FilesTest, DeviceNamesOpenTheDeviceAndAPrinterFaultIsItsError) {
  machine::MachineConfig config = Config();
  machine::PrinterConfig printer;
  printer.file = dir_.Path() / "lpt1.out";
  config.printers[0] = printer;
  machine::HeadlessMachine pc(config);
  pc.Run([&](machine::Machine& machine) {
    Runtime rt(machine);
    Files& f = rt.Files();
    f.Open("LPT1", FileMode::kOutput, 1);
    f.PrintLine(1, "to the printer");
    // The state changes while the file is open, so the fault shows up on a write and not on Open.
    // Out of paper gives 27, offline gives 25.
    machine.Printers().SetState(0, machine::PrinterState::kPaperOut);
    EXPECT_EQ(ErrorOf([&] { f.PrintLine(1, "more"); }), 27);
    machine.Printers().SetState(0, machine::PrinterState::kOffline);
    EXPECT_EQ(ErrorOf([&] { f.PrintLine(1, "more"); }), 25);
    f.Close(1);
  });
  // Only the first line is in the printer's output; the two refused ones left nothing behind.
  EXPECT_EQ(Bytes("lpt1.out"), "to the printer\r\n");
}

}  // namespace
}  // namespace txpc::runtime::testing
