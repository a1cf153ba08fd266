// The true name of a path (60h).

#include <algorithm>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

// Counts the terminating zero, so the longest name that fits has 127 characters.
constexpr int kTrueNameBytes = 128;

// The path from the root of every other visible name of a host file, for the
// smallest of them; names longer than DOS allows are not looked into.
void SmallestLink(HostTree& tree, const std::string& hostDir, std::vector<std::string>& dosDir,
                  const HostFileId& file, std::optional<std::vector<std::string>>& best) {
  // dosDir is one shared stack: each name is pushed, looked at and popped, so the caller gets it
  // back unchanged. A directory that cannot be listed is passed over.
  auto listing = tree.List(hostDir);
  if (!listing) return;
  for (const HostName& name : (*listing)->names) {
    dosDir.push_back(name.dosName);
    const std::string hostPath = HostTree::Child(hostDir, name.hostName);
    // The limit applies to directories too, which also bounds the depth of the recursion.
    if (JoinPath(dosDir).size() <= static_cast<size_t>(kMaxPathChars)) {
      if (name.directory) {
        SmallestLink(tree, hostPath, dosDir, file, best);
      } else if (auto state = tree.Stat(hostPath); state && HostFileId::Of(*state) == file) {
        // Comparing the joined paths makes the result independent of the order in which the host
        // lists names.
        if (!best || JoinPath(dosDir) < JoinPath(*best)) best = dosDir;
      }
    }
    dosDir.pop_back();
  }
}

}  // namespace

NameServices::NameServices(DosFileSystem& fs) : fs_(fs) {
  fs_.Kernel().Register(0x60, [this](Regs& regs) { TrueNameService(regs); });
}

// The DOS names of the host components of a path from the root; nothing when
// one of them is no visible name.
std::optional<std::vector<std::string>> NameServices::DosNamesOf(Drive& drive,
                                                                 const std::vector<std::string>& hostPath) {
  // The drive must have a tree; HostResolved checks this before it calls.
  HostTree& tree = *drive.Tree();
  std::vector<std::string> dosPath;
  std::string hostDir;
  for (const std::string& component : hostPath) {
    auto listing = tree.List(hostDir);
    if (!listing) return std::nullopt;
    const auto& names = (*listing)->names;
    // Compares host names, not DOS names, because the components come from the host's own
    // resolution. Each level is listed anew, since a DOS name is known only from its directory's
    // listing.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const HostName& name) { return name.hostName == component; });
    if (found == names.end()) return std::nullopt;
    dosPath.push_back(found->dosName);
    hostDir = HostTree::Child(hostDir, component);
  }
  return dosPath;
}

// The path as the host resolves it, when the entry exists and is reachable.
std::optional<std::vector<std::string>> NameServices::HostResolved(Drive& drive,
                                                                   const std::vector<std::string>& dosPath) {
  // An empty path is the root: it has nothing to resolve, and the code below needs a last
  // component to split off.
  if (drive.Failure(false) || drive.Tree() == nullptr || dosPath.empty()) return std::nullopt;
  HostTree& tree = *drive.Tree();
  // Only the parent is resolved as a directory; the last component is looked up in its listing, so
  // it may be a file or a directory.
  auto hostDir = tree.DirectoryPath(std::vector<std::string>(dosPath.begin(), dosPath.end() - 1));
  if (!hostDir) return std::nullopt;
  auto listing = tree.List(*hostDir);
  if (!listing) return std::nullopt;
  const HostName* entry = (*listing)->Find(dosPath.back());
  if (entry == nullptr) return std::nullopt;
  const std::string hostPath = HostTree::Child(*hostDir, entry->hostName);
  const auto real = tree.RealComponents(hostPath);
  if (!real) return std::nullopt;
  auto resolved = DosNamesOf(drive, *real);
  if (!resolved) return std::nullopt;
  auto state = tree.Stat(hostPath);
  // Resolving a path does not reveal that two hard links are one file. Taking the smallest visible
  // name gives them the same true name: A.TXT and B.TXT in the root, linked together, both yield
  // A.TXT. The search walks the drive's whole tree, hence the test for more than one link first.
  if (state && !state->directory && state->links > 1) {
    std::optional<std::vector<std::string>> best;
    std::vector<std::string> walk;
    SmallestLink(tree, "", walk, HostFileId::Of(*state), best);
    // When no visible name was short enough, the resolved path stands.
    if (best) resolved = best;
  }
  return resolved;
}

// Works on the text first and asks the host last, so a path that does not exist still gets a name,
// built from its normalized components.
Result<std::string, DosError> NameServices::TrueName(std::string_view text) {
  auto spec = SplitPath(text);
  if (!spec) return Fail(spec.Error());
  DriveTable& drives = fs_.Drives();
  const int index = spec->drive.value_or(drives.Current());
  Drive* drive = drives.Find(index);
  if (drive == nullptr) return Fail(DosError::kInvalidDrive);
  const std::string prefix{static_cast<char>('A' + index), ':'};
  std::vector<std::string> components;
  bool wildcards = false;
  for (const std::string& component : spec->components) {
    // Dots skip the pattern conversion and stay as they are for ApplyDots.
    if (component == "." || component == "..") {
      components.push_back(component);
      continue;
    }
    const auto pattern = PatternName(component);
    if (!pattern) return Fail(DosError::kPathNotFound);
    wildcards = wildcards || HasWildcards(component);
    components.push_back(FromFcbName(*pattern));
  }
  // Tested before the current directory is applied: a device is named directly under the drive,
  // whatever directory was written before it.
  if (!components.empty() && !wildcards) {
    if (const auto device = DeviceNamed(components.back())) return prefix + "/" + components.back();
  }
  // A relative path starts from the current directory of the drive it names, which need not be the
  // current drive.
  auto resolved =
      ApplyDots(spec->absolute ? std::vector<std::string>{} : drive->CurrentDirectory(), components);
  if (!resolved) return Fail(resolved.Error());
  // A pattern stands for no single entry, so it is not looked up on the host.
  if (!wildcards) {
    if (auto host = HostResolved(*drive, *resolved)) resolved = std::move(*host);
  }
  const std::string name = prefix + JoinPath(*resolved);
  if (name.size() >= static_cast<size_t>(kTrueNameBytes)) return Fail(DosError::kPathNotFound);
  return name;
}

// INT 21h AH=60h: true name of the path at DS:SI into the 128 bytes at ES:DI
void NameServices::TrueNameService(Regs& regs) {
  auto path = fs_.ReadPath(regs.ds, regs.si);
  auto name = path ? TrueName(*path) : Result<std::string, DosError>(Fail(path.Error()));
  if (!name) return fs_.Kernel().FailWith(regs, name.Error());
  // Reached only with a complete name, so an error leaves the caller's buffer untouched.
  WriteAsciiz(fs_.Host().Memory(), FarPtr{regs.es, regs.di}, *name);
  Dos::Succeed(regs);
}

}  // namespace txpc::machine
