// Directories, deleting, attributes and renaming by path.

#include <algorithm>
#include <cerrno>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

using attribute::kChangeable;
using attribute::kDirectory;
using attribute::kReadOnly;
using attribute::kVolume;

// The host path of a located directory split into its parent and its own name.
struct HostSplit {
  std::string parent;
  std::string name;
};

// Cuts at the last slash: "a/b/c" gives "a/b" and "c". A path without a slash lies directly under
// the root, so its parent is the empty string.
HostSplit SplitHost(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {"", hostPath};
  return {hostPath.substr(0, slash), hostPath.substr(slash + 1)};
}

// Compares whole components, so {"AB"} does not start with {"A"}; a path does start with itself.
// The size test must come first, or std::equal would read past the end of a shorter path.
bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

}  // namespace

// The handlers hold this, so the object must stay where it is for as long as the kernel can call
// them.
DirectoryServices::DirectoryServices(DosFileSystem& fs) : fs_(fs) {
  Dos& dos = fs_.Kernel();
  dos.Register(0x39, [this](Regs& regs) { MakeDirectory(regs); });
  dos.Register(0x3A, [this](Regs& regs) { RemoveDirectory(regs); });
  dos.Register(0x3B, [this](Regs& regs) { ChangeDirectory(regs); });
  dos.Register(0x41, [this](Regs& regs) { DeleteFile(regs); });
  dos.Register(0x43, [this](Regs& regs) { Attributes(regs); });
  dos.Register(0x47, [this](Regs& regs) { CurrentDirectory(regs); });
  dos.Register(0x56, [this](Regs& regs) { Rename(regs); });
}

// Every check comes before the host is touched, so a refused call leaves nothing behind.
Result<Done, DosError> DirectoryServices::Make(const std::string& path) {
  auto where = fs_.Locate(path, NameUse::kNew, true);
  if (!where) return Fail(where.Error());
  if (where->device) return Fail(DosError::kAccessDenied);
  std::vector<std::string> made = where->dir;
  made.push_back(where->name);
  if (!FitsDirectoryLimit(made)) return Fail(DosError::kPathNotFound);
  // The result has two layers: the outer one fails when the lookup itself fails, the inner one is
  // empty when the name is not there. Here an empty inner one is what is wanted.
  auto existing = fs_.FindEntry(*where, where->name);
  if (!existing) return Fail(existing.Error());
  if (*existing) return Fail(DosError::kAccessDenied);
  HostTree& tree = *where->drive->Tree();
  if (tree.MakeDirectory(where->hostDir, where->name) != 0) return Fail(DosError::kAccessDenied);
  // The stamp comes from fs_.Now() and can only be set once the directory exists.
  tree.SetModified(where->HostPath(where->name), fs_.Now());
  return Done{};
}

Result<Done, DosError> DirectoryServices::Remove(const std::string& path) {
  auto where = fs_.Locate(path, NameUse::kDirectory, true);
  if (!where) return Fail(where.Error());
  // Tested before the root, so removing the root while it is current reports kCurrentDirectory,
  // and from elsewhere kAccessDenied.
  if (where->dir == where->drive->CurrentDirectory()) return Fail(DosError::kCurrentDirectory);
  if (where->dir.empty()) return Fail(DosError::kAccessDenied);
  // With kDirectory the located directory is the one to remove, not its parent, so the parent has
  // to be split off again for the host call.
  const HostSplit host = SplitHost(where->hostDir);
  const int error = where->drive->Tree()->RemoveDirectory(host.parent, host.name);
  if (error == ENOTDIR) return Fail(DosError::kPathNotFound);
  if (error != 0) return Fail(DosError::kAccessDenied);
  return Done{};
}

// Sets the current directory of the drive the path names; the current drive itself is not changed
// here.
Result<Done, DosError> DirectoryServices::Change(const std::string& path) {
  auto where = fs_.Locate(path, NameUse::kDirectory, false);
  if (!where) return Fail(where.Error());
  where->drive->CurrentDirectory() = where->dir;
  return Done{};
}

// Looks the file up, then asks the host for its state, because the directory and read-only tests
// and the open-file test all need it. Only then is anything removed.
Result<Done, DosError> DirectoryServices::Delete(const std::string& path) {
  auto where = fs_.Locate(path, NameUse::kExisting, true);
  if (!where) return Fail(where.Error());
  if (where->device) return Fail(DosError::kAccessDenied);
  auto entry = fs_.FindEntry(*where, where->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  HostTree& tree = *where->drive->Tree();
  // The host's own spelling of the name is used from here on, not the DOS name that was searched
  // for.
  const std::string hostPath = where->HostPath((*entry)->hostName);
  auto state = tree.Stat(hostPath);
  if (!state) return Fail(state.Error());
  if (state->directory || (state->attributes & kReadOnly) != 0) return Fail(DosError::kAccessDenied);
  // An open file is recognised by its host identity, not its name, so the path it was opened by
  // does not matter.
  if (fs_.Files().IsOpen(HostFileId::Of(*state))) return Fail(DosError::kAccessDenied);
  const int error = tree.RemoveFile(where->hostDir, (*entry)->hostName);
  // The file was there at the lookup, so this means it went away on the host in between.
  if (error == ENOENT) return Fail(DosError::kFileNotFound);
  if (error != 0) return Fail(DosError::kAccessDenied);
  return Done{};
}

Result<uint8_t, DosError> DirectoryServices::GetAttributes(const std::string& path) {
  auto where = fs_.Locate(path, NameUse::kExisting, false);
  if (!where) return Fail(where.Error());
  auto entry = fs_.FindEntry(*where, where->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  auto state = where->drive->Tree()->Stat(where->HostPath((*entry)->hostName));
  if (!state) return Fail(state.Error());
  return state->attributes;
}

Result<Done, DosError> DirectoryServices::SetAttributes(const std::string& path, uint8_t attributes) {
  auto where = fs_.Locate(path, NameUse::kExisting, true);
  if (!where) return Fail(where.Error());
  auto entry = fs_.FindEntry(*where, where->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  // The directory bit may be given back to a directory; nothing else changes type.
  const uint8_t allowed = (*entry)->directory ? (kChangeable | kDirectory) : kChangeable;
  // One bit outside the allowed set refuses the whole value; nothing is masked off and the file
  // keeps its old attributes.
  if ((attributes & ~allowed) != 0 || (attributes & kVolume) != 0) return Fail(DosError::kAccessDenied);
  if (where->drive->Tree()->SetAttributes(where->HostPath((*entry)->hostName), attributes) != 0) {
    return Fail(DosError::kAccessDenied);
  }
  return Done{};
}

Result<std::string, DosError> DirectoryServices::CurrentPath(uint8_t driveNumber) {
  auto drive = fs_.DriveNumbered(driveNumber);
  if (!drive) return Fail(drive.Error());
  // The path comes from the drive's own record, but the medium is asked for first, so a drive that
  // cannot be used reports its error and not a remembered path.
  if (auto medium = fs_.UseMedium(**drive, false, DiskArea::kDirectory); !medium) return Fail(medium.Error());
  // 47h gives the path without its leading backslash. JoinPath has to return at least one
  // character, since substr(1) throws on an empty string.
  return JoinPath((*drive)->CurrentDirectory()).substr(1);
}

// Checks run from the cheapest to the host rename: drives, both locations, devices, the source's
// existence, the target's absence, open files, and the extra rules for directories.
Result<Done, DosError> DirectoryServices::RenamePath(const std::string& from, const std::string& to) {
  auto fromSpec = SplitPath(from);
  auto toSpec = SplitPath(to);
  if (!fromSpec) return Fail(fromSpec.Error());
  if (!toSpec) return Fail(toSpec.Error());
  const int current = fs_.Drives().Current();
  // A path without a drive letter counts as on the current drive: with C current, C:A and B agree,
  // while A:A and B do not. This is settled before either path is located.
  if (fromSpec->drive.value_or(current) != toSpec->drive.value_or(current))
    return Fail(DosError::kNotSameDevice);
  auto source = fs_.Locate(from, NameUse::kExisting, true);
  if (!source) return Fail(source.Error());
  auto target = fs_.Locate(to, NameUse::kNew, true);
  if (!target) return Fail(target.Error());
  if (source->device || target->device) return Fail(DosError::kAccessDenied);
  auto entry = fs_.FindEntry(*source, source->name);
  if (!entry) return Fail(entry.Error());
  if (!*entry) return Fail(DosError::kFileNotFound);
  // Any entry under the new name stops the rename, so renaming a file to its own name is refused
  // too.
  auto existing = fs_.FindEntry(*target, target->name);
  if (!existing) return Fail(existing.Error());
  if (*existing) return Fail(DosError::kAccessDenied);
  auto state = source->drive->Tree()->Stat(source->HostPath((*entry)->hostName));
  if (!state) return Fail(state.Error());
  if (fs_.Files().IsOpen(HostFileId::Of(*state))) return Fail(DosError::kAccessDenied);
  if ((*entry)->directory) {
    // A directory keeps its parent, and never takes a current directory away.
    std::vector<std::string> moved = source->dir;
    moved.push_back(source->name);
    // With \A\B current, \A cannot be renamed, because the drive would be left with a current
    // directory that no longer exists. \A\C still can.
    if (target->dir != source->dir || StartsWith(source->drive->CurrentDirectory(), moved)) {
      return Fail(DosError::kAccessDenied);
    }
    std::vector<std::string> renamed = target->dir;
    renamed.push_back(target->name);
    // The depth stays the same, but a longer name can still push the path over the limit.
    if (!FitsDirectoryLimit(renamed)) return Fail(DosError::kPathNotFound);
  }
  // Both parents are passed because a file, unlike a directory, may move to another directory of
  // the same drive.
  if (source->drive->Tree()->Rename(source->hostDir, (*entry)->hostName, target->hostDir, target->name) !=
      0) {
    return Fail(DosError::kAccessDenied);
  }
  return Done{};
}

// INT 21h AH=39h: create subdirectory
void DirectoryServices::MakeDirectory(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  // A path that cannot be read becomes a failed result of the same type, so the next line answers
  // both kinds of error. The other path handlers below do likewise.
  auto done = path ? Make(*path) : Result<Done, DosError>(Fail(path.Error()));
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=3Ah: remove subdirectory
void DirectoryServices::RemoveDirectory(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  auto done = path ? Remove(*path) : Result<Done, DosError>(Fail(path.Error()));
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=3Bh: set current directory
void DirectoryServices::ChangeDirectory(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  auto done = path ? Change(*path) : Result<Done, DosError>(Fail(path.Error()));
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=41h: delete file
void DirectoryServices::DeleteFile(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  auto done = path ? Delete(*path) : Result<Done, DosError>(Fail(path.Error()));
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=43h: get (AL=00h) or set (AL=01h) file attributes
void DirectoryServices::Attributes(Regs& regs) {
  // Checked before the path is read, so a bad subfunction is reported whatever DS:DX points at.
  if (regs.Al() > 1) return fs_.Kernel().FailWith(regs, DosError::kInvalidFunction);
  auto path = fs_.ReadPath(regs.ds, regs.dx);
  if (!path) return fs_.Kernel().FailWith(regs, path.Error());
  if (regs.Al() == 1) {
    // Only CL is taken; bits set in CH are dropped and cannot cause a refusal.
    auto done = SetAttributes(*path, static_cast<uint8_t>(regs.cx));
    return done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
  }
  auto attributes = GetAttributes(*path);
  if (!attributes) return fs_.Kernel().FailWith(regs, attributes.Error());
  regs.cx = *attributes;
  Dos::Succeed(regs);
}

// INT 21h AH=47h: get current directory
void DirectoryServices::CurrentDirectory(Regs& regs) {
  auto path = CurrentPath(regs.Dl());
  if (!path) return fs_.Kernel().FailWith(regs, path.Error());
  // The caller's buffer at DS:SI is written only after the path was obtained, so a failure leaves
  // it untouched.
  WriteAsciiz(fs_.Host().Memory(), FarPtr{regs.ds, regs.si}, *path);
  regs.ax = 0x0100;
  Dos::Succeed(regs);
}

// INT 21h AH=56h: rename file
void DirectoryServices::Rename(Regs& regs) {
  auto from = fs_.ReadPath(regs.ds, regs.dx);
  auto to = fs_.ReadPath(regs.es, regs.di);
  // When neither name can be read, the error of the old name is the one reported.
  if (!from) return fs_.Kernel().FailWith(regs, from.Error());
  if (!to) return fs_.Kernel().FailWith(regs, to.Error());
  auto done = RenamePath(*from, *to);
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

}  // namespace txpc::machine
