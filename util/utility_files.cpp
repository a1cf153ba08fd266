#include "util/utility_files.h"

#include <cmath>

#include "runtime/runtime.h"
#include "toolkit/files.h"

namespace txpc::util {
namespace {

std::string Joined(std::string_view dir, std::string_view name) {
  return std::string(dir) + std::string(name);
}

void CreateUserTools(runtime::Runtime& rt, const std::string& path) {
  runtime::Files& files = rt.Files();
  const int number = files.FreeFile();
  files.Open(path, runtime::FileMode::kOutput, number);
  for (int k = 1; k <= kToolCount; ++k) files.Write(number, {std::string(), std::string(), std::string()});
  files.Close(number);
}

void ReadUserToolsFile(runtime::Runtime& rt, const std::string& path, FileUtilityState& state) {
  runtime::Files& files = rt.Files();
  const int number = files.FreeFile();
  files.Open(path, runtime::FileMode::kInput, number);
  for (int k = 1; k <= kToolCount; ++k) {
    for (std::string* field : {&state.toolIcon[k], &state.toolText[k], &state.toolCommand[k]}) {
      *field = files.Eof(number) ? std::string() : files.InputText(number);
    }
  }
  files.Close(number);
}

}  // namespace

void ReadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state) {
  const std::string path = Joined(homePath, kUserToolsFile);
  if (toolkit::FileExists(ctx, path)) {
    ReadUserToolsFile(ctx.rt, path, state);
  } else {
    CreateUserTools(ctx.rt, path);
  }
}

void RereadUserTools(UtilContext& ctx, std::string_view homePath, FileUtilityState& state) {
  const std::string path = Joined(homePath, kUserToolsFile);
  if (toolkit::FileExists(ctx, path)) ReadUserToolsFile(ctx.rt, path, state);
}

int16_t ReadSortMode(UtilContext& ctx) {
  if (!toolkit::FileExists(ctx, kSortModeFile)) return 0;
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(kSortModeFile, runtime::FileMode::kInput, number);
  double value = 0;
  if (!files.Eof(number)) value = files.InputNumber(number);
  files.Close(number);
  const double mode = std::round(value);
  return (mode >= 0 && mode <= 4) ? static_cast<int16_t>(mode) : int16_t{0};
}

void WriteSortMode(UtilContext& ctx, const FileUtilityState& state) {
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(state.homeDrive + ":" + state.homeDir + "\\" + std::string(kSortModeFile),
             runtime::FileMode::kOutput, number);
  files.PrintNumber(number, state.sortMode);
  files.EndLine(number);
  files.Close(number);
}

std::string TakeSavedSpec(UtilContext& ctx) {
  if (!toolkit::FileExists(ctx, kSavedSpecFile)) return {};
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(kSavedSpecFile, runtime::FileMode::kInput, number);
  std::string spec;
  if (!files.Eof(number)) spec = files.LineInput(number);
  files.Close(number);
  toolkit::DeleteFile(ctx, kSavedSpecFile);
  return spec;
}

}  // namespace txpc::util
