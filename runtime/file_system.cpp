// KILL, NAME, MKDIR, CHDIR, RMDIR and the memory-image load and save.
#include <algorithm>
#include <array>

#include "machine/address.h"
#include "runtime/dos_calls.h"
#include "runtime/files.h"
#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

constexpr uint8_t kImageMark = 0xFD;
// One mark byte and three 16-bit words: 1 + 3 * 2 = 7.
constexpr size_t kImageHeaderBytes = 7;

// The drive and directory part of a path, up to its last backslash or colon.
std::string_view DirectoryPart(std::string_view path) {
  // The cut keeps the separator, so a bare name can be appended directly: "C:\TMP\*.BAK" gives
  // "C:\TMP\", "C:*.BAK" gives "C:" and "*.BAK" gives an empty part.
  const size_t end = path.find_last_of("\\:");
  return end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
}

}  // namespace

void Files::Kill(std::string_view pattern) {
  // The whole list is taken before the first delete. An error from a delete ends the loop, with
  // the files before it already gone.
  const std::vector<std::string> names = dos_.FindFiles(pattern);
  if (names.empty()) throw RuntimeError(ErrorNumber::kFileNotFound);
  const std::string directory(DirectoryPart(pattern));
  for (const std::string& name : names) dos_.Delete(directory + name);
}

void Files::Name(std::string_view from, std::string_view to) {
  // A missing source is reported ahead of an existing target. Naming an existing file to its own
  // path raises File already exists.
  if (!dos_.Exists(from)) throw RuntimeError(ErrorNumber::kFileNotFound);
  if (dos_.Exists(to)) throw RuntimeError(ErrorNumber::kFileAlreadyExists);
  dos_.Rename(from, to);
}

void Files::MkDir(std::string_view path) { dos_.MakeDirectory(path); }
void Files::ChDir(std::string_view path) { dos_.ChangeDirectory(path); }
void Files::RmDir(std::string_view path) { dos_.RemoveDirectory(path); }

uint32_t Files::LoadImage(std::string_view path, machine::FarPtr buffer, uint32_t bufferBytes) {
  const uint16_t handle = dos_.Open(path, DosCalls::Access::kRead);
  uint32_t loaded = 0;
  try {
    std::array<uint8_t, kImageHeaderBytes> header{};
    if (dos_.Read(handle, header) == header.size()) {
      // Low byte first: 34h then 12h is 1234h. A file too short for the header skips this block
      // and loads 0 bytes without an error.
      const uint32_t length = header[5] | (header[6] << 8);
      // The smallest limit wins: a stored length of 1000 with a 600-byte buffer asks for 600.
      const auto wanted = static_cast<uint16_t>(std::min(length, std::min<uint32_t>(bufferBytes, 0xFFFF)));
      loaded = dos_.ReadTo(handle, buffer, wanted);
    }
  } catch (const RuntimeError&) {
    dos_.Close(handle);
    throw;
  }
  dos_.Close(handle);
  return loaded;
}

void Files::SaveImage(std::string_view path, machine::FarPtr from, uint16_t lengthBytes) {
  const uint16_t handle = dos_.Create(path);
  try {
    const std::array<uint8_t, kImageHeaderBytes> header = {
        kImageMark,
        static_cast<uint8_t>(from.seg),
        static_cast<uint8_t>(from.seg >> 8),
        static_cast<uint8_t>(from.off),
        static_cast<uint8_t>(from.off >> 8),
        static_cast<uint8_t>(lengthBytes),
        static_cast<uint8_t>(lengthBytes >> 8),
    };
    // A count below the request means a full disk. The throw stays inside the try so that the
    // handler closes the file first.
    if (dos_.Write(handle, header) < header.size() ||
        dos_.WriteFrom(handle, from, lengthBytes) < lengthBytes) {
      throw RuntimeError(ErrorNumber::kDiskFull);
    }
  } catch (const RuntimeError&) {
    dos_.Close(handle);
    throw;
  }
  dos_.Close(handle);
}

}  // namespace txpc::runtime
