/*
 * Finds a program's file through the DOS file system, opens the host file behind it and returns
 * its first bytes with its full DOS path. ReadProgramFile settles the name, the entry and the kind
 * of file first; ReadUpTo then reads from the open descriptor, and FullPath joins the located
 * directory and the entry's DOS name.
 */
#include "machine/dos/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos/dos.h"
#include "machine/dos/file_system.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

// In a root directory the loop adds nothing, so the result is C:\EDIT.COM; with DOS as the only
// directory it is C:\DOS\EDIT.COM.
std::string FullPath(const Location& where, const std::string& dosName) {
  std::string path{where.drive->Letter(), ':'};
  for (const std::string& directory : where.dir) path += "\\" + directory;
  return path + "\\" + dosName;
}

Result<std::string, DosError> ReadUpTo(const UniqueFd& fd, size_t limit) {
  std::string bytes(limit, '\0');
  size_t got = 0;
  while (got < limit) {
    // A read may return fewer bytes than asked, so the loop goes on until the limit or the end of
    // the file.
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, limit - got);
    if (n < 0) return Fail(DosError::kAccessDenied);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

Result<ProgramFile, DosError> ReadProgramFile(Machine& machine, std::string_view path) {
  DosFileSystem& files = machine.Dos().Files();
  auto where = files.Locate(path, NameUse::kExisting, false);
  if (!where) return Fail(where.Error());
  // A device (NUL, CON...) is no program file.
  if (where->device) return Fail(DosError::kAccessDenied);
  auto entry = files.FindEntry(*where, where->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  if ((*entry)->directory) return Fail(DosError::kAccessDenied);
  HostTree* tree = where->drive->Tree();
  if (tree == nullptr) return Fail(DosError::kNotReady);
  auto fd = tree->OpenPath(where->HostPath((*entry)->hostName), O_RDONLY);
  if (!fd) return Fail(DosError::kAccessDenied);
  struct stat state {};
  if (::fstat(fd->Get(), &state) != 0 || !S_ISREG(state.st_mode)) return Fail(DosError::kAccessDenied);
  auto bytes = ReadUpTo(*fd, kMaxProgramFileBytes + 1);
  if (!bytes) return Fail(bytes.Error());
  return ProgramFile{std::move(*bytes), FullPath(*where, (*entry)->dosName)};
}

}  // namespace txpc::machine
