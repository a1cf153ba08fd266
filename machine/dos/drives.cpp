/*
 * Checks the drive configuration, builds the table of drives and answers for their capacity,
 * faults and labels. DriveTable::Create runs ValidateDrives, opens the host directories and stores
 * each drive under its letter's index, A being 0. A Drive reaches its directory through
 * HostTreeNow, which can create it on first use, so even a const query may touch the host.
 * Geometry and GrowthAllowed share CountedClusters when a quota or cluster count is set, so
 * reported free space and permitted growth agree.
 */
#include "machine/dos/drives.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace txpc::machine {
namespace {

constexpr uint32_t kMaxClusterBytes = 32768;
constexpr uint64_t kMaxClusters = 65535;
constexpr size_t kLabelChars = 11;

std::string Name(const DriveConfig& drive) { return std::string(1, drive.letter) + ":"; }

// Compares whole path components, so "/srv/ab" is not inside "/srv/a". Equal paths count as
// inside.
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the trailing "" of a path ending in "/"
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

Result<Done, std::string> ValidateOne(const DriveConfig& drive) {
  if (drive.letter < 'A' || drive.letter > 'Z') return Fail("drive letter must be A to Z: " + Name(drive));
  const uint32_t clusterBytes = uint32_t{drive.bytesPerSector} * drive.sectorsPerCluster;
  // Zero is refused because the capacity code divides by the cluster size. 512-byte sectors at 64
  // a cluster give 32768 and just pass.
  if (clusterBytes == 0 || clusterBytes > kMaxClusterBytes) {
    return Fail("drive " + Name(drive) + " bytes a cluster must be 1 to 32768");
  }
  if (drive.totalClusters && *drive.totalClusters == 0)
    return Fail("drive " + Name(drive) + " has no clusters");
  if (drive.label.size() > kLabelChars)
    return Fail("drive " + Name(drive) + " label longer than 11 characters");
  if (drive.diskette && !drive.removable)
    return Fail("drive " + Name(drive) + " must be removable to take diskettes");
  return Done{};
}

struct ClusterCount {
  uint64_t total = 0;
  uint64_t free = 0;
};

// The capacity is the configured size, or the quota in whole clusters; a quota
// below the configured size leaves only that much room for files.
ClusterCount CountedClusters(const DriveConfig& settings, uint32_t clusterBytes, HostTree* tree) {
  const uint64_t quota = settings.quotaBytes ? *settings.quotaBytes / clusterBytes : kMaxClusters;
  const uint64_t total = settings.totalClusters ? *settings.totalClusters : std::min(quota, kMaxClusters);
  const uint64_t room = std::min(total, quota);
  const uint64_t used = tree != nullptr ? tree->UsedClusters(clusterBytes) : 0;
  // Files already on the host may take more than the room; the unsigned difference would then wrap
  // to a huge value.
  uint64_t free = room > used ? room - used : 0;
  if (tree != nullptr) free = std::min(free, tree->FreeBytes().value_or(0) / clusterBytes);
  return ClusterCount{total, free};
}

// A diskette drive reports its size's layout and holds no more than it.
void UseLayout(DriveConfig& settings, DisketteSize size) {
  const DisketteLayout& layout = LayoutOf(size);
  settings.diskette = size;
  settings.bytesPerSector = layout.bytesPerSector;
  settings.sectorsPerCluster = layout.sectorsPerCluster;
  settings.totalClusters = layout.totalClusters;
  settings.quotaBytes = layout.CapacityBytes();
}

DriveConfig WithDisketteLayout(DriveConfig settings) {
  if (settings.diskette) UseLayout(settings, *settings.diskette);
  return settings;
}

}  // namespace

Result<Done, std::string> ValidateDrives(const std::vector<DriveConfig>& drives) {
  std::vector<std::pair<char, std::filesystem::path>> roots;
  for (const DriveConfig& drive : drives) {
    if (auto valid = ValidateOne(drive); !valid) return valid;
    for (const auto& [letter, root] : roots) {
      if (letter == drive.letter) return Fail("drive " + Name(drive) + " is configured twice");
    }
    if (drive.hostRoot.empty()) continue;
    std::error_code error;
    // A directory still to be created cannot be resolved by canonical, which needs an existing
    // path; weakly_canonical resolves the part that exists.
    const bool later = drive.createOnFirstUse && !std::filesystem::exists(drive.hostRoot, error);
    const auto root = later ? std::filesystem::weakly_canonical(drive.hostRoot, error)
                            : std::filesystem::canonical(drive.hostRoot, error);
    if (error || (!later && !std::filesystem::is_directory(root))) {
      return Fail("drive " + Name(drive) + " " + drive.hostRoot.string() + " is not a directory");
    }
    for (const auto& [letter, other] : roots) {
      // Either drive may be the outer one, so containment is tested both ways.
      if (Inside(root, other) || Inside(other, root)) {
        return Fail("drives " + std::string(1, letter) + ": and " + Name(drive) +
                    " overlap: " + other.string() + " and " + root.string());
      }
    }
    roots.emplace_back(drive.letter, root);
  }
  return Done{};
}

Drive::Drive(int index, DriveConfig settings, std::unique_ptr<HostTree> tree)
    : index_(index), settings_(WithDisketteLayout(std::move(settings))), tree_(std::move(tree)) {
  if (!settings_.label.empty()) labelFallback_ = settings_.label;
}

// The order decides which fault is reported: a drive with no medium is not ready whatever else is
// set, and write protection counts only for writes with no other fault.
std::optional<CriticalCode> Drive::Failure(bool writing) const {
  if (!settings_.mediaPresent || HostTreeNow() == nullptr) return CriticalCode::kNotReady;
  if (settings_.generalFailure) return CriticalCode::kGeneralFailure;
  if (settings_.mediaError) return CriticalCode::kUnknownMedia;
  if (writing && settings_.writeProtected) return CriticalCode::kWriteProtected;
  return std::nullopt;
}

// If the directory cannot be created or opened, tree_ stays null and the next call tries again.
// The error of create_directories is not examined because Open decides the outcome.
HostTree* Drive::HostTreeNow() const {
  if (tree_ == nullptr && settings_.createOnFirstUse && !settings_.hostRoot.empty()) {
    std::error_code error;
    std::filesystem::create_directories(settings_.hostRoot, error);
    if (auto opened = HostTree::Open(settings_.hostRoot)) tree_ = std::move(*opened);
  }
  return tree_.get();
}

uint32_t Drive::ClusterBytes() const {
  return uint32_t{settings_.bytesPerSector} * settings_.sectorsPerCluster;
}

bool Drive::CountsClusters() const { return settings_.quotaBytes || settings_.totalClusters; }

DiskGeometry Drive::Geometry() const {
  const uint32_t clusterBytes = ClusterBytes();
  HostTree* tree = HostTreeNow();
  ClusterCount count;
  if (CountsClusters()) {
    count = CountedClusters(settings_, clusterBytes, tree);
  } else {
    const uint64_t hostBytes = tree != nullptr ? tree->TotalBytes().value_or(0) : 0;
    // The geometry holds cluster counts in 16 bits, so a larger host volume is cut: 1 GiB in
    // 4096-byte clusters is 262144 and becomes 65535. The lower bound keeps the total from being
    // 0.
    count.total = std::clamp<uint64_t>(hostBytes / clusterBytes, 1, kMaxClusters);
    const uint64_t hostFree = tree != nullptr ? tree->FreeBytes().value_or(0) : 0;
    count.free = std::min(hostFree / clusterBytes, count.total);
  }
  return DiskGeometry{settings_.bytesPerSector, settings_.sectorsPerCluster,
                      static_cast<uint16_t>(count.total), static_cast<uint16_t>(count.free)};
}

// A file of 5000 bytes in 2048-byte clusters ends 904 bytes into its third cluster, so 1144 bytes
// of slack cost no new cluster; free clusters come on top. The outer modulo turns a full cluster
// of slack into 0 when the size is an exact multiple.
uint64_t Drive::GrowthAllowed(uint64_t sizeBytes) const {
  if (!CountsClusters()) return UINT64_MAX;
  const uint32_t clusterBytes = ClusterBytes();
  const uint64_t slack = (clusterBytes - sizeBytes % clusterBytes) % clusterBytes;
  return slack + CountedClusters(settings_, clusterBytes, HostTreeNow()).free * clusterBytes;
}

std::optional<std::string> Drive::Label() {
  if (HostTree* tree = HostTreeNow(); tree != nullptr) {
    // A stored empty label means no label and is not replaced by the fallback; the fallback
    // answers only when the tree returns nothing or there is no tree.
    if (auto stored = tree->Label()) return stored->empty() ? std::nullopt : stored;
  }
  if (labelFallback_ && labelFallback_->empty()) return std::nullopt;
  return labelFallback_;
}

bool Drive::SetLabel(const std::string& label) {
  // Where the host keeps no extended attributes the label lives as long as the machine.
  HostTree* tree = HostTreeNow();
  if (tree == nullptr || !tree->SetLabel(label)) labelFallback_ = label;
  return true;
}

Result<Done, std::string> Drive::Format(DisketteSize size) {
  // These checks must stay ahead of EmptyRoot, so that a refused format leaves the files alone.
  if (!settings_.removable || !settings_.diskette) return Fail(Name(settings_) + " takes no diskettes");
  if (Tree() == nullptr) return Fail(Name(settings_) + " holds no diskette");
  if (!DriveWrites(*settings_.diskette, size)) return Fail(Name(settings_) + " cannot write that size");
  if (const int error = tree_->EmptyRoot(); error != 0)
    return Fail(Name(settings_) + ": " + std::strerror(error));
  // The drive stays a drive of its own size; the diskette in it now has the new layout.
  const DisketteSize driveSize = *settings_.diskette;
  UseLayout(settings_, size);
  settings_.diskette = driveSize;
  formatSize_.reset();
  labelFallback_.reset();
  tree_->SetLabel("");
  return Done{};
}

Result<std::unique_ptr<DriveTable>, std::string> DriveTable::Create(const std::vector<DriveConfig>& drives) {
  if (auto valid = ValidateDrives(drives); !valid) return Fail(valid.Error());
  std::unique_ptr<DriveTable> table(new DriveTable());
  std::optional<int> first;
  for (const DriveConfig& config : drives) {
    std::unique_ptr<HostTree> tree;
    std::error_code error;
    // A drive still waiting for its directory gets a null tree; HostTreeNow opens it later.
    if (!config.hostRoot.empty() &&
        !(config.createOnFirstUse && !std::filesystem::exists(config.hostRoot, error))) {
      auto opened = HostTree::Open(config.hostRoot);
      if (!opened) return Fail("drive " + Name(config) + ": " + opened.Error());
      tree = std::move(*opened);
    }
    // Validation has limited letters to A to Z, so the index is 0 to 25.
    const int index = config.letter - 'A';
    table->drives_[index] = std::make_unique<Drive>(index, config, std::move(tree));
    if (!first || index < *first) first = index;
  }
  // C: when there is one (the drive the system starts from), else the first.
  table->current_ = table->drives_[2] ? 2 : first.value_or(2);
  return table;
}

Drive* DriveTable::Find(int index) {
  if (index < 0 || index >= kLetters) return nullptr;
  return drives_[index].get();
}

bool DriveTable::Select(int index) {
  if (Find(index) == nullptr) return false;
  current_ = index;
  return true;
}

int DriveTable::LetterCount() const {
  // Index 4 is E, so at least 5 letters are reported; a drive F (index 5) raises that to 6.
  int last = 4;
  for (int i = 0; i < kLetters; ++i) {
    if (drives_[i]) last = std::max(last, i);
  }
  return last + 1;
}

}  // namespace txpc::machine
