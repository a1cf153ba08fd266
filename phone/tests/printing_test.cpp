/*
 * Prints small lists on an emulated machine and compares the bytes that reached its printer with
 * text built by the helpers below. A test writes CLPBOARD.DAT and, where the settings matter,
 * TELROS.CFG, and queues its keys at machine times. Only then does RunPrint call PrintDatabase,
 * with "P" for the list or "L" for labels. The expected text contains the readiness probes as
 * well, so the tests also fix when the printer is asked whether it is ready.
 */
#include "phone/printing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/bios/printers.h"
#include "machine/interrupts.h"
#include "machine/machine.h"
#include "phone/main_screen.h"
#include "phone/print_layout.h"
#include "phone/record_files.h"
#include "phone/tests/phone_fixture.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::kTickUs;
using testing::Named;
using testing::PhonePc;

// A probe leaves these two bytes in the output but no line end, so it never counts towards the
// length of a page.
constexpr std::string_view kProbe = " \b";  // PrinterReady's blank and backspace

// Each string becomes one line ended by CR LF, so an empty string stands for a blank line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The second address line and the work and fax numbers stay unset, which is why RecordText has
// nothing but blanks in their places.
PhoneRecord Full(std::string_view first, std::string_view last) {
  PhoneRecord r = Named(first, last);
  r.Set(Field::kAddress1, "1 High St");
  r.Set(Field::kCity, "York");
  r.Set(Field::kState, "N Yorks");
  r.Set(Field::kZip, "YO1");
  r.Set(Field::kCountry, "UK");
  r.Set(Field::kPhoneHome, "555-1");
  r.Set(Field::kComment, "Friend");
  return r;
}

// A record's seven lines as the list prints them.
std::string RecordText(std::string_view name, std::string_view home) {
  // The phone column starts after 39 characters: "P1 Q" gets 35 blanks. A name of 40 or more goes
  // on a line of its own, with 39 blanks before the phone text on the next. The size test here
  // also keeps the unsigned 39 - size from wrapping round.
  const std::string nameLine = std::string(name) + std::string(name.size() >= 40 ? 0 : 39 - name.size(), ' ');
  return Lines({(name.size() >= 40 ? std::string(name) + "\r\n" + std::string(39, ' ') : nameLine) +
                    "Phone    Home: " + std::string(home),
                "1 High St" + std::string(30, ' ') + "         Work: ",
                std::string(39, ' ') + "          Fax: ", "York, N Yorks   YO1", "UK", "Comment: Friend",
                std::string(79, '-')});
}

// Four lines, the 4 in the page sums of the tests below.
std::string Header() {
  return Lines({"", "", "Talvex SHELL - telaROSTER      PERSONAL.TXP" + std::string(16, ' ') + "03-07-1994",
                std::string(79, '*')});
}

// Adds three lines of its own after the blank ones: the page number and two empty lines. A 66-line
// page with n lines already used therefore needs 66 - n - 3 blank lines.
std::string Footer(int emptyLines, int page) {
  std::string bytes = Lines(std::vector<std::string>(static_cast<size_t>(emptyLines)));
  return bytes + Lines({std::string(34, ' ') + "Page " + std::to_string(page) + " ", "", ""});
}

// The page header names the database a list was drawn from, not the list file, so both source
// names are set to the PERSONAL.TXP that Header expects.
void RunPrint(PhonePc& pc, std::string_view mode, const std::string& list = "CLPBOARD.DAT") {
  pc.Run(
      [&](PhoneContext& ctx) {
        ctx.list.listMode = ListModeOf(list);
        ctx.list.clipboardSourceName = "PERSONAL.TXP";
        ctx.list.querySourceName = "PERSONAL.TXP";
        PrintDatabase(ctx, mode);
      },
      list);
}

// Page one holds 4 header lines, 8 records of 7 lines, 3 blank lines and 3 footer lines: 4 + 56 +
// 3 + 3 = 66. The ninth record no longer fits and starts page two.
TEST(PrintList, NineRecordsFillTwoPagesOfSixtySixLines) {
  PhonePc pc{PhonePc::WithPrinter{}};
  std::vector<PhoneRecord> records;
  for (int i = 1; i <= 8; ++i) records.push_back(Full("P" + std::to_string(i), "Q"));
  records.push_back(Full(std::string(19, 'F'), std::string(20, 'L')));  // a name of 40 characters
  pc.WriteRecords("CLPBOARD.DAT", records);
  RunPrint(pc, "P");
  std::string want = std::string(kProbe) + Header();
  for (int i = 1; i <= 8; ++i)
    want += std::string(kProbe) + RecordText("P" + std::to_string(i) + " Q", "555-1");
  want += Footer(3, 1) + Header();
  want += std::string(kProbe) + RecordText(std::string(19, 'F') + " " + std::string(20, 'L'), "555-1");
  // 52 blank lines: 66 less the header's 4, the record's 7 and the footer's 3. The wrapped name is
  // counted as one line here, so page two really has 67.
  want += Footer(66 - 4 - 11 + 1, 2);
  EXPECT_EQ(pc.Printed(), want);
  // Each page is 66 lines.
  const std::string printed = pc.Printed();
  // 13 is the length of the searched text, so pageTwo is the offset just past the footer of page
  // one.
  const size_t pageTwo = printed.find("Page 1 \r\n\r\n\r\n") + 13;
  auto lines = [](std::string_view text) {
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++n;
    return n;
  };
  EXPECT_EQ(lines(std::string_view(printed).substr(0, pageTwo)), 66u);
  EXPECT_EQ(lines(std::string_view(printed).substr(pageTwo)), 66u + 1)
      << "the wrapped name line counts twice";
}

// The seventh line of TELROS.CFG is the paper length. Ten records take 70 lines, more than a
// 66-line page, yet with 0 no page break comes between them and no blank lines go before the
// footer.
TEST(PrintList, APaperLengthOfZeroPrintsOneHeaderAndOneFooter) {
  PhonePc pc{PhonePc::WithPrinter{}};
  pc.WriteHome("TELROS.CFG", "2\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n1\r\n0\r\n6\r\n");
  std::vector<PhoneRecord> records(10, Full("A", "B"));
  pc.WriteRecords("CLPBOARD.DAT", records);
  RunPrint(pc, "P");
  std::string want = std::string(kProbe) + Header();
  for (int i = 0; i < 10; ++i) want += std::string(kProbe) + RecordText("A B", "555-1");
  EXPECT_EQ(pc.Printed(), want + Footer(0, 1));
}

TEST(PrintLabels, LabelsOfEachHeightWithAndWithoutTheTestLabel) {
  PhoneRecord sparse = Named("", "Solo");  // no address lines, no city line
  sparse.Set(Field::kCountry, "Chile");
  const std::vector<PhoneRecord> records{Full("Ann", "Lee"), sparse};
  struct Case {
    int height;
    bool testLabel;
    std::string labels;  // without the probes
  };
  // Short labels are filled up with blank lines and long ones cut at the height, so Ann Lee's
  // country is lost at height 3. Empty address and city lines close up, which moves Chile to the
  // second line. The empty first name still leaves its blank before "Solo". Height 0 prints the
  // name line all the same.
  const std::vector<Case> cases{
      {6, false,
       Lines({"Ann Lee", "1 High St", "York, N Yorks   YO1", "UK", "", ""}) +
           Lines({" Solo", "Chile", "", "", "", ""})},
      {9, false,
       Lines({"Ann Lee", "1 High St", "York, N Yorks   YO1", "UK", "", "", "", "", ""}) +
           Lines({" Solo", "Chile", "", "", "", "", "", "", ""})},
      {0, false, Lines({"Ann Lee"}) + Lines({" Solo"})},
      {3, true, Lines({"Ann Lee", "1 High St", "York, N Yorks   YO1"}) + Lines({" Solo", "Chile", ""})},
  };
  for (const Case& c : cases) {
    PhonePc pc{PhonePc::WithPrinter{}};
    pc.WriteHome("TELROS.CFG",
                 "2\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n1\r\n66\r\n" + std::to_string(c.height) + "\r\n");
    pc.WriteRecords("CLPBOARD.DAT", records);
    // The questions come in a fixed order: test label or not, then the number of labels. A "y"
    // brings the first question back, so the "n" has to follow a second later.
    uint64_t at = 500 * kMs;
    if (c.testLabel) {
      pc.Input().Key(at, "y");
      at += 1000 * kMs;
    }
    pc.Input().Key(at, "n");
    pc.Input().Key(at + 1000 * kMs, "Enter");  // one label a record
    RunPrint(pc, "L");
    std::string want(kProbe);
    if (c.testLabel) {
      // One "y" prints the test label twice after a single probe, with all five of its lines even
      // though the height is 3.
      const std::string test = Lines({"FirstName LastName", "Address Line Number #1",
                                      "Address Line Number #2", "City,      State       Zip", "Country"});
      want += std::string(kProbe) + test + test;
    }
    // The labels are split where the second one begins, because each record's label has a probe in
    // front of it.
    const size_t split = c.labels.find(c.height == 0 ? " Solo" : " Solo");
    want += std::string(kProbe) + c.labels.substr(0, split) + std::string(kProbe) + c.labels.substr(split);
    EXPECT_EQ(pc.Printed(), want) << c.height << c.testLabel;
  }
}

// Backspace clears the number offered before the new one is typed. Each copy of a label gets its
// own probe, so a count of 2 gives two probes, while 0 leaves only the one made at the start.
TEST(PrintLabels, ACountOfZeroPrintsNothingAndTwoPrintsEachLabelTwice) {
  for (const int count : {0, 2}) {
    PhonePc pc{PhonePc::WithPrinter{}};
    pc.WriteRecords("CLPBOARD.DAT", {Named("A", "B")});
    pc.Input().Key(500 * kMs, "n");
    pc.Input().Key(1500 * kMs, "Backspace");
    pc.Input().Hm().TypeAt(1800 * kMs, std::to_string(count));
    pc.Input().Key(2500 * kMs, "Enter");
    RunPrint(pc, "L");
    std::string want(kProbe);
    for (int i = 0; i < count; ++i) want += std::string(kProbe) + Lines({"A B", "", "", "", "", ""});
    EXPECT_EQ(pc.Printed(), want) << count;
  }
}

TEST(PrintDatabase, AnOfflinePrinterShowsTheWaitPanelUntilEsc) {
  // Ports 7 and 0 must end in the same wait panel as the offline LPT1. DOS would take LPT7 for an
  // ordinary file name, hence the check that no such file turns up.
  for (const std::string port : {"1", "7", "0"}) {
    PhonePc pc{PhonePc::WithPrinter{}, machine::PrinterState::kOffline};
    pc.WriteHome("TELROS.CFG", "2\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n" + port + "\r\n66\r\n6\r\n");
    pc.WriteRecords("CLPBOARD.DAT", {Named("A", "B")});
    bool waiting = false;
    pc.Input().Hm().At(1000 * kMs, [&](machine::Machine&) {
      waiting = pc.SystemTextAt("Printer is not ready !!", 180, 151, 11, 14);
    });
    pc.Input().Key(1500 * kMs, "Esc");
    RunPrint(pc, "P");
    EXPECT_TRUE(waiting) << port;
    EXPECT_EQ(pc.Printed(), "") << port;
    EXPECT_FALSE(std::filesystem::exists(pc.HomeFile("LPT7"))) << port;
  }
}

// Takes LPT1 off line at the first blank after the n-th backspace (the end
// of the n-th readiness probe) and back on line at a machine time.
class DropOut {
 public:
  // The old INT 17h vector is read before the new one is set, since the handler passes each call
  // on to it.
  DropOut(machine::Machine& pc, int probe, uint64_t backUs)
      : pc_(pc), probe_(probe), previous_(pc.Interrupts().Vector(0x17)) {
    handle_ = pc.Interrupts().Install([this, backUs](machine::Regs& regs) {
      if (regs.Ah() == 0 && regs.Al() == '\b') ++backspaces_;
      // Function 0 prints the character in AL. The state changes before the call is passed on, so
      // this blank already meets an offline printer. offlineAt_ lets the drop happen only once.
      if (regs.Ah() == 0 && regs.Al() == ' ' && backspaces_ == probe_ && !offlineAt_) {
        pc_.Printers().SetState(0, machine::PrinterState::kOffline);
        offlineAt_ = pc_.Clock().NowUs();
      }
      // The printer comes back only on an INT 17h call at or after backUs, so the waiting program
      // has to keep asking it.
      if (offlineAt_ && pc_.Clock().NowUs() >= backUs)
        pc_.Printers().SetState(0, machine::PrinterState::kReady);
      pc_.Interrupts().CallAt(previous_, regs);
    });
    pc.Interrupts().SetVector(0x17, handle_.Address());
  }
  // Puts the old vector back before handle_, and the handler with it, is destroyed.
  ~DropOut() { pc_.Interrupts().SetVector(0x17, previous_); }
  DropOut(const DropOut&) = delete;
  DropOut& operator=(const DropOut&) = delete;

 private:
  machine::Machine& pc_;
  int probe_;
  int backspaces_ = 0;
  std::optional<uint64_t> offlineAt_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
};

TEST(PrintList, APrinterThatDropsOutMidRecordShowsTheWaitPanelAndPrintsThatRecordWholeOnceBack) {
  PhonePc pc{PhonePc::WithPrinter{}};
  pc.WriteRecords("CLPBOARD.DAT", {Full("P1", "Q"), Full("P2", "Q"), Full("P3", "Q")});
  bool waiting = false;
  pc.Input().Hm().At(1500 * kMs, [&](machine::Machine&) {
    waiting = pc.SystemTextAt("Printer is not ready !!", 180, 151, 11, 14);
  });
  pc.Run(
      [&](PhoneContext& ctx) {
        ctx.list.listMode = kClipboardList;
        ctx.list.clipboardSourceName = "PERSONAL.TXP";
        // The start's probe is the first, the second goes before record 1,
        // whose name line then stops after "P1".
        DropOut drop(ctx.machine, 2, 2000 * kMs);
        PrintDatabase(ctx, "P");
      },
      "CLPBOARD.DAT");
  EXPECT_TRUE(waiting);
  // "P1" is what got through before the blank in "P1 Q". Probes made while offline leave nothing
  // behind, and the record then starts again from its name.
  std::string want = std::string(kProbe) + Header() + std::string(kProbe) + "P1";
  for (int i = 1; i <= 3; ++i)
    want += std::string(kProbe) + RecordText("P" + std::to_string(i) + " Q", "555-1");
  // The broken-off "P1" has no line end and is not counted: 4 header lines and 21 record lines
  // leave 66 - 25 - 3 = 38 blank ones.
  EXPECT_EQ(pc.Printed(), want + Footer(66 - 4 - 25 + 1, 1));
}

}  // namespace
}  // namespace txpc::phone
