#include "toolkit/data_files.h"

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"

namespace txpc::toolkit {
namespace {

constexpr std::string_view kTemporaryExtension = ".$$$";

// Removes a file that may not be there; a failure here must not hide the
// error that made the write give up.
void RemoveQuietly(runtime::Files& files, const std::string& path) {
  try {
    files.Kill(path);
  } catch (const runtime::RuntimeError&) {
  }
}

void CloseQuietly(runtime::Files& files, int number) {
  try {
    files.Close(number);
  } catch (const runtime::RuntimeError&) {
  }
}

// DOS renames never overwrite: the old file goes first. Between the two a
// power cut leaves the complete temporary file and no old one, never a part.
void PutInPlace(runtime::Files& files, const std::string& temporary, const std::string& path) {
  try {
    files.Kill(path);
  } catch (const runtime::RuntimeError& error) {
    if (!(error == runtime::ErrorNumber::kFileNotFound)) throw;
  }
  files.Name(temporary, path);
}

}  // namespace

std::string TemporaryNameFor(std::string_view path) {
  const size_t nameStart = path.find_last_of("\\:/") + 1;  // npos + 1 is 0
  const size_t dot = path.find('.', nameStart);
  return std::string(path.substr(0, dot)) + std::string(kTemporaryExtension);
}

void MakeFileWhole(ProgramContext& ctx, std::string_view path, const FileMaker& make) {
  runtime::Files& files = ctx.rt.Files();
  const std::string target(path);
  const std::string temporary = TemporaryNameFor(path);
  try {
    make(temporary);
    PutInPlace(files, temporary, target);
  } catch (const runtime::RuntimeError&) {
    RemoveQuietly(files, temporary);
    throw;
  }
}

void WriteFileWhole(ProgramContext& ctx, std::string_view path, const TextFileWriter& write) {
  runtime::Files& files = ctx.rt.Files();
  MakeFileWhole(ctx, path, [&](const std::string& temporary) {
    const int number = files.FreeFile();
    files.Open(temporary, runtime::FileMode::kOutput, number);
    try {
      write(files, number);
    } catch (const runtime::RuntimeError&) {
      CloseQuietly(files, number);
      throw;
    }
    files.Close(number);
  });
}

bool ReadDataFile(ProgramContext& ctx, std::string_view path, const TextFileReader& read) {
  runtime::Files& files = ctx.rt.Files();
  const int number = files.FreeFile();
  files.Open(path, runtime::FileMode::kInput, number);
  try {
    read(files, number);
  } catch (const runtime::RuntimeError& error) {
    CloseQuietly(files, number);
    if (error == runtime::ErrorNumber::kOutOfStringSpace) return false;
    throw;
  }
  files.Close(number);
  return true;
}

}  // namespace txpc::toolkit
