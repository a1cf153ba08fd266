/*
 * Supplies the table that assigns programs to file extensions, from ALT_UTIL.DAT or from built-in
 * defaults. Writer and reader share no field names, only an order: program, then extensions,
 * record by record from 1, so both loops must change together.
 */
#include "util/alt_util.h"

#include <string>

#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"

namespace txpc::util {
namespace {

constexpr std::string_view kAltUtilName = "ALT_UTIL.DAT";
constexpr std::string_view kTextExtensions = ".TXT.DOC.1ST.BAT.SYS";

// One quoted field, or an empty one once the file has run out.
std::string NextField(runtime::Files& files, int number) {
  return files.Eof(number) ? std::string{} : files.InputText(number);
}

}  // namespace

AltUtilTable DefaultAltUtilTable() {
  AltUtilTable table{};
  table[kFirstEditorRecord] = {"TX_WORD", std::string(kTextExtensions)};
  table[kFirstViewerRecord] = {"TX_VIEW", std::string(kTextExtensions)};
  return table;
}

void CreateAltUtilWhenMissing(UtilContext& ctx) {
  if (toolkit::FileExists(ctx, kAltUtilName)) return;
  const AltUtilTable table = DefaultAltUtilTable();
  toolkit::WriteFileWhole(ctx, kAltUtilName, [&](runtime::Files& files, int number) {
    // Records without a default are written too, as empty fields: the reader counts by position,
    // and the first viewer must stay in sixth place.
    for (int k = 1; k <= kAltUtilRecords; ++k) files.Write(number, {table[k].program, table[k].extensions});
  });
}

AltUtilTable ReadAltUtil(UtilContext& ctx, std::string_view homePath) {
  AltUtilTable table{};
  const std::string path = std::string(homePath) + std::string(kAltUtilName);
  if (!toolkit::FileExists(ctx, path)) return table;
  const bool read = toolkit::ReadDataFile(ctx, path, [&](runtime::Files& files, int number) {
    for (int k = 1; k <= kAltUtilRecords; ++k) {
      table[k].program = NextField(files, number);
      table[k].extensions = NextField(files, number);
    }
  });
  // A read that fails midway may have filled some records already, so the whole table is dropped
  // for the defaults.
  return read ? table : DefaultAltUtilTable();
}

}  // namespace txpc::util
