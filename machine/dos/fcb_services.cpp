// File control blocks: close, search, create and rename, normal and extended
// (FFh, attribute at 6, the normal block from 7). The extended block with the
// volume-label attribute is the only way to the label.

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "machine/dos/dos.h"
#include "machine/dos/file_services.h"
#include "machine/dos/records.h"
#include "machine/machine.h"

namespace txpc::machine {

// The parts of a block the services read.
struct FcbView {
  // Searches are kept under this address, so an extended block is known by its inner normal block,
  // not by where its header starts.
  uint32_t address = 0;  // of the normal block
  bool extended = false;
  // Stays 0 for a normal block, which has no attribute byte: its searches ask for no hidden,
  // system, directory or label entries, and a file it creates gets the archive bit alone.
  uint8_t attributes = 0;
  uint8_t drive = 0;  // 0 = default, 1 = A
  FcbName name{};
};

namespace {

using attribute::kArchive;
using attribute::kDirectory;
using attribute::kHidden;
using attribute::kReadOnly;
using attribute::kSystem;
using attribute::kVolume;

// 10h looks for an entry of any kind but the label.
constexpr uint8_t kAnyEntry = kHidden | kSystem | kDirectory;
constexpr uint16_t kDefaultRecordBytes = 128;

// When the first byte is FFh, the attribute comes from the header and the address moves past it
// before anything else is read. An extended block at 1000h gives address 1007h, so later offsets
// are the same for both forms.
FcbView ReadFcb(Memory& mem, uint32_t at) {
  FcbView fcb;
  if (mem.Read8(at) == fcb_record::kExtendedFlag) {
    fcb.extended = true;
    fcb.attributes = mem.Read8(at + fcb_record::kExtendedAttribute);
    at += fcb_record::kExtendedHeader;
  }
  fcb.address = at;
  fcb.drive = mem.Read8(at);
  // The name is taken as raw bytes, blanks and wildcards included; services that need a valid name
  // or pattern pass it through CheckedFcbName themselves.
  for (uint32_t i = 0; i < fcb.name.size(); ++i)
    fcb.name[i] = static_cast<char>(mem.Read8(at + fcb_record::kName + i));
  return fcb;
}

FcbName ReadName(Memory& mem, uint32_t at) {
  FcbName name{};
  for (uint32_t i = 0; i < name.size(); ++i) name[i] = static_cast<char>(mem.Read8(at + i));
  return name;
}

// Gives a label the blank-padded form that patterns are matched against: "WORK" becomes WORK and
// seven blanks. A label longer than the field is cut.
FcbName LabelField(const std::string& label) {
  FcbName field{};
  field.fill(' ');
  std::copy_n(label.begin(), std::min(label.size(), field.size()), field.begin());
  return field;
}

// A label takes what a directory entry's name may hold, blanks inside and
// code-page letters included, upper-cased as DOS stores every FCB name; the
// characters DOS refuses in a name are refused. A label of blanks is none.
std::optional<std::string> LabelText(const FcbName& field) {
  std::string text(field.begin(), field.end());
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased and the label is empty. Blanks inside a label stay.
  text.erase(text.find_last_not_of(' ') + 1);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Without the unsigned copy, code-page letters from 80h up could compare as negative and be
    // refused as control characters.
    if (byte < 0x20 || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr) return std::nullopt;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// The handlers capture this object's address, so it must stay in place for as long as the dispatch
// table can call them.
FcbServices::FcbServices(DosFileSystem& fs) : fs_(fs) {
  Dos& dos = fs_.Kernel();
  dos.Register(0x10, [this](Regs& regs) { Close(regs); });
  dos.Register(0x11, [this](Regs& regs) { SearchFirst(regs); });
  dos.Register(0x12, [this](Regs& regs) { SearchNext(regs); });
  dos.Register(0x16, [this](Regs& regs) { Create(regs); });
  dos.Register(0x17, [this](Regs& regs) { Rename(regs); });
}

// Callers follow Tree() without a null check, and it is null while no medium is in the drive, so
// each service has to pass here before it touches the directory.
Result<Drive*, DosError> FcbServices::UsableDrive(uint8_t number, bool writing) {
  auto drive = fs_.DriveNumbered(number);
  if (!drive) return Fail(drive.Error());
  if (auto medium = fs_.UseMedium(**drive, writing, DiskArea::kDirectory); !medium)
    return Fail(medium.Error());
  return *drive;
}

// The answer goes to the current process's transfer area as set at this moment, not at the first
// search. Its drive byte counts from 1: drive C, index 2, is written as 3.
void FcbServices::WriteFound(const FcbView& fcb, Drive& drive, const FoundEntry& entry, const FcbName& name) {
  Memory& mem = fs_.Host().Memory();
  uint32_t dta = fs_.Kernel().CurrentProcess().dta.LinearAddress();
  if (fcb.extended) {
    mem.Write8(dta, fcb_record::kExtendedFlag);
    for (uint32_t i = 1; i < fcb_record::kExtendedAttribute; ++i) mem.Write8(dta + i, 0);
    mem.Write8(dta + fcb_record::kExtendedAttribute, entry.attributes);
    dta += fcb_record::kExtendedHeader;
  }
  // The drive byte, then the 32-byte directory entry.
  mem.Write8(dta + fcb_record::kDrive, static_cast<uint8_t>(drive.Index() + 1));
  for (uint32_t i = 0; i < name.size(); ++i)
    mem.Write8(dta + fcb_record::kName + i, static_cast<uint8_t>(name[i]));
  mem.Write8(dta + fcb_record::kFoundAttribute, entry.attributes);
  // Clears the bytes between attribute and time, so that nothing from an earlier answer remains in
  // them.
  for (uint32_t i = fcb_record::kFoundAttribute + 1; i < fcb_record::kFoundTime; ++i) mem.Write8(dta + i, 0);
  mem.Write16(dta + fcb_record::kFoundTime, entry.stamp.time);
  mem.Write16(dta + fcb_record::kFoundDate, entry.stamp.date);
  mem.Write16(dta + fcb_record::kFoundCluster, 0);
  mem.Write32(dta + fcb_record::kFoundSize, entry.sizeBytes);
}

// One step of a search, used for the first entry and for the following ones. Pattern, attributes
// and directory come from the saved search; the block passed in only decides whether the answer is
// written in normal or extended form.
Result<Done, DosError> FcbServices::Continue(Search& search, const FcbView& fcb) {
  Drive* drive = fs_.Drives().Find(search.drive);
  if (drive == nullptr || search.labelDone) return Fail(DosError::kNoMoreFiles);
  // Asked again at each step, because the medium may have been taken out since the last one.
  if (auto medium = fs_.UseMedium(*drive, false, DiskArea::kDirectory); !medium) return Fail(medium.Error());
  if ((search.attributes & kVolume) != 0) {
    // Set before the label is compared: a drive has one label, so the next step ends the search
    // whether or not this one matched.
    search.labelDone = true;
    const auto label = drive->Label();
    if (!label || !MatchesPattern(search.pattern, LabelField(*label))) return Fail(DosError::kNoMoreFiles);
    const HostEntry root = drive->Tree()->Stat("").Ok() ? *drive->Tree()->Stat("") : HostEntry{};
    WriteFound(fcb, *drive, FoundEntry{*label, kVolume, StampFromHost(root.modified), 0}, LabelField(*label));
    return Done{};
  }
  auto match = NextMatch(*drive, search.dir, search.pattern, search.attributes, search.place);
  if (!match) return Fail(match.Error());
  if (!*match) return Fail(DosError::kNoMoreFiles);
  search.place = (*match)->place;
  WriteFound(fcb, *drive, (*match)->entry, ToFcbName((*match)->entry.name));
  return Done{};
}

// Starts a search on a local copy and stores it only once an entry was found. The drive's current
// directory is copied in, so changing directory later does not move a running search.
Result<Done, DosError> FcbServices::First(const FcbView& fcb) {
  auto drive = UsableDrive(fcb.drive, false);
  if (!drive) return Fail(drive.Error());
  const auto pattern = CheckedFcbName(fcb.name, true);
  if (!pattern) return Fail(DosError::kFileNotFound);
  MakeRoomForSearch(searches_, fcb.address);
  Search search{
      (*drive)->Index(), (*drive)->CurrentDirectory(), *pattern, fcb.attributes, SearchPlace{}, false,
      nextSerial_++};
  auto found = Continue(search, fcb);
  if (!found) {
    // A search begun earlier with the same block would otherwise survive here and be continued by
    // the next 12h.
    searches_.erase(fcb.address);
    return found;
  }
  searches_[fcb.address] = std::move(search);
  return Done{};
}

// An existing label is never replaced here: the call is refused, and changing the label is left to
// RenameLabel.
Result<Done, DosError> FcbServices::CreateLabel(Drive& drive, const FcbName& name) {
  const auto label = LabelText(name);
  if (!label || drive.Label()) return Fail(DosError::kAccessDenied);
  if (!label->empty()) drive.SetLabel(*label);
  return Done{};
}

// Creates the file in the drive's current directory, or empties the one already there. A directory
// or a read-only file of that name is refused before anything is truncated.
Result<Done, DosError> FcbServices::CreateFile(Drive& drive, const FcbView& fcb) {
  const auto name = CheckedFcbName(fcb.name, false);
  if (!name) return Fail(DosError::kPathNotFound);
  const std::string dosName = FromFcbName(*name);
  HostTree& tree = *drive.Tree();
  auto hostDir = tree.DirectoryPath(drive.CurrentDirectory());
  if (!hostDir) return Fail(hostDir.Error());
  auto listing = tree.List(*hostDir);
  if (!listing) return Fail(listing.Error());
  std::string hostPath = HostTree::Child(*hostDir, dosName);
  if (const HostName* existing = (*listing)->Find(dosName)) {
    // The host's own spelling may differ from the DOS name, so the path is rebuilt from the
    // listing for the later calls to reach the existing file.
    hostPath = HostTree::Child(*hostDir, existing->hostName);
    auto state = tree.Stat(hostPath);
    if (!state || state->directory || (state->attributes & kReadOnly) != 0)
      return Fail(DosError::kAccessDenied);
    auto fd = tree.OpenPath(hostPath, O_RDWR | O_TRUNC);
    if (!fd) return Fail(DosError::kAccessDenied);
  } else if (!tree.CreateFile(*hostDir, dosName)) {
    return Fail(DosError::kAccessDenied);
  }
  // Directory and volume bits from the block are dropped. Given 13h (directory, hidden,
  // read-only), the file gets 23h: hidden and read-only plus archive.
  const uint8_t given = fcb.attributes & (kReadOnly | kHidden | kSystem);
  tree.SetAttributes(hostPath, static_cast<uint8_t>(given | kArchive));
  tree.SetModified(hostPath, fs_.Now());
  Memory& mem = fs_.Host().Memory();
  mem.Write16(fcb.address + fcb_record::kRecordSize, kDefaultRecordBytes);
  mem.Write32(fcb.address + fcb_record::kFileSize, 0);
  return Done{};
}

Result<Done, DosError> FcbServices::RenameLabel(Drive& drive, const FcbName& oldPattern,
                                                const FcbName& newName) {
  const auto label = drive.Label();
  if (!label || !MatchesPattern(oldPattern, LabelField(*label))) return Fail(DosError::kFileNotFound);
  // The new name is applied as a pattern to the padded old label, and the result is checked as a
  // label, not as a file name, so inner blanks are allowed.
  const auto renamed = LabelText(ApplyRenamePattern(LabelField(*label), newName));
  if (!renamed) return Fail(DosError::kAccessDenied);
  // If the result is all blanks, the text is empty and this removes the label.
  drive.SetLabel(*renamed);
  return Done{};
}

// Collects all matching names first and renames afterwards, so a file under its new name cannot be
// matched a second time. A failure midway stops the loop, and the files renamed before it keep
// their new names.
Result<Done, DosError> FcbServices::RenameEntries(Drive& drive, const FcbView& fcb,
                                                  const FcbName& newPattern) {
  const auto oldPattern = CheckedFcbName(fcb.name, true);
  const auto pattern = CheckedFcbName(newPattern, true);
  if (!oldPattern || !pattern) return Fail(DosError::kAccessDenied);
  const std::vector<std::string>& dir = drive.CurrentDirectory();
  std::vector<std::string> names;
  for (SearchPlace place;;) {
    auto match = NextMatch(drive, dir, *oldPattern, fcb.attributes, place);
    if (!match) return Fail(match.Error());
    if (!*match) break;
    place = (*match)->place;
    // Leaves out "." and "..", which a search with the directory attribute can return outside the
    // root.
    if ((*match)->entry.name.front() != '.') names.push_back((*match)->entry.name);
  }
  if (names.empty()) return Fail(DosError::kFileNotFound);
  HostTree& tree = *drive.Tree();
  auto hostDir = tree.DirectoryPath(dir);
  if (!hostDir) return Fail(hostDir.Error());
  for (const std::string& name : names) {
    const auto target = CheckedFcbName(ApplyRenamePattern(ToFcbName(name), *pattern), false);
    if (!target) return Fail(DosError::kAccessDenied);
    // Listed anew for each name, since the previous rename changed the directory. Renaming A.TXT
    // and B.TXT both to X.TXT succeeds for the first and is refused for the second, whose target
    // now exists.
    auto listing = tree.List(*hostDir);
    if (!listing) return Fail(listing.Error());
    const HostName* source = (*listing)->Find(name);
    const std::string newName = FromFcbName(*target);
    if (source == nullptr || (*listing)->Find(newName) != nullptr) return Fail(DosError::kAccessDenied);
    auto state = tree.Stat(HostTree::Child(*hostDir, source->hostName));
    // Open files are recognised by host file identity, not by name, so one opened under another
    // name of the same file is refused too.
    if (!state || fs_.Files().IsOpen(HostFileId::Of(*state))) return Fail(DosError::kAccessDenied);
    if (tree.Rename(*hostDir, source->hostName, *hostDir, newName) != 0) return Fail(DosError::kAccessDenied);
  }
  return Done{};
}

void FcbServices::Answer(Regs& regs, const Result<Done, DosError>& done) {
  if (!done) return fs_.Kernel().FailFcb(regs, done.Error());
  regs.SetAl(0x00);
}

// INT 21h AH=10h: close file (FCB)
void FcbServices::Close(Regs& regs) {
  // Nothing is written on closing: the call only reports whether the block's name, or the label
  // for a volume block, is still found on the drive.
  const FcbView fcb = ReadFcb(fs_.Host().Memory(), Linear(regs.ds, regs.dx));
  auto drive = UsableDrive(fcb.drive, false);
  if (!drive) return Answer(regs, Fail(drive.Error()));
  bool exists = false;
  if (fcb.extended && (fcb.attributes & kVolume) != 0) {
    exists = (*drive)->Label().has_value();
  } else {
    auto match = NextMatch(**drive, (*drive)->CurrentDirectory(), fcb.name, kAnyEntry, SearchPlace{});
    exists = match && *match;
  }
  Answer(regs, exists ? Result<Done, DosError>(Done{}) : Fail(DosError::kFileNotFound));
}

// INT 21h AH=11h: search for first entry (FCB)
void FcbServices::SearchFirst(Regs& regs) {
  const FcbView fcb = ReadFcb(fs_.Host().Memory(), Linear(regs.ds, regs.dx));
  Answer(regs, First(fcb));
}

// INT 21h AH=12h: search for next entry (FCB)
void FcbServices::SearchNext(Regs& regs) {
  const FcbView fcb = ReadFcb(fs_.Host().Memory(), Linear(regs.ds, regs.dx));
  const auto search = searches_.find(fcb.address);
  if (search == searches_.end()) return Answer(regs, Fail(DosError::kNoMoreFiles));
  auto found = Continue(search->second, fcb);
  // Continue works on the stored search by reference, so the erase must come after it. Any failure
  // ends the search, a medium error included; a further 12h then reports no more files.
  if (!found) searches_.erase(search);
  Answer(regs, found);
}

// INT 21h AH=16h: create file (FCB); with the volume attribute, the label
void FcbServices::Create(Regs& regs) {
  const FcbView fcb = ReadFcb(fs_.Host().Memory(), Linear(regs.ds, regs.dx));
  auto drive = UsableDrive(fcb.drive, true);
  if (!drive) return Answer(regs, Fail(drive.Error()));
  const bool label = fcb.extended && (fcb.attributes & kVolume) != 0;
  Answer(regs, label ? CreateLabel(**drive, fcb.name) : CreateFile(**drive, fcb));
}

// INT 21h AH=17h: rename file (FCB); with the volume attribute, the label
void FcbServices::Rename(Regs& regs) {
  const FcbView fcb = ReadFcb(fs_.Host().Memory(), Linear(regs.ds, regs.dx));
  // The offset counts from the normal block, so it holds for extended blocks as well.
  const FcbName newName = ReadName(fs_.Host().Memory(), fcb.address + fcb_record::kNewName);
  auto drive = UsableDrive(fcb.drive, true);
  if (!drive) return Answer(regs, Fail(drive.Error()));
  const bool label = fcb.extended && (fcb.attributes & kVolume) != 0;
  Answer(regs, label ? RenameLabel(**drive, fcb.name, newName) : RenameEntries(**drive, fcb, newName));
}

}  // namespace txpc::machine
