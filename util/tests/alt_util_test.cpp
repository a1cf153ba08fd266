/*
 * Checks the creation and reading of ALT_UTIL.DAT, the table of programs and the extensions
 * assigned to them. Creation is compared byte for byte with the expected text, and reading is
 * tried on the created file, a short file and a missing one. RunUtil gives each body a UtilContext
 * with default settings.
 */
#include "util/alt_util.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "toolkit/settings.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::util {
namespace {

using toolkit::testing::ModalPc;
using toolkit::testing::ReadHostFile;
using toolkit::testing::WriteHostFile;

// Ten records of two quoted fields, each ended by CR LF. Records 1 and 6 are filled and the other
// eight are empty.
constexpr std::string_view kDefaultFile =
    "\"TX_WORD\",\".TXT.DOC.1ST.BAT.SYS\"\r\n"
    "\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n"
    "\"TX_VIEW\",\".TXT.DOC.1ST.BAT.SYS\"\r\n"
    "\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n";

void RunUtil(ModalPc& pc, const std::function<void(UtilContext&)>& body) {
  pc.Run([&](toolkit::ProgramContext& program) {
    toolkit::UtilShellSettings settings = toolkit::UtilDefaults();
    UtilContext ctx{program, settings, {}, {}};
    body(ctx);
  });
}

TEST(AltUtil, MissingFileIsCreatedWithTheTenDefaultRecords) {
  ModalPc pc;
  RunUtil(pc, [](UtilContext& ctx) { CreateAltUtilWhenMissing(ctx); });
  EXPECT_EQ(ReadHostFile(pc.Host("ALT_UTIL.DAT")), kDefaultFile);
}

TEST(AltUtil, PresentFileIsLeftAlone) {
  ModalPc pc;
  WriteHostFile(pc.Host("ALT_UTIL.DAT"), "\"MYED\",\".C\"\r\n");
  RunUtil(pc, [](UtilContext& ctx) { CreateAltUtilWhenMissing(ctx); });
  EXPECT_EQ(ReadHostFile(pc.Host("ALT_UTIL.DAT")), "\"MYED\",\".C\"\r\n");
}

TEST(AltUtil, CreatedFileReadsBackAsTheDefaults) {
  ModalPc pc;
  AltUtilTable table;
  RunUtil(pc, [&](UtilContext& ctx) {
    CreateAltUtilWhenMissing(ctx);
    table = ReadAltUtil(ctx, "C:\\");
  });
  EXPECT_EQ(table, DefaultAltUtilTable());
  EXPECT_EQ(table[1].program, "TX_WORD");
  EXPECT_EQ(table[6].program, "TX_VIEW");
  EXPECT_EQ(table[6].extensions, ".TXT.DOC.1ST.BAT.SYS");
}

TEST(AltUtil, ShortOrMissingFileReadsAsEmptyFields) {
  ModalPc pc;
  std::filesystem::create_directories(pc.Host("HOME"));
  // The comma inside the quotes belongs to the name, and the second record stops before its
  // extensions.
  WriteHostFile(pc.Host("HOME/ALT_UTIL.DAT"), "\"ED, THE EDITOR\",\".C.H\"\r\n\"VI\"\r\n");
  AltUtilTable shortTable;
  AltUtilTable noTable;
  RunUtil(pc, [&](UtilContext& ctx) {
    shortTable = ReadAltUtil(ctx, "C:\\HOME\\");
    noTable = ReadAltUtil(ctx, "C:\\");
  });
  EXPECT_EQ(shortTable[1], (AltUtilRecord{"ED, THE EDITOR", ".C.H"}));
  EXPECT_EQ(shortTable[2], (AltUtilRecord{"VI", ""}));
  for (int k = 3; k <= kAltUtilRecords; ++k) EXPECT_EQ(shortTable[k], AltUtilRecord{}) << k;
  // The root has no file, as the one written lies in HOME. Reading it gives an empty table instead
  // of an error.
  EXPECT_EQ(noTable, AltUtilTable{});
}

}  // namespace
}  // namespace txpc::util
