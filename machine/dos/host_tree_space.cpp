// A drive tree's space: the host's free and total bytes, and the clusters its
// files and directories take, counted by one walk and then kept by every
// change made through the tree.

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>

#include "machine/dos/host_tree.h"

namespace txpc::machine {
namespace {

constexpr uint64_t kDirectoryEntryBytes = 32;
// What other hands may do that changes the clusters in use: attributes,
// reads and opens do not.
constexpr uint32_t kWatchedEvents = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

uint64_t ClustersFor(uint64_t bytes, uint32_t clusterBytes) {
  return (bytes + clusterBytes - 1) / clusterBytes;
}

// A directory below the root with this many entries besides "." and "..".
uint64_t DirectoryClusters(uint64_t entries, uint32_t clusterBytes) {
  return std::max<uint64_t>(1, ClustersFor((entries + 2) * kDirectoryEntryBytes, clusterBytes));
}

// Files and directories take clusters; symbolic links and the rest take none.
bool Counted(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

bool SameDirectory(int a, int b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

int64_t Difference(uint64_t after, uint64_t before) {
  return static_cast<int64_t>(after) - static_cast<int64_t>(before);
}

// The clusters of the directory open at dirFd and of everything beneath it;
// symbolic links are counted as nothing, as the kernel never follows them out.
// Every directory read is handed to watch first.
uint64_t ClustersBeneath(int dirFd, uint32_t clusterBytes, bool root, const std::function<void(int)>& watch) {
  watch(dirFd);
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return 0;
  }
  uint64_t clusters = 0;
  uint64_t entries = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !Counted(st.st_mode))
      continue;
    if (S_ISREG(st.st_mode)) {
      clusters += ClustersFor(static_cast<uint64_t>(st.st_size), clusterBytes);
    } else {
      const int child =
          ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) clusters += ClustersBeneath(child, clusterBytes, false, watch);
    }
    ++entries;
  }
  ::closedir(dir);
  if (!root) clusters += DirectoryClusters(entries, clusterBytes);
  return clusters;
}

// The entries a directory's clusters hold (besides "." and ".."); nothing
// when it cannot be read.
std::optional<uint64_t> EntriesOf(UniqueFd dirFd) {
  DIR* dir = ::fdopendir(dirFd.Get());
  if (dir == nullptr) return std::nullopt;
  dirFd.Release();
  uint64_t entries = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && Counted(st.st_mode))
      ++entries;
  }
  ::closedir(dir);
  return entries;
}

}  // namespace

std::optional<uint64_t> HostTree::FreeBytes() const {
  struct statvfs st {};
  if (::fstatvfs(root_.Get(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

std::optional<uint64_t> HostTree::TotalBytes() const {
  struct statvfs st {};
  if (::fstatvfs(root_.Get(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
}

bool HostTree::WatchSawChange() {
  if (!watch_.Valid()) return true;
  bool changed = false;
  alignas(inotify_event) char events[4096];
  while (::read(watch_.Get(), events, sizeof events) > 0) changed = true;
  return changed;
}

bool HostTree::Watch(int dirFd) {
  if (!watch_.Valid() || !reach_.procFds) return false;
  const std::string path = "/proc/self/fd/" + std::to_string(dirFd);
  return ::inotify_add_watch(watch_.Get(), path.c_str(), kWatchedEvents) >= 0;
}

uint64_t HostTree::UsedClusters(uint32_t clusterBytes) {
  if (CountHolds() && used_->clusterBytes == clusterBytes) return used_->clusters;
  if (!watch_.Valid()) watch_ = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  (void)WatchSawChange();
  bool watched = true;
  const int dirFd = ::openat(root_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const uint64_t clusters =
      dirFd < 0 ? 0
                : ClustersBeneath(dirFd, clusterBytes, true, [&](int fd) { watched = Watch(fd) && watched; });
  used_.reset();
  // A change during the walk may or may not be in it: the next call walks again.
  if (dirFd >= 0 && watched && !WatchSawChange()) used_ = UsedCount{clusterBytes, clusters};
  return clusters;
}

bool HostTree::CountHolds() {
  if (used_ && !WatchSawChange()) return true;
  used_.reset();
  return false;
}

void HostTree::Adjust(std::optional<int64_t> delta) {
  (void)WatchSawChange();
  if (!used_ || !delta || (*delta < 0 && static_cast<uint64_t>(-*delta) > used_->clusters)) {
    used_.reset();
    return;
  }
  used_->clusters = static_cast<uint64_t>(static_cast<int64_t>(used_->clusters) + *delta);
}

std::optional<int64_t> HostTree::EntryDelta(const std::string& hostDir, int added) const {
  auto dir = OpenBeneath(hostDir, O_RDONLY | O_DIRECTORY);
  if (!dir) return std::nullopt;
  // The root's entries take no clusters of the data area, whatever path reached it.
  if (SameDirectory(dir->Get(), root_.Get())) return 0;
  const auto now = EntriesOf(std::move(*dir));
  if (!now || (added > 0 && *now == 0)) return std::nullopt;
  const uint64_t before = added < 0 ? *now + 1 : *now - 1;
  return Difference(DirectoryClusters(*now, used_->clusterBytes),
                    DirectoryClusters(before, used_->clusterBytes));
}

std::optional<int64_t> HostTree::MoveDelta(const UniqueFd& from, const std::string& fromDir,
                                           const UniqueFd& to, const std::string& toDir,
                                           const std::string& toName) const {
  struct stat st {};
  if (::fstatat(to.Get(), toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (!Counted(st.st_mode) || SameDirectory(from.Get(), to.Get())) return 0;
  const auto out = EntryDelta(fromDir, -1);
  const auto in = EntryDelta(toDir, 1);
  if (!out || !in) return std::nullopt;
  return *out + *in;
}

int64_t HostTree::EmptyDirectoryClusters() const {
  return static_cast<int64_t>(DirectoryClusters(0, used_->clusterBytes));
}

int64_t HostTree::FileClusters(uint64_t sizeBytes) const {
  return static_cast<int64_t>(ClustersFor(sizeBytes, used_->clusterBytes));
}

std::optional<int64_t> HostTree::ResizeDelta(int fd, uint64_t oldSizeBytes) const {
  struct stat st {};
  // A file with another name, or none left, counts other than once in the walk.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return std::nullopt;
  return FileClusters(static_cast<uint64_t>(st.st_size)) - FileClusters(oldSizeBytes);
}

size_t HostTree::WriteAt(int fd, std::span<const uint8_t> bytes, uint64_t position) {
  const bool holds = CountHolds();
  struct stat st {};
  const uint64_t oldSize = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(position + done));
    if (n <= 0) break;  // the host disk is full: a short write
    done += static_cast<size_t>(n);
  }
  if (holds) Adjust(ResizeDelta(fd, oldSize));
  return done;
}

bool HostTree::Truncate(int fd, uint64_t end) {
  const bool holds = CountHolds();
  struct stat st {};
  const uint64_t oldSize = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  const bool done = ::ftruncate(fd, static_cast<off_t>(end)) == 0;
  if (holds) Adjust(done ? ResizeDelta(fd, oldSize) : std::optional<int64_t>(0));
  return done;
}

}  // namespace txpc::machine
