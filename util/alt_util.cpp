#include "util/alt_util.h"

#include <string>

#include "runtime/runtime.h"
#include "toolkit/files.h"

namespace txpc::util {
namespace {

constexpr std::string_view kAltUtilName = "ALT_UTIL.DAT";
constexpr std::string_view kTextExtensions = ".TXT.DOC.1ST.BAT.SYS";
constexpr int kFileNumber = 1;

// One quoted field, or an empty one once the file has run out.
std::string NextField(runtime::Files& files) {
  return files.Eof(kFileNumber) ? std::string{} : files.InputText(kFileNumber);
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
  runtime::Files& files = ctx.rt.Files();
  files.Open(kAltUtilName, runtime::FileMode::kOutput, kFileNumber);
  for (int k = 1; k <= kAltUtilRecords; ++k) {
    files.Write(kFileNumber, {table[k].program, table[k].extensions});
  }
  files.Close(kFileNumber);
}

AltUtilTable ReadAltUtil(UtilContext& ctx, std::string_view homePath) {
  AltUtilTable table{};
  const std::string path = std::string(homePath) + std::string(kAltUtilName);
  if (!toolkit::FileExists(ctx, path)) return table;
  runtime::Files& files = ctx.rt.Files();
  files.Open(path, runtime::FileMode::kInput, kFileNumber);
  for (int k = 1; k <= kAltUtilRecords; ++k) {
    table[k].program = NextField(files);
    table[k].extensions = NextField(files);
  }
  files.Close(kFileNumber);
  return table;
}

}  // namespace txpc::util
