/*
 * Writes the lines to a temporary file, closes it, and only then removes the old file and renames
 * the new one into its place.
 */
#include "phone/shared/whole_file.h"

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/files.h"

namespace txpc::phone {

std::string TemporaryNameFor(std::string_view name) {
  // The dot is sought after the last separator, so a dot in a folder name is not taken for the
  // extension.
  const size_t slash = name.find_last_of("\\:");
  const size_t dot = name.find('.', slash == std::string_view::npos ? 0 : slash + 1);
  return std::string(name.substr(0, dot)) + ".$$$";
}

void WriteLinesWhole(toolkit::ProgramContext& ctx, std::string_view name,
                     std::span<const std::string> lines) {
  runtime::Files& files = ctx.rt.Files();
  const std::string fresh = TemporaryNameFor(name);
  const int number = files.FreeFile();
  try {
    files.Open(fresh, runtime::FileMode::kOutput, number);
    for (const std::string& line : lines) files.PrintLine(number, line);
    files.Close(number);
  } catch (const runtime::RuntimeError&) {
    // A failing close is swallowed so that the temporary file is still deleted and the first error
    // is the one thrown on.
    try {
      files.Close(number);
    } catch (const runtime::RuntimeError&) {
    }
    toolkit::DeleteFile(ctx, fresh);
    throw;
  }
  // DOS renames never overwrite: the old file goes first.
  if (toolkit::FileExists(ctx, name)) files.Kill(name);
  files.Name(fresh, name);
}

}  // namespace txpc::phone
