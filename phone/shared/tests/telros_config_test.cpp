/*
 * Checks reading, writing and number parsing of the settings, the first two through files placed
 * and read back on the host side of a ModalPc.
 */
#include "phone/shared/telros_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::phone {
namespace {

using toolkit::testing::ModalPc;

TelrosConfig ReadOn(ModalPc& pc) {
  TelrosConfig config;
  pc.Run([&](toolkit::ProgramContext& ctx) { config = ReadTelrosConfig(ctx); });
  return config;
}

TEST(ReadTelrosConfig, MissingShortOrEmptyLinesGiveTheirDefaults) {
  struct Case {
    std::string file;  // empty: no file
    TelrosConfig want;
  };
  const TelrosConfig defaults{"2", "2400", "ATDT", ";H1M1", "ATH", "1", "66", "6"};
  const std::vector<Case> cases{
      {"", defaults},
      {"3\r\n9600\r\nATDT9,\r\n", {"3", "9600", "ATDT9,", ";H1M1", "ATH", "1", "66", "6"}},
      {"3\r\n\r\nATDP\r\n \r\n\r\n2\r\n0\r\n9", {"3", "2400", "ATDP", ";H1M1", "ATH", "2", "0", "9"}},
      {"1\r\n300\r\nAT,D;T\r\nX, Y\r\nATZ\r\n4\r\n72\r\n12\r\nextra\r\n",
       {"1", "300", "AT,D;T", "X, Y", "ATZ", "4", "72", "12"}},
  };
  for (const Case& c : cases) {
    ModalPc pc;
    if (!c.file.empty()) toolkit::testing::WriteHostFile(pc.Host("TELROS.CFG"), c.file);
    EXPECT_EQ(ReadOn(pc), c.want) << c.file;
  }
}

TEST(WriteTelrosConfig, WritesTheEightValuesTrimmedOneALineAndLeavesNoTemporaryFile) {
  ModalPc pc;
  // An existing file shows that the old contents are replaced, not added to.
  toolkit::testing::WriteHostFile(pc.Host("TELROS.CFG"), "old\r\n");
  pc.Run([&](toolkit::ProgramContext& ctx) {
    WriteTelrosConfig(ctx, {" 2 ", "2400", "ATDT9, ", " ;H1M1", "ATH", "1", "66  ", "6"});
  });
  EXPECT_EQ(toolkit::testing::ReadHostFile(pc.Host("TELROS.CFG")),
            "2\r\n2400\r\nATDT9,\r\n;H1M1\r\nATH\r\n1\r\n66\r\n6\r\n");
  EXPECT_FALSE(std::filesystem::exists(pc.Host("TELROS.$$$")));
}

TEST(LeadingNumber, IsTheNumberTheTextBeginsWith) {
  struct Case {
    std::string_view text;
    double value;
    int16_t rounded;
  };
  // 2.5 and 3.5 round to 2 and 4, halves going to the even number; 99999 stays whole as a double
  // but is held at 32767 as an integer.
  for (const Case c : {Case{"66", 66, 66}, Case{"  15 lines", 15, 15}, Case{"-3", -3, -3}, Case{"+7", 7, 7},
                       Case{"2.5", 2.5, 2}, Case{"3.5x", 3.5, 4}, Case{"abc", 0, 0}, Case{"", 0, 0},
                       Case{"99999", 99999, 32767}}) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    EXPECT_EQ(LeadingInteger(c.text), c.rounded) << c.text;
  }
}

}  // namespace
}  // namespace txpc::phone
