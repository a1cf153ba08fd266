/*
 * Keeps a table from BASIC file numbers to open DOS handles and carries out opening, closing, text
 * output, positioning and record transfer on them. Open fills a slot, Opened checks the number and
 * mode for the statements that follow, and Close empties the slot. Text output funnels through
 * Print into WriteText, where a short write becomes a BASIC error. Sequential input reads ahead,
 * so its logical position lags behind the one DOS holds, while random and binary files carry their
 * own position and seek to it before each transfer.
 */
#include "runtime/files.h"

#include <algorithm>
#include <exception>

#include "machine/dos/dos_path.h"
#include "machine/machine.h"
#include "runtime/dos_calls.h"
#include "runtime/runtime_error.h"
#include "runtime/text.h"

namespace txpc::runtime {

namespace {

[[noreturn]] void Raise(ErrorNumber number) { throw RuntimeError(number); }

// The span points into the text without copying it, so the text must outlive the write.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The parallel port a path names as a device (PRN, LPT1-LPT4), if it does.
std::optional<int> PrinterPortOf(std::string_view path) {
  // Only the last component is looked up, so a drive or directory in front doesn't hide a device
  // name.
  const auto spec = machine::SplitPath(path);
  if (!spec || spec->components.empty()) return std::nullopt;
  const auto name = machine::CanonicalName(spec->components.back());
  const auto device = name ? machine::DeviceNamed(*name) : std::nullopt;
  if (!device || device->kind != machine::DeviceKind::kPrn) return std::nullopt;
  return device->unit;
}

}  // namespace

Files::Files(DosCalls& dos) : dos_(dos) {}

Files::~Files() {
  // A program end closes its handles in DOS; only a runtime that goes away
  // with its program still running closes them here.
  if (std::uncaught_exceptions() > 0) return;
  for (auto& file : files_) {
    if (!file) continue;
    // An exception leaving a destructor would end the program; catching it per file also lets the
    // remaining handles be closed.
    try {
      dos_.Close(file->handle);
    } catch (const RuntimeError&) {
      // Nothing left to report it to.
    }
  }
}

Files::OpenFile& Files::Opened(int number, std::initializer_list<FileMode> modes) {
  // The range test must come before the index, since the table has slots 0 to 255 only. Slot 0 is
  // never filled. The reference returned holds until that number is closed.
  if (number < 1 || number > kMaxFileNumber || !files_[number]) Raise(ErrorNumber::kBadFileNameOrNumber);
  OpenFile& file = *files_[number];
  if (std::find(modes.begin(), modes.end(), file.mode) == modes.end()) Raise(ErrorNumber::kBadFileMode);
  return file;
}

void Files::Open(std::string_view path, FileMode mode, int number, int recordBytes) {
  // All argument checks come before the first DOS call, so a rejected OPEN can't create or empty a
  // file.
  if (number < 1 || number > kMaxFileNumber) Raise(ErrorNumber::kBadFileNameOrNumber);
  if (files_[number]) Raise(ErrorNumber::kFileAlreadyOpen);
  if (recordBytes < 1 || recordBytes > 32767) Raise(ErrorNumber::kIllegalFunctionCall);
  if (machine::HasWildcards(path)) Raise(ErrorNumber::kBadFileName);
  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  file->recordBytes = recordBytes;
  switch (mode) {
    case FileMode::kInput:
      file->handle = dos_.Open(path, DosCalls::Access::kRead);
      break;
    case FileMode::kOutput:
      file->handle = dos_.Create(path);
      break;
    case FileMode::kAppend:
    case FileMode::kRandom:
    case FileMode::kBinary: {
      std::optional<uint16_t> handle;
      try {
        handle = dos_.OpenIfExists(path, DosCalls::Access::kReadWrite);
      } catch (const RuntimeError& error) {
        // A read-only file still opens for reading as a random or binary file.
        if (mode == FileMode::kAppend ||
            error.Number() != static_cast<int>(ErrorNumber::kPathFileAccessError)) {
          throw;
        }
        handle = dos_.Open(path, DosCalls::Access::kRead);
      }
      // No handle here means that the file doesn't exist. Create is kept for that case, because on
      // an existing file it would throw the contents away.
      file->handle = handle ? *handle : dos_.Create(path);
      break;
    }
  }
  file->device = dos_.IsDevice(file->handle);
  if (file->device) file->printerPort = PrinterPortOf(path);
  // Appending starts behind the existing data; a device has no end to seek to.
  if (mode == FileMode::kAppend && !file->device) dos_.Seek(file->handle, 0, DosCalls::Whence::kEnd);
  // The slot is filled last, so an error on the way leaves the number free.
  files_[number] = std::move(file);
}

int Files::FreeFile() const {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (!files_[number]) return number;
  }
  Raise(ErrorNumber::kTooManyFiles);
}

void Files::Close(int number) {
  if (number < 1 || number > kMaxFileNumber || !files_[number])
    return;  // closing a closed number is no error
  // The slot is emptied before DOS is called, so a failing close still frees the number and
  // neither CloseAll nor the destructor tries the handle again.
  const uint16_t handle = files_[number]->handle;
  files_[number].reset();
  dos_.Close(handle);
}

void Files::CloseAll() {
  std::optional<RuntimeError> first;
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    try {
      Close(number);
    } catch (const RuntimeError& error) {
      // An error doesn't stop the loop: the other files still get closed, and the first error is
      // raised at the end.
      if (!first) first = error;
    }
  }
  if (first) throw *first;
}

void Files::WriteText(OpenFile& file, std::string_view text) {
  // In DOS a write of zero bytes sets the file's length to the current position, so empty text
  // must not get that far.
  if (text.empty()) return;
  if (dos_.Write(file.handle, Bytes(text)) < text.size()) RaiseShortWrite(file);
}

// A disk that takes fewer bytes is full; a printer that does is out of paper
// or failing, as its status tells.
void Files::RaiseShortWrite(const OpenFile& file) {
  if (!file.device) Raise(ErrorNumber::kDiskFull);
  if (!file.printerPort) Raise(ErrorNumber::kDeviceIoError);
  // Only a printer with a known port gets here, so the port number can be dereferenced.
  machine::Regs regs;
  regs.ax = 0x0200;  // INT 17h AH=02h: printer status in AH, bit 5 out of paper
  regs.dx = static_cast<uint16_t>(*file.printerPort);
  dos_.Host().Int(0x17, regs);
  Raise((regs.Ah() & 0x20) != 0 ? ErrorNumber::kOutOfPaper : ErrorNumber::kDeviceFault);
}

void Files::Print(int number, std::string_view text) {
  WriteText(Opened(number, {FileMode::kOutput, FileMode::kAppend}), text);
}

void Files::PrintNumber(int number, double value) { PrintDigits(number, Str(value)); }

// Str brings the leading blank or minus sign and this adds the trailing blank: 5 becomes " 5 " and
// -5 becomes "-5 ".
void Files::PrintDigits(int number, const std::string& digits) { Print(number, digits + " "); }

void Files::EndLine(int number) { Print(number, "\r\n"); }

void Files::PrintLine(int number, std::string_view text) { Print(number, std::string(text) + "\r\n"); }

void Files::Write(int number, std::initializer_list<FileItem> items) {
  std::string line;
  for (const FileItem& item : items) {
    // An empty line marks the first item. This works because even an empty string adds its two
    // quotes, so the line is never empty after an item.
    if (!line.empty()) line += ',';
    if (const auto* text = std::get_if<std::string>(&item)) {
      line += '"' + *text + '"';
    } else {
      const auto* real = std::get_if<double>(&item);
      const std::string digits = real ? Str(*real) : Str(std::get<int64_t>(item));
      // Drops the blank that stands in for a plus sign: the items "A", 5 and -2 give "A",5,-2.
      line += digits[0] == ' ' ? digits.substr(1) : digits;
    }
  }
  PrintLine(number, line);
}

int64_t Files::Lof(int number) {
  OpenFile& file = Opened(
      number, {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kRandom, FileMode::kBinary});
  if (file.device) return 0;
  // The size is found by seeking to the end. The old DOS position must be put back, or the next
  // sequential read or write would happen at the end.
  const uint32_t here = dos_.Seek(file.handle, 0, DosCalls::Whence::kCurrent);
  const uint32_t size = dos_.Seek(file.handle, 0, DosCalls::Whence::kEnd);
  dos_.Seek(file.handle, here, DosCalls::Whence::kStart);
  return size;
}

int64_t Files::FilePosition(OpenFile& file) {
  if (file.mode == FileMode::kRandom || file.mode == FileMode::kBinary) return file.position;
  if (file.device) return 0;
  const uint32_t dosPosition = dos_.Seek(file.handle, 0, DosCalls::Whence::kCurrent);
  // Bytes fetched but not yet consumed are taken off: with 4096 read and 100 used, 4096 - (4096 -
  // 100) = 100. For output and append the buffer is empty and nothing is taken off.
  return dosPosition - static_cast<int64_t>(file.readAhead.size() - file.readAt);
}

int64_t Files::Loc(int number) {
  OpenFile& file = Opened(
      number, {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kRandom, FileMode::kBinary});
  if (file.mode == FileMode::kRandom) return file.lastRecord;
  if (file.mode == FileMode::kBinary) return file.position;
  // Sequential files count in whole 128-byte blocks whatever their record length: byte 300 gives
  // 2.
  return FilePosition(file) / kDefaultRecordBytes;
}

int64_t Files::Seek(int number) {
  OpenFile& file = Opened(
      number, {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kRandom, FileMode::kBinary});
  if (file.mode == FileMode::kRandom) return file.lastRecord + 1;
  return FilePosition(file) + 1;
}

void Files::SeekTo(int number, int64_t position) {
  OpenFile& file = Opened(
      number, {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kRandom, FileMode::kBinary});
  if (position < 1) Raise(ErrorNumber::kBadRecordNumber);
  if (file.mode == FileMode::kRandom) {
    // Stores the record before the wanted one, since GET and PUT without a position use lastRecord
    // + 1. SEEK to 5 with 100-byte records gives lastRecord 4 and position 400. DOS isn't called;
    // the next transfer seeks.
    file.lastRecord = position - 1;
    file.position = (position - 1) * file.recordBytes;
    return;
  }
  if (file.mode == FileMode::kBinary) {
    file.position = position - 1;
    return;
  }
  // The buffered bytes belong to the old place, and a set endSeen would stop any further read
  // after moving back from the end.
  file.readAhead.clear();
  file.readAt = 0;
  file.endSeen = false;
  if (!file.device) dos_.Seek(file.handle, position - 1, DosCalls::Whence::kStart);
}

std::string Files::Get(int number, std::optional<int64_t> position, std::optional<size_t> count) {
  OpenFile& file = Opened(number, {FileMode::kRandom, FileMode::kBinary});
  if (position && *position < 1) Raise(ErrorNumber::kBadRecordNumber);
  size_t size = count.value_or(1);
  if (file.mode == FileMode::kRandom) {
    const int64_t record = position.value_or(file.lastRecord + 1);
    size = static_cast<size_t>(file.recordBytes);
    // A count may ask for less than a record but not for more.
    if (count && *count > size) Raise(ErrorNumber::kBadRecordLength);
    file.position = (record - 1) * file.recordBytes;
    file.lastRecord = record;
  } else if (position) {
    file.position = *position - 1;
  }
  // Filled with blanks beforehand, so whatever a short read doesn't reach stays blank.
  std::string data(size, ' ');
  if (!file.device) dos_.Seek(file.handle, file.position, DosCalls::Whence::kStart);
  const size_t read = dos_.Read(file.handle, {reinterpret_cast<uint8_t*>(data.data()), size});
  // Eof returns this flag for random and binary files, so it turns true only after a GET has come
  // up short.
  file.pastEnd = read < size;
  // Moves on by the full size even after a short read. Record 3 of 128 bytes starts at 256 and
  // leaves 384.
  file.position += static_cast<int64_t>(size);
  // The whole record was read, so cutting the result here keeps the position on a record boundary.
  if (count && file.mode == FileMode::kRandom) data.resize(*count);
  return data;
}

void Files::Put(int number, std::string_view data, std::optional<int64_t> position) {
  OpenFile& file = Opened(number, {FileMode::kRandom, FileMode::kBinary});
  if (position && *position < 1) Raise(ErrorNumber::kBadRecordNumber);
  std::string bytes(data);
  if (file.mode == FileMode::kRandom) {
    if (data.size() > static_cast<size_t>(file.recordBytes)) Raise(ErrorNumber::kBadRecordLength);
    const int64_t record = position.value_or(file.lastRecord + 1);
    // Padding to the full record overwrites what an earlier, longer record left behind.
    bytes.resize(static_cast<size_t>(file.recordBytes), ' ');
    file.position = (record - 1) * file.recordBytes;
    file.lastRecord = record;
  } else if (position) {
    file.position = *position - 1;
  }
  if (!file.device) dos_.Seek(file.handle, file.position, DosCalls::Whence::kStart);
  if (dos_.Write(file.handle, Bytes(bytes)) < bytes.size()) RaiseShortWrite(file);
  file.position += static_cast<int64_t>(bytes.size());
}

}  // namespace txpc::runtime
