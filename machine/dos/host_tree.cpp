#include "machine/dos/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "machine/dos/dos_path.h"
#include "machine/dos/records.h"

namespace txpc::machine {
namespace {

using attribute::kArchive;
using attribute::kChangeable;
using attribute::kDirectory;
using attribute::kReadOnly;

constexpr size_t kMaxCachedListings = 128;
constexpr size_t kLabelChars = 11;

int64_t Nanoseconds(const statx_timestamp& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

bool IsVisibleType(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// The host name as DOS shows it, when it is a valid 8.3 name as it stands. A
// device's name (CON, AUX.TXT) is no file's in DOS: opening it would reach
// the device, so such a host file is not shown at all.
std::optional<std::string> DosNameOf(const std::string& hostName) {
  auto canonical = CanonicalName(hostName);
  if (!canonical || canonical->size() != hostName.size() || DeviceNamed(*canonical)) return std::nullopt;
  return canonical;
}

// Host file systems stamp changes no more coarsely than this.
constexpr int64_t kStampGrainNs = 2'000'000'000;

int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Reads an extended attribute of the entry name relative to the directory
// open at dirFd, never following a link at the entry (getxattrat, Linux 6.13):
// the bytes read, or -1 with errno (ENOSYS where the kernel lacks the call).
ssize_t GetXattrAt(int dirFd, const char* name, const char* attribute, uint8_t* value, size_t size) {
#if defined(__x86_64__) || defined(__aarch64__)
  struct Arguments {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
  } arguments{reinterpret_cast<uintptr_t>(value), static_cast<uint32_t>(size), 0};
  constexpr long kGetXattrAt = 464;  // the same number on every architecture that has it
  return ::syscall(kGetXattrAt, dirFd, name, AT_SYMLINK_NOFOLLOW, attribute, &arguments, sizeof arguments);
#else
  (void)dirFd, (void)name, (void)attribute, (void)value, (void)size;
  errno = ENOSYS;
  return -1;
#endif
}

// The stored attribute byte of the entry name (none: the directory itself) in
// the directory open at dirFd, never following a link at the entry: relative
// to the handle where the kernel can, else through the process's own handle
// of it, else by opening the entry beside the handle for the read.
std::optional<uint8_t> ReadStoredAttributes(int dirFd, const std::string& name, const XattrReach& reach) {
  uint8_t stored = 0;
  ssize_t got = -1;
  if (reach.relative && !name.empty()) {
    got = GetXattrAt(dirFd, name.c_str(), HostTree::kAttributeXattr, &stored, 1);
  } else if (reach.procFds) {
    const std::string path = ProcFdPath(dirFd) + (name.empty() ? "" : "/" + name);
    got = name.empty() ? ::getxattr(path.c_str(), HostTree::kAttributeXattr, &stored, 1)
                       : ::lgetxattr(path.c_str(), HostTree::kAttributeXattr, &stored, 1);
  } else {
    const int fd = ::openat(dirFd, name.empty() ? "." : name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      got = ::fgetxattr(fd, HostTree::kAttributeXattr, &stored, 1);
      ::close(fd);
    }
  }
  return got == 1 ? std::optional(stored) : std::nullopt;
}

uint8_t AttributesFrom(std::optional<uint8_t> stored, bool directory, mode_t mode) {
  if (directory) return static_cast<uint8_t>((stored ? *stored & kChangeable : 0) | kDirectory);
  if (stored) return *stored & kChangeable;
  return static_cast<uint8_t>(kArchive | ((mode & S_IWUSR) == 0 ? kReadOnly : 0));
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

const HostName* HostListing::Find(const std::string& dosName) const {
  const auto found = byDosName.find(dosName);
  return found == byDosName.end() ? nullptr : &names[found->second];
}

Result<std::unique_ptr<HostTree>, std::string> HostTree::Open(const std::filesystem::path& root) {
  const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot open " + root.string() + ": " + std::strerror(errno));
  std::unique_ptr<HostTree> tree(new HostTree(UniqueFd(fd)));
  // Probe the resolver once: without openat2 no path could be kept inside the root.
  if (auto probe = tree->OpenBeneath("", O_PATH | O_DIRECTORY); !probe) {
    return Fail("cannot resolve beneath " + root.string() + ": " + std::strerror(probe.Error()));
  }
  tree->reach_.procFds = ::access(ProcFdPath(fd).c_str(), F_OK) == 0;
  uint8_t probe = 0;
  tree->reach_.relative = GetXattrAt(fd, ".", kAttributeXattr, &probe, 1) >= 0 || errno != ENOSYS;
  return tree;
}

Result<UniqueFd, int> HostTree::OpenBeneath(const std::string& hostPath, int flags, mode_t mode) const {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const char* path = hostPath.empty() ? "." : hostPath.c_str();
  const long fd = ::syscall(SYS_openat2, root_.Get(), path, &how, sizeof how);
  if (fd < 0) return Fail(errno);
  return UniqueFd(static_cast<int>(fd));
}

std::optional<HostName> HostTree::Visible(int dirFd, const std::string& hostDir,
                                          const std::string& name) const {
  struct statx st {};
  if (::statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BTIME, &st) != 0)
    return std::nullopt;
  mode_t type = st.stx_mode;
  if (S_ISLNK(type)) {
    // A link counts only when it resolves beneath the root.
    auto target = OpenBeneath(Child(hostDir, name), O_PATH);
    struct statx targetSt {};
    if (!target || ::statx(target->Get(), "", AT_EMPTY_PATH, STATX_TYPE, &targetSt) != 0) return std::nullopt;
    type = targetSt.stx_mode;
  }
  if (!IsVisibleType(type)) return std::nullopt;
  const int64_t born = (st.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(st.stx_btime) : 0;
  return HostName{std::string(), name, S_ISDIR(type), born};
}

namespace {

// An entry as the directory's last reading knew it, while the host lists it
// under the same name, inode and type. A link is always looked at again: where
// it leads may have changed.
std::optional<HostName> KnownBefore(const HostListing* before, const std::string& dosName,
                                    const dirent& entry) {
  if (before == nullptr || (entry.d_type != DT_REG && entry.d_type != DT_DIR)) return std::nullopt;
  const HostName* known = before->Find(dosName);
  if (known == nullptr || known->hostName != entry.d_name || known->inode != entry.d_ino ||
      known->directory != (entry.d_type == DT_DIR)) {
    return std::nullopt;
  }
  return *known;
}

}  // namespace

std::shared_ptr<const HostListing> HostTree::ReadListing(int dirFd, const std::string& hostDir,
                                                         const HostListing* before) const {
  auto listing = std::make_shared<HostListing>();
  const int readFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = readFd >= 0 ? ::fdopendir(readFd) : nullptr;
  if (dir == nullptr) {
    if (readFd >= 0) ::close(readFd);
    return listing;
  }
  std::unordered_map<std::string, int> seen;
  std::vector<HostName> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string hostName = entry->d_name;
    if (hostName == "." || hostName == "..") continue;
    auto dosName = DosNameOf(hostName);
    if (!dosName) continue;
    if (++seen[*dosName] > 1) continue;
    std::optional<HostName> visible = KnownBefore(before, *dosName, *entry);
    if (!visible) visible = Visible(dirFd, hostDir, hostName);
    if (visible) {
      visible->dosName = *dosName;
      visible->inode = entry->d_ino;
      candidates.push_back(std::move(*visible));
    }
  }
  ::closedir(dir);
  for (HostName& name : candidates) {
    if (seen[name.dosName] == 1) listing->names.push_back(std::move(name));
  }
  std::sort(listing->names.begin(), listing->names.end(), [](const HostName& a, const HostName& b) {
    return a.bornNs != b.bornNs ? a.bornNs < b.bornNs : a.dosName < b.dosName;
  });
  for (size_t i = 0; i < listing->names.size(); ++i) listing->byDosName.emplace(listing->names[i].dosName, i);
  return listing;
}

Result<std::shared_ptr<const HostListing>, DosError> HostTree::List(const std::string& hostDir) {
  auto dir = OpenBeneath(hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return Fail(DosError::kPathNotFound);
  const CachedListing* cached = ListCached(hostDir, dir->Get());
  if (cached == nullptr) return Fail(DosError::kPathNotFound);
  return cached->listing;
}

// The listing of the directory open at dirFd, read again only when the
// directory changed since (its modification or change time). A new reading
// takes over from the last one what still holds: the birth times of entries
// listed as before, and what entries store (checked again at every use).
const HostTree::CachedListing* HostTree::ListCached(const std::string& hostDir, int dirFd) {
  struct statx st {};
  if (::statx(dirFd, "", AT_EMPTY_PATH, STATX_INO | STATX_MTIME | STATX_CTIME, &st) != 0) return nullptr;
  const dev_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
  const int64_t changed = std::max(Nanoseconds(st.stx_mtime), Nanoseconds(st.stx_ctime));
  CachedListing last;
  if (const auto cached = listings_.find(hostDir); cached != listings_.end()) {
    const CachedListing& c = cached->second;
    const bool same = c.device == device && c.inode == st.stx_ino;
    if (same && c.changedNs == changed) return &c;
    if (same) last = c;
  }
  if (listings_.size() >= kMaxCachedListings) listings_.clear();
  auto listing = ReadListing(dirFd, hostDir, last.listing.get());
  auto stored = std::make_shared<std::vector<StoredAttributes>>(listing->names.size());
  if (last.listing) {
    for (size_t i = 0; i < listing->names.size(); ++i) {
      const auto before = last.listing->byDosName.find(listing->names[i].dosName);
      if (before != last.listing->byDosName.end()) (*stored)[i] = (*last.stored)[before->second];
    }
  }
  CachedListing& entry = listings_[hostDir];
  entry = CachedListing{device, st.stx_ino, changed, std::move(listing), std::move(stored)};
  return &entry;
}

Result<std::shared_ptr<SearchDirectory>, DosError> HostTree::OpenSearchDirectory(
    const std::vector<std::string>& dosDir) {
  auto hostDir = DirectoryPath(dosDir);
  if (!hostDir) return Fail(hostDir.Error());
  auto dir = OpenBeneath(*hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return Fail(DosError::kPathNotFound);
  const CachedListing* cached = ListCached(*hostDir, dir->Get());
  if (cached == nullptr) return Fail(DosError::kPathNotFound);
  auto directory = std::make_shared<SearchDirectory>();
  directory->tree = this;
  directory->treeChanges = changes_;
  directory->hostDir = *hostDir;
  directory->fd = std::move(*dir);
  directory->listing = cached->listing;
  directory->stored = cached->stored;
  return directory;
}

Result<HostEntry, DosError> HostTree::StatEntry(SearchDirectory& directory, std::optional<size_t> index) {
  const std::string name = index ? directory.listing->names[*index].hostName : std::string();
  struct statx st {};
  constexpr unsigned kWanted =
      STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_SIZE | STATX_MTIME | STATX_CTIME;
  const int flags = AT_SYMLINK_NOFOLLOW | (index ? 0 : AT_EMPTY_PATH);
  const int64_t readAtNs = NowNs();
  if (::statx(directory.fd.Get(), name.c_str(), flags, kWanted, &st) != 0)
    return Fail(DosError::kFileNotFound);
  // A link goes the way of every path, resolved beneath the root.
  if (S_ISLNK(st.stx_mode)) return Stat(Child(directory.hostDir, name));
  if (!IsVisibleType(st.stx_mode)) return Fail(DosError::kFileNotFound);
  std::optional<uint8_t> stored;
  StoredAttributes* memo =
      index && *index < directory.stored->size() ? &(*directory.stored)[*index] : nullptr;
  const int64_t changed = Nanoseconds(st.stx_ctime);
  if (memo != nullptr && memo->inode == st.stx_ino && memo->changedNs == changed) {
    stored = memo->stored;
  } else {
    stored = ReadStoredAttributes(directory.fd.Get(), name, reach_);
    // A change time as recent as the host's time stamps are coarse could be
    // given again to a later change: such an entry is read every time.
    if (memo != nullptr && changed + kStampGrainNs < readAtNs) {
      *memo = StoredAttributes{st.stx_ino, changed, stored};
    }
  }
  HostEntry entry;
  entry.directory = S_ISDIR(st.stx_mode);
  entry.attributes = AttributesFrom(stored, entry.directory, st.stx_mode);
  entry.sizeBytes = entry.directory ? 0 : st.stx_size;
  entry.modified = st.stx_mtime.tv_sec;
  entry.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  entry.inode = st.stx_ino;
  entry.links = st.stx_nlink;
  return entry;
}

Result<std::string, DosError> HostTree::DirectoryPath(const std::vector<std::string>& dosDir) {
  std::string hostDir;
  for (const std::string& component : dosDir) {
    auto listing = List(hostDir);
    if (!listing) return Fail(listing.Error());
    const HostName* name = (*listing)->Find(component);
    if (name == nullptr || !name->directory) return Fail(DosError::kPathNotFound);
    hostDir = Child(hostDir, name->hostName);
  }
  return hostDir;
}

uint8_t HostTree::AttributesOf(int fd, bool directory, mode_t mode) {
  uint8_t stored = 0;
  const bool present = fd >= 0 && ::fgetxattr(fd, kAttributeXattr, &stored, 1) == 1;
  return AttributesFrom(present ? std::optional(stored) : std::nullopt, directory, mode);
}

Result<HostEntry, DosError> HostTree::Stat(const std::string& hostPath) {
  auto path = OpenBeneath(hostPath, O_PATH);
  struct stat st {};
  if (!path || ::fstat(path->Get(), &st) != 0 || !IsVisibleType(st.st_mode))
    return Fail(DosError::kFileNotFound);
  // Extended attributes need a real descriptor; open the same entry again for
  // reading and make sure it is still the one just checked.
  auto readable = OpenBeneath(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat again {};
  const bool same = readable && ::fstat(readable->Get(), &again) == 0 && again.st_ino == st.st_ino &&
                    again.st_dev == st.st_dev;
  HostEntry entry;
  entry.directory = S_ISDIR(st.st_mode);
  entry.attributes = AttributesOf(same ? readable->Get() : -1, entry.directory, st.st_mode);
  entry.sizeBytes = entry.directory ? 0 : static_cast<uint64_t>(st.st_size);
  entry.modified = st.st_mtim.tv_sec;
  entry.device = st.st_dev;
  entry.inode = st.st_ino;
  entry.links = st.st_nlink;
  return entry;
}

namespace {

std::optional<std::filesystem::path> PathOfFd(int fd) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  if (error) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::vector<std::string>> HostTree::RealComponents(const std::string& hostPath) const {
  auto entry = OpenBeneath(hostPath, O_PATH);
  if (!entry) return std::nullopt;
  const auto root = PathOfFd(root_.Get());
  const auto real = PathOfFd(entry->Get());
  if (!root || !real) return std::nullopt;
  const std::filesystem::path relative = real->lexically_relative(*root);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::vector<std::string> components;
  for (const auto& part : relative) {
    if (part != ".") components.push_back(part.string());
  }
  return components;
}

Result<UniqueFd, int> HostTree::OpenPath(const std::string& hostPath, int flags) {
  if ((flags & O_TRUNC) == 0) return OpenBeneath(hostPath, flags | O_NONBLOCK | O_NOCTTY);
  // Emptied after the open, so that the clusters it held are known.
  auto fd = OpenBeneath(hostPath, (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY);
  if (!fd) return fd;
  struct stat st {};
  if (::fstat(fd->Get(), &st) != 0) return Fail(errno);
  if (S_ISREG(st.st_mode) && !Truncate(fd->Get(), 0)) return Fail(errno);
  return fd;
}

Result<UniqueFd, int> HostTree::CreateFile(const std::string& hostDir, const std::string& name) {
  auto dir = OpenBeneath(hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return Fail(dir.Error());
  const bool holds = CountHolds();
  const int fd = ::openat(dir->Get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(errno);
  Forget(hostDir);
  if (holds) Adjust(EntryDelta(hostDir, 1));
  return UniqueFd(fd);
}

int HostTree::MakeDirectory(const std::string& hostDir, const std::string& name) {
  auto dir = OpenBeneath(hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return dir.Error();
  const bool holds = CountHolds();
  if (::mkdirat(dir->Get(), name.c_str(), 0777) != 0) return errno;
  Forget(hostDir);
  if (holds) {
    // What other hands put into the new directory must be seen too.
    auto made = OpenBeneath(Child(hostDir, name), O_PATH | O_DIRECTORY);
    const auto entry = made && Watch(made->Get()) ? EntryDelta(hostDir, 1) : std::nullopt;
    Adjust(entry ? std::optional(*entry + EmptyDirectoryClusters()) : std::nullopt);
  }
  return 0;
}

int HostTree::RemoveDirectory(const std::string& hostDir, const std::string& name) {
  auto dir = OpenBeneath(hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return dir.Error();
  const bool holds = CountHolds();
  // Only an empty directory goes, so it held its own clusters alone.
  if (::unlinkat(dir->Get(), name.c_str(), AT_REMOVEDIR) != 0) return errno;
  Forget(hostDir);
  Forget(Child(hostDir, name));
  if (holds) {
    const auto entry = EntryDelta(hostDir, -1);
    Adjust(entry ? std::optional(*entry - EmptyDirectoryClusters()) : std::nullopt);
  }
  return 0;
}

int HostTree::RemoveFile(const std::string& hostDir, const std::string& name) {
  auto dir = OpenBeneath(hostDir, O_PATH | O_DIRECTORY);
  if (!dir) return dir.Error();
  const bool holds = CountHolds();
  struct stat st {};
  const bool known = ::fstatat(dir->Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (::unlinkat(dir->Get(), name.c_str(), 0) != 0) return errno;
  Forget(hostDir);
  if (holds && known && !S_ISREG(st.st_mode)) {
    Adjust(0);  // a link or a special file took nothing
  } else if (holds && known) {
    const auto entry = EntryDelta(hostDir, -1);
    Adjust(entry ? std::optional(*entry - FileClusters(static_cast<uint64_t>(st.st_size))) : std::nullopt);
  } else if (holds) {
    Adjust(std::nullopt);
  }
  return 0;
}

int HostTree::Rename(const std::string& fromDir, const std::string& fromName, const std::string& toDir,
                     const std::string& toName) {
  auto from = OpenBeneath(fromDir, O_PATH | O_DIRECTORY);
  auto to = OpenBeneath(toDir, O_PATH | O_DIRECTORY);
  if (!from) return from.Error();
  if (!to) return to.Error();
  const bool holds = CountHolds();
  if (::renameat2(from->Get(), fromName.c_str(), to->Get(), toName.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL) return errno;
    // A file system without the no-replace flag: look first, then rename.
    struct stat st {};
    if (::fstatat(to->Get(), toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (::renameat(from->Get(), fromName.c_str(), to->Get(), toName.c_str()) != 0) return errno;
  }
  // A file's new name changes its two directories only; the cached listings
  // beneath a renamed directory (or a link to one) are keyed by their old paths.
  struct statx renamed {};
  if (::statx(to->Get(), toName.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &renamed) == 0 &&
      S_ISREG(renamed.stx_mode)) {
    Forget(fromDir);
    Forget(toDir);
  } else {
    listings_.clear();
    ++changes_;
  }
  if (holds) Adjust(MoveDelta(*from, fromDir, *to, toDir, toName));
  return 0;
}

int HostTree::SetAttributes(const std::string& hostPath, uint8_t attributes) {
  auto fd = OpenBeneath(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd) return fd.Error();
  const uint8_t stored = attributes & kChangeable;
  if (::fsetxattr(fd->Get(), kAttributeXattr, &stored, 1, 0) == 0) return 0;
  if (errno != ENOTSUP && errno != EPERM) return errno;
  struct stat st {};
  if (::fstat(fd->Get(), &st) != 0) return errno;
  const mode_t mode = (attributes & kReadOnly) != 0 ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
  return ::fchmod(fd->Get(), mode & 07777) == 0 ? 0 : errno;
}

int HostTree::SetModified(const std::string& hostPath, std::time_t modified) {
  auto fd = OpenBeneath(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd) return fd.Error();
  const timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  return ::futimens(fd->Get(), times) == 0 ? 0 : errno;
}

void HostTree::MarkArchived(int fd) {
  uint8_t stored = 0;
  if (::fgetxattr(fd, kAttributeXattr, &stored, 1) != 1 || (stored & kArchive) != 0) return;
  stored |= kArchive;
  ::fsetxattr(fd, kAttributeXattr, &stored, 1, 0);
}

std::optional<std::string> HostTree::Label() {
  auto fd = OpenBeneath("", O_RDONLY | O_DIRECTORY);
  if (!fd) return std::nullopt;
  char buffer[kLabelChars] = {};
  const ssize_t got = ::fgetxattr(fd->Get(), kLabelXattr, buffer, sizeof buffer);
  if (got < 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(got));
}

bool HostTree::SetLabel(const std::string& label) {
  auto fd = OpenBeneath("", O_RDONLY | O_DIRECTORY);
  return fd && ::fsetxattr(fd->Get(), kLabelXattr, label.data(), label.size(), 0) == 0;
}

namespace {

// Empties the directory open as dirFd, depth first; never follows a link.
int RemoveContents(int dirFd) {
  const int readFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = readFd >= 0 ? ::fdopendir(readFd) : nullptr;
  if (dir == nullptr) {
    if (readFd >= 0) ::close(readFd);
    return errno;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  int failure = 0;
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const UniqueFd inner(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!inner.Valid()) {
        failure = failure != 0 ? failure : errno;
        continue;
      }
      if (const int inside = RemoveContents(inner.Get()); inside != 0)
        failure = failure != 0 ? failure : inside;
    }
    if (::unlinkat(dirFd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
      failure = failure != 0 ? failure : errno;
  }
  return failure;
}

}  // namespace

int HostTree::EmptyRoot() {
  listings_.clear();
  used_.reset();
  return RemoveContents(root_.Get());
}

}  // namespace txpc::machine
