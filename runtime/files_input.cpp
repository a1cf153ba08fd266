// INPUT #, LINE INPUT # and EOF on files opened for input.
#include "runtime/dos_calls.h"
#include "runtime/files.h"
#include "runtime/runtime_error.h"
#include "runtime/text.h"

namespace txpc::runtime {
namespace {

constexpr size_t kReadAheadBytes = 4096;
constexpr uint8_t kCtrlZ = 0x1A;  // ends a text file where it stands
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;

bool IsLineEnd(uint8_t ch) { return ch == kCr || ch == kLf; }

[[noreturn]] void InputPastEnd() { throw RuntimeError(ErrorNumber::kInputPastEndOfFile); }

// An item or line grows a character at a time; one longer than a string can
// be ends the read at once, before the rest of it is read.
void Append(std::string& text, uint8_t ch) {
  if (text.size() == Files::kMaxLineChars) throw RuntimeError(ErrorNumber::kOutOfStringSpace);
  text += static_cast<char>(ch);
}

}  // namespace

std::optional<uint8_t> Files::PeekByte(OpenFile& file) {
  if (file.readAt == file.readAhead.size()) {
    if (file.endSeen) return std::nullopt;
    file.readAhead.resize(kReadAheadBytes);
    file.readAhead.resize(dos_.Read(file.handle, file.readAhead));
    file.readAt = 0;
    if (file.readAhead.empty()) {
      file.endSeen = true;
      return std::nullopt;
    }
  }
  const uint8_t ch = file.readAhead[file.readAt];
  if (ch == kCtrlZ) return std::nullopt;
  return ch;
}

void Files::SkipByte(OpenFile& file) {
  if (PeekByte(file)) ++file.readAt;
}

// A line ends at CR, at CR LF or at a lone LF.
void Files::SkipLineEnd(OpenFile& file) {
  const auto ch = PeekByte(file);
  if (!ch || !IsLineEnd(*ch)) return;
  SkipByte(file);
  if (*ch == kCr && PeekByte(file) == kLf) SkipByte(file);
}

// What follows a quoted item up to the comma or line end is dropped, the
// delimiter with it.
void Files::SkipToDelimiter(OpenFile& file) {
  size_t skipped = 0;
  for (auto ch = PeekByte(file); ch; ch = PeekByte(file)) {
    if (++skipped > kMaxLineChars) throw RuntimeError(ErrorNumber::kOutOfStringSpace);
    if (*ch == ',') {
      SkipByte(file);
      return;
    }
    if (IsLineEnd(*ch)) {
      SkipLineEnd(file);
      return;
    }
    SkipByte(file);
  }
}

// Blanks before or after an item, no more of them than a line can hold.
void Files::SkipBlanks(OpenFile& file) {
  for (size_t skipped = 0; PeekByte(file) == ' ' || PeekByte(file) == '\t'; ++skipped) {
    if (skipped == kMaxLineChars) throw RuntimeError(ErrorNumber::kOutOfStringSpace);
    SkipByte(file);
  }
}

bool Files::Eof(int number) {
  OpenFile& file = Opened(number, {FileMode::kInput, FileMode::kRandom, FileMode::kBinary});
  if (file.mode != FileMode::kInput) return file.pastEnd;
  return !PeekByte(file).has_value();
}

std::string Files::InputText(int number) {
  OpenFile& file = Opened(number, {FileMode::kInput});
  SkipBlanks(file);
  auto ch = PeekByte(file);
  if (!ch) InputPastEnd();
  std::string item;
  if (*ch == '"') {
    SkipByte(file);
    for (ch = PeekByte(file); ch && *ch != '"'; ch = PeekByte(file)) {
      Append(item, *ch);
      SkipByte(file);
    }
    SkipByte(file);
    SkipToDelimiter(file);
    return item;
  }
  for (; ch && *ch != ',' && !IsLineEnd(*ch); ch = PeekByte(file)) {
    Append(item, *ch);
    SkipByte(file);
  }
  if (ch == ',') {
    SkipByte(file);
  } else {
    SkipLineEnd(file);
  }
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
  return item;
}

double Files::InputNumber(int number) {
  OpenFile& file = Opened(number, {FileMode::kInput});
  auto ch = PeekByte(file);
  while (ch && (*ch == ' ' || *ch == '\t' || IsLineEnd(*ch))) {
    SkipByte(file);
    ch = PeekByte(file);
  }
  if (!ch) InputPastEnd();
  std::string item;
  for (; ch && *ch != ' ' && *ch != '\t' && *ch != ',' && !IsLineEnd(*ch); ch = PeekByte(file)) {
    Append(item, *ch);
    SkipByte(file);
  }
  // Blanks after the number belong to it; then its comma or line end.
  SkipBlanks(file);
  if (PeekByte(file) == ',') {
    SkipByte(file);
  } else {
    SkipLineEnd(file);
  }
  return Val(item);
}

std::string Files::LineInput(int number) {
  OpenFile& file = Opened(number, {FileMode::kInput});
  auto ch = PeekByte(file);
  if (!ch) InputPastEnd();
  std::string line;
  for (; ch && *ch != kCr; ch = PeekByte(file)) {
    Append(line, *ch);
    SkipByte(file);
  }
  if (ch == kCr) {
    SkipByte(file);
    if (PeekByte(file) == kLf) SkipByte(file);
  }
  return line;
}

}  // namespace txpc::runtime
