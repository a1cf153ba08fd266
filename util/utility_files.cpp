/*
 * Loads and stores the program's small data files through the toolkit's whole-file helpers. Each
 * reader checks that the file exists, fills its values in a callback, and falls back to empty or 0
 * when the read reports failure. The user tools are found by the home path, while the sort mode
 * and the saved listing are read from the current directory.
 */
#include "util/utility_files.h"

#include <array>
#include <cmath>

#include "runtime/runtime.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"

namespace txpc::util {
namespace {

std::string Joined(std::string_view dir, std::string_view name) {
  return std::string(dir) + std::string(name);
}

void CreateUserTools(UtilContext& ctx, const std::string& path) {
  toolkit::WriteFileWhole(ctx, path, [](runtime::Files& files, int number) {
    for (int k = 1; k <= kToolCount; ++k) files.Write(number, {std::string(), std::string(), std::string()});
  });
}

// A file with a line too long for a string holds no tools.
void ReadUserToolsFile(UtilContext& ctx, const std::string& path, FileUtilityState& state) {
  // This order is the record layout: icon, text, command. Reading and clearing share it.
  const auto fields = [&](int k) {
    return std::array<std::string*, 3>{&state.toolIcon[k], &state.toolText[k], &state.toolCommand[k]};
  };
  const bool read = toolkit::ReadDataFile(ctx, path, [&](runtime::Files& files, int number) {
    for (int k = 1; k <= kToolCount; ++k) {
      for (std::string* field : fields(k))
        *field = files.Eof(number) ? std::string() : files.InputText(number);
    }
  });
  if (read) return;
  // A failed read may have filled some fields already, so all of them are emptied instead of
  // keeping half a file.
  for (int k = 1; k <= kToolCount; ++k) {
    for (std::string* field : fields(k)) field->clear();
  }
}

}  // namespace

void ReadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state) {
  const std::string path = Joined(homePath, kUserToolsFile);
  if (toolkit::FileExists(ctx, path)) {
    ReadUserToolsFile(ctx, path, state);
  } else {
    CreateUserTools(ctx, path);
  }
}

void RereadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state) {
  const std::string path = Joined(homePath, kUserToolsFile);
  if (toolkit::FileExists(ctx, path)) ReadUserToolsFile(ctx, path, state);
}

int16_t ReadSortMode(UtilContext& ctx) {
  if (!toolkit::FileExists(ctx, kSortModeFile)) return 0;
  double value = 0;
  const bool read = toolkit::ReadDataFile(ctx, kSortModeFile, [&](runtime::Files& files, int number) {
    if (!files.Eof(number)) value = files.InputNumber(number);
  });
  if (!read) return 0;
  // Rounding comes before the range test: 4.4 becomes mode 4, but 4.6 becomes 5 and so 0. Testing
  // the double first keeps the cast within int16_t.
  const double mode = std::round(value);
  return (mode >= 0 && mode <= 4) ? static_cast<int16_t>(mode) : int16_t{0};
}

void WriteSortMode(UtilContext& ctx, const FileUtilityState& state) {
  const std::string path = state.homeDrive + ":" + state.homeDir + "\\" + std::string(kSortModeFile);
  toolkit::WriteFileWhole(ctx, path, [&](runtime::Files& files, int number) {
    files.PrintNumber(number, state.sortMode);
    files.EndLine(number);
  });
}

std::string TakeSavedSpec(UtilContext& ctx) {
  if (!toolkit::FileExists(ctx, kSavedSpecFile)) return {};
  std::string spec;
  const bool read = toolkit::ReadDataFile(ctx, kSavedSpecFile, [&](runtime::Files& files, int number) {
    if (!files.Eof(number)) spec = files.LineInput(number);
  });
  if (!read) spec.clear();
  // Deleted even after a failed read, so a saved listing is used once at most.
  toolkit::DeleteFile(ctx, kSavedSpecFile);
  return spec;
}

}  // namespace txpc::util
