#pragma once
// The host directory behind one drive, and the only place that touches it.
// Every host path is relative to the drive's root and opened beneath it
// (openat2 with RESOLVE_BENEATH): symbolic links inside the root work, links
// that lead out of it and absolute host paths are never reached. A directory's
// visible names are cached: host entries that are not valid 8.3 names, that
// collide when upper-cased, or that are neither files nor directories do not
// exist for DOS.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/dos/dos_error.h"
#include "machine/dos/kernel_only.h"
#include "machine/result.h"

namespace txpc::machine {

// An owned host file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// One visible name of a host directory.
struct HostName {
  std::string dosName;   // canonical 8.3, upper case
  std::string hostName;  // as the host spells it
  bool directory = false;
  int64_t bornNs = 0;  // host birth time: directory order
  ino_t inode = 0;     // as the directory lists it
};

struct HostListing {
  std::vector<HostName> names;  // creation order
  std::unordered_map<std::string, size_t> byDosName;

  const HostName* Find(const std::string& dosName) const;
};

// An entry's state, read fresh from the host.
struct HostEntry {
  bool directory = false;
  uint8_t attributes = 0;  // the DOS attribute byte
  uint64_t sizeBytes = 0;
  std::time_t modified = 0;
  dev_t device = 0;  // the host file, whatever name reached it
  ino_t inode = 0;
  nlink_t links = 0;
};

// What a directory's entries store in extended attributes, remembered by
// entry (parallel to the listing's names) while the entry's change time stays:
// setting an attribute changes it.
struct StoredAttributes {
  ino_t inode = 0;
  int64_t changedNs = -1;  // never read: -1
  std::optional<uint8_t> stored;
};

// How extended attributes of an entry are read beside an open directory.
struct XattrReach {
  bool relative = true;  // the kernel reads them relative to the directory's handle
  bool procFds = true;   // /proc/self/fd reaches the tree's handles
};

// A directory opened for a search: resolved from its DOS path once, held
// open beneath the root, its listing and what its entries store.
struct SearchDirectory {
  const void* tree = nullptr;  // the tree that opened it
  uint64_t treeChanges = 0;    // the tree's change count then
  std::string hostDir;
  UniqueFd fd;
  std::shared_ptr<const HostListing> listing;
  std::shared_ptr<std::vector<StoredAttributes>> stored;
};

class HostTree {
 public:
  static constexpr const char* kAttributeXattr = "user.dos.attrib";
  static constexpr const char* kLabelXattr = "user.dos.label";

  static Result<std::unique_ptr<HostTree>, std::string> Open(const std::filesystem::path& root);

  // The host path of a DOS directory (canonical components from the root);
  // "" is the root. A missing component or one that is a file: path not found.
  Result<std::string, DosError> DirectoryPath(const std::vector<std::string>& dosDir);
  Result<std::shared_ptr<const HostListing>, DosError> List(const std::string& hostDir);
  // An entry's attributes, size and time; file not found when it has vanished.
  Result<HostEntry, DosError> Stat(const std::string& hostPath);

  // Searches: the directory resolved and opened once; it serves the search's
  // later steps while Current says no change went through this tree since.
  Result<std::shared_ptr<SearchDirectory>, DosError> OpenSearchDirectory(
      const std::vector<std::string>& dosDir);
  bool Current(const SearchDirectory& directory) const {
    return directory.tree == this && directory.treeChanges == changes_;
  }
  // Entry index of the listing, or the directory itself (nothing): one statx
  // relative to the open directory and, unless remembered, one read of the
  // stored attributes. A symbolic link is followed only beneath the root.
  Result<HostEntry, DosError> StatEntry(SearchDirectory& directory, std::optional<size_t> index);

  // Opens an existing entry beneath the root; the errno on failure. O_TRUNC
  // empties a file as it opens it.
  Result<UniqueFd, int> OpenPath(const std::string& hostPath, int flags);
  // Writes and truncations of a file opened through this tree: the bytes
  // written at position (fewer when the host disk fills), whether it worked.
  size_t WriteAt(int fd, std::span<const uint8_t> bytes, uint64_t position);
  bool Truncate(int fd, uint64_t end);
  // Creates a new file (never an existing one) in a directory.
  Result<UniqueFd, int> CreateFile(const std::string& hostDir, const std::string& name);
  int MakeDirectory(const std::string& hostDir, const std::string& name);
  int RemoveDirectory(const std::string& hostDir, const std::string& name);
  int RemoveFile(const std::string& hostDir, const std::string& name);
  // Never replaces an existing target.
  int Rename(const std::string& fromDir, const std::string& fromName, const std::string& toDir,
             const std::string& toName);

  // Where an entry really is, its links beneath the root followed: host path
  // components from the root; nothing when it cannot be opened.
  std::optional<std::vector<std::string>> RealComponents(const std::string& hostPath) const;

  int SetModified(const std::string& hostPath, std::time_t modified);
  // Sets the archive bit of an open file whose stored attributes lack it.
  static void MarkArchived(int fd);

  // The DOS attribute byte of an open entry.
  static uint8_t AttributesOf(int fd, bool directory, mode_t mode);
  // Stores R, H, S and A; where the host keeps no extended attributes, the
  // read-only bit goes to the owner's write permission instead.
  int SetAttributes(const std::string& hostPath, uint8_t attributes);

  std::optional<std::string> Label();
  bool SetLabel(const std::string& label);

  // Removes every entry inside the root, directories with what they hold;
  // a symbolic link goes as a link, nothing it names is touched. The root
  // itself stays. 0, or the first errno.
  int EmptyRoot();

  std::optional<uint64_t> FreeBytes() const;
  std::optional<uint64_t> TotalBytes() const;
  // The clusters of this size that every file and directory beneath the root
  // takes, as on a FAT disk: a file its size rounded up, a directory its
  // entries (with "." and "..") of 32 bytes rounded up; the root none. One
  // walk counts them and watches every directory it reads (inotify); every
  // change made through the tree keeps the count, and it is walked again for
  // another size or once the watch saw a change of other hands (a program of
  // the host wrote into the drive). Without the watch every call walks.
  uint64_t UsedClusters(uint32_t clusterBytes);

  static std::string Child(const std::string& hostDir, const std::string& name) {
    return hostDir.empty() ? name : hostDir + "/" + name;
  }

 private:
  explicit HostTree(UniqueFd root) : root_(std::move(root)) {}

  struct CachedListing {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t changedNs = 0;
    std::shared_ptr<const HostListing> listing;
    std::shared_ptr<std::vector<StoredAttributes>> stored;
  };
  const CachedListing* ListCached(const std::string& hostDir, int dirFd);

  Result<UniqueFd, int> OpenBeneath(const std::string& hostPath, int flags, mode_t mode = 0) const;
  std::shared_ptr<const HostListing> ReadListing(int dirFd, const std::string& hostDir,
                                                 const HostListing* before) const;
  std::optional<HostName> Visible(int dirFd, const std::string& hostDir, const std::string& name) const;
  // A change made here: the listing is read again at its next use, taking over what still holds.
  void Forget(const std::string& hostDir) {
    if (const auto cached = listings_.find(hostDir); cached != listings_.end()) cached->second.changedNs = -1;
    ++changes_;
  }

  struct UsedCount {
    uint32_t clusterBytes = 0;
    uint64_t clusters = 0;
  };
  // Whether the watched directories saw a change since the last look (their
  // events read and gone); true when nothing watches them.
  bool WatchSawChange();
  // Watches the directory open at dirFd; false when it cannot.
  bool Watch(int dirFd);
  // The count's upkeep around a change: CountHolds before it (false, the
  // count dropped, when other hands changed the tree since), then Adjust by
  // the clusters the change took (negative: freed; nothing: not known, the
  // count is dropped), which also reads the change's own events.
  bool CountHolds();
  void Adjust(std::optional<int64_t> delta);
  // What a change takes, with the count's cluster size: an entry more (+1)
  // or less (-1) in a directory (read after the change), an empty
  // directory, a file's clusters, a file resized from oldSizeBytes.
  std::optional<int64_t> EntryDelta(const std::string& hostDir, int added) const;
  // An entry renamed from one directory into another (open as from and to).
  std::optional<int64_t> MoveDelta(const UniqueFd& from, const std::string& fromDir, const UniqueFd& to,
                                   const std::string& toDir, const std::string& toName) const;
  int64_t EmptyDirectoryClusters() const;
  int64_t FileClusters(uint64_t sizeBytes) const;
  std::optional<int64_t> ResizeDelta(int fd, uint64_t oldSizeBytes) const;

  UniqueFd root_;
  std::unordered_map<std::string, CachedListing> listings_;
  std::optional<UsedCount> used_;
  UniqueFd watch_;        // inotify, made at the first count
  uint64_t changes_ = 0;  // changes of names made through this tree
  XattrReach reach_;
};

}  // namespace txpc::machine
