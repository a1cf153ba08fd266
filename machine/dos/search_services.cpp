// Directory searches by handle-style path (find first, find next), and the
// entry walk the FCB searches share.

#include <algorithm>
#include <string_view>
#include <utility>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

using attribute::kDirectory;
using attribute::kHidden;
using attribute::kSystem;
using attribute::kVolume;

// Larger files are reported with this size, which stays positive when read as a signed 32-bit
// number.
constexpr uint32_t kMaxReportedSize = 0x7FFFFFFF;

// An entry is found only when each of its hidden, system and directory bits is in the mask.
bool PassesMask(uint8_t attributes, uint8_t mask) {
  // Read-only and archive bits never hide an entry. A hidden directory (12h) under mask 10h leaves
  // 02h and is refused.
  return (attributes & (kHidden | kSystem | kDirectory) & ~mask) == 0;
}

FoundEntry EntryOf(const std::string& name, const HostEntry& state) {
  return FoundEntry{name, state.attributes, StampFromHost(state.modified),
                    static_cast<uint32_t>(std::min<uint64_t>(state.sizeBytes, kMaxReportedSize))};
}

}  // namespace

// Where a search resumes: after the last entry it gave in directory order
// (birth time, then name), found by halving the ordered listing.
size_t ResumePosition(const std::vector<HostName>& names, size_t dots, const SearchPlace& from) {
  // Without a birth time the plain position counts: 0 for a new search, 1 after "." and 2 after
  // "..". For real entries an index would skip or repeat names once files are added or deleted
  // between two calls, so the key of the last entry decides, even if that entry is gone.
  if (!from.afterBornNs) return from.next;
  const auto after = std::upper_bound(
      names.begin(), names.end(), std::pair(*from.afterBornNs, std::string_view(from.afterName)),
      [](const std::pair<int64_t, std::string_view>& last, const HostName& name) {
        // The name breaks ties between equal birth times. The listing must be sorted by this same
        // pair, or the halving lands in the wrong place.
        return last.first != name.bornNs ? last.first < name.bornNs : last.second < name.dosName;
      });
  return dots + static_cast<size_t>(after - names.begin());
}

// Walks the directory from the given place to the first entry that fits both pattern and mask, and
// returns it with the place to resume from. An empty optional means the walk reached the end; a
// failure means the directory could not be opened. The drive must have a host tree.
Result<std::optional<EntryCursor>, DosError> NextMatch(Drive& drive, const std::vector<std::string>& dir,
                                                       const FcbName& pattern, uint8_t mask,
                                                       const SearchPlace& from) {
  HostTree& tree = *drive.Tree();
  std::shared_ptr<SearchDirectory> directory = from.directory;
  // The directory opened by the previous step is reused while the tree still calls it current.
  // Otherwise it is opened again, and the resume key finds its place in the new listing.
  if (!directory || !tree.Current(*directory)) {
    auto opened = tree.OpenSearchDirectory(dir);
    if (!opened) return Fail(opened.Error());
    directory = std::move(*opened);
  }
  const std::vector<HostName>& names = directory->listing->names;
  // Outside the root "." and ".." come first, as in a DOS directory.
  const size_t dots = dir.empty() ? 0 : 2;
  // Positions count the dot entries first: in a subdirectory 0 is ".", 1 is ".." and 2 is
  // names[0], while in the root 0 is already names[0].
  for (size_t position = ResumePosition(names, dots, from); position < dots + names.size(); ++position) {
    const bool dot = position < dots;
    const std::string name = dot ? (position == 0 ? "." : "..") : names[position - dots].dosName;
    // The pattern is tested before the host is asked for the entry's state, so names that do not
    // match cost no stat.
    if (!MatchesPattern(pattern, ToFcbName(name))) continue;
    auto state = tree.StatEntry(*directory, dot ? std::nullopt : std::optional(position - dots));
    if (!state) continue;  // vanished since the listing was read
    if (!PassesMask(state->attributes, mask)) continue;
    SearchPlace place{position + 1, std::nullopt, std::string(), directory};
    // Dot entries have no key in the listing, so after them the place keeps only its position.
    if (!dot) {
      place.afterBornNs = names[position - dots].bornNs;
      place.afterName = name;
    }
    return std::optional<EntryCursor>(EntryCursor{EntryOf(name, *state), std::move(place)});
  }
  return std::optional<EntryCursor>();
}

SearchServices::SearchServices(DosFileSystem& fs) : fs_(fs) {
  // Both handlers hold this object's address, so it must outlive the kernel's use of them and must
  // not move.
  Dos& dos = fs_.Kernel();
  dos.Register(0x4E, [this](Regs& regs) { FindFirst(regs); });
  dos.Register(0x4F, [this](Regs& regs) { FindNext(regs); });
}

// Starts a search and stores it under the linear address of the current transfer area, so a
// program can run several searches at once by switching areas. The new search replaces an earlier
// one at the same address.
Result<Done, DosError> SearchServices::First(const std::string& spec, uint8_t mask) {
  auto where = fs_.Locate(spec, NameUse::kPattern, false);
  if (!where) return Fail(where.Error());
  const uint32_t dta = fs_.Kernel().CurrentProcess().dta.LinearAddress();
  MakeRoomForSearch(searches_, dta);
  Search search{where->drive->Index(), where->dir, where->pattern, mask, SearchPlace{}, nextSerial_++};
  Machine& machine = fs_.Host();
  machine.Memory().Write8(dta + search_record::kDrive, static_cast<uint8_t>(search.drive + 1));
  for (size_t i = 0; i < search.pattern.size(); ++i) {
    machine.Memory().Write8(dta + search_record::kPattern + static_cast<uint32_t>(i),
                            static_cast<uint8_t>(search.pattern[i]));
  }
  machine.Memory().Write8(dta + search_record::kMask, mask);
  // The serial ties the guest's record to the stored search: Next compares the two to notice that
  // the area has been overwritten or holds another search.
  machine.Memory().Write32(dta + search_record::kKey, search.serial);
  auto found = Continue(search, dta);
  if (!found) {
    // An earlier search at this address must go too, as its record has just been overwritten.
    searches_.erase(dta);
    // Finding nothing at all is "file not found" for 4Eh; "no more files" is left to 4Fh.
    return Fail(found.Error() == DosError::kNoMoreFiles ? DosError::kFileNotFound : found.Error());
  }
  // Stored only now, when Continue has moved its place past the first entry.
  searches_[dta] = std::move(search);
  return Done{};
}

Result<Done, DosError> SearchServices::Next() {
  const uint32_t dta = fs_.Kernel().CurrentProcess().dta.LinearAddress();
  const auto search = searches_.find(dta);
  // The transfer area must still hold the search that was started there.
  if (search == searches_.end() ||
      fs_.Host().Memory().Read32(dta + search_record::kKey) != search->second.serial) {
    return Fail(DosError::kNoMoreFiles);
  }
  auto found = Continue(search->second, dta);
  // A failure of any kind ends the search, so a further 4Fh on this area gets "no more files".
  if (!found) searches_.erase(search);
  return found;
}

// Does one step for both First and Next: finds the next entry, moves the search's place past it
// and fills in the found part of the record. On failure neither the place nor that part of the
// record changes.
Result<Done, DosError> SearchServices::Continue(Search& search, uint32_t dta) {
  Drive* drive = fs_.Drives().Find(search.drive);
  if (drive == nullptr) return Fail(DosError::kNoMoreFiles);
  // The medium is checked on each step, since the drive may have changed between two calls.
  if (auto medium = fs_.UseMedium(*drive, false, DiskArea::kDirectory); !medium) return Fail(medium.Error());
  // A volume-label search is answered only through the extended FCB.
  if (search.mask == kVolume) return Fail(DosError::kNoMoreFiles);
  auto match = NextMatch(*drive, search.dir, search.pattern, search.mask, search.place);
  // A directory that no longer exists simply ends the search; First then turns this into "file not
  // found".
  if (!match) return Fail(match.Error() == DosError::kPathNotFound ? DosError::kNoMoreFiles : match.Error());
  if (!*match) return Fail(DosError::kNoMoreFiles);
  search.place = (*match)->place;
  const FoundEntry& entry = (*match)->entry;
  Memory& mem = fs_.Host().Memory();
  mem.Write8(dta + search_record::kAttribute, entry.attributes);
  mem.Write16(dta + search_record::kTime, entry.stamp.time);
  mem.Write16(dta + search_record::kDate, entry.stamp.date);
  mem.Write32(dta + search_record::kSize, entry.sizeBytes);
  // All 13 bytes are written, so nothing of a longer earlier name remains: "A.TXT" is followed by
  // 8 NULs.
  for (uint32_t i = 0; i < search_record::kNameBytes; ++i) {
    mem.Write8(dta + search_record::kName + i,
               i < entry.name.size() ? static_cast<uint8_t>(entry.name[i]) : 0);
  }
  return Done{};
}

// INT 21h AH=4Eh: find first matching file
void SearchServices::FindFirst(Regs& regs) {
  auto spec = fs_.ReadPath(regs.ds, regs.dx);
  // Only CL serves as the attribute mask; CH is dropped. A path that cannot be read fails before
  // any search is touched.
  auto done = spec ? First(*spec, static_cast<uint8_t>(regs.cx)) : Result<Done, DosError>(Fail(spec.Error()));
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

// INT 21h AH=4Fh: find next matching file
void SearchServices::FindNext(Regs& regs) {
  auto done = Next();
  done ? Dos::Succeed(regs) : fs_.Kernel().FailWith(regs, done.Error());
}

}  // namespace txpc::machine
