#pragma once
// Numbered files: OPEN, CLOSE, FREEFILE, PRINT #, WRITE #, INPUT #, LINE
// INPUT #, EOF, LOF, LOC, SEEK, GET and PUT, all through DOS, with the exact
// text forms the programs' data files rely on. File-system statements (KILL,
// NAME, MKDIR, CHDIR, RMDIR) and the memory-image load and save are here too.

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/address.h"
#include "runtime/text.h"

namespace txpc::runtime {

class DosCalls;

enum class FileMode { kInput, kOutput, kAppend, kRandom, kBinary };

// A WRITE # item: strings go in quotes, numbers without blanks; an integer
// with all its digits.
using FileItem = std::variant<std::string, double, int64_t>;

class Files {
 public:
  static constexpr int kMaxFileNumber = 255;
  static constexpr int kDefaultRecordBytes = 128;
  // The longest string: an INPUT # item or LINE INPUT # line that runs on
  // past it raises Out of string space as soon as it does.
  static constexpr size_t kMaxLineChars = 32767;

  explicit Files(DosCalls& dos);
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // OPEN path FOR mode AS #number [LEN = recordBytes]. Output creates or
  // empties the file; append and random and binary create it when missing.
  // Device names (LPT1, CON) open the device.
  void Open(std::string_view path, FileMode mode, int number, int recordBytes = kDefaultRecordBytes);
  // The lowest file number not in use.
  int FreeFile() const;
  void Close(int number);
  void CloseAll();

  // PRINT #: the text as it is; a number with a blank before it when it is not
  // negative and a blank after it; EndLine writes CR LF.
  void Print(int number, std::string_view text);
  void PrintNumber(int number, double value);
  // An INTEGER or LONG prints all its digits, never the E form of a single.
  template <std::integral T>
  void PrintNumber(int number, T value) {
    PrintDigits(number, Str(static_cast<int64_t>(value)));
  }
  void EndLine(int number);
  void PrintLine(int number, std::string_view text);
  // WRITE #: the items separated by commas, then CR LF.
  void Write(int number, std::initializer_list<FileItem> items);

  // INPUT # into a string: leading blanks skipped; a quoted item runs to its
  // closing quote (commas inside kept), an unquoted one to a comma or the line
  // end, its trailing blanks dropped.
  std::string InputText(int number);
  // INPUT # into a number: blanks and line ends skipped, the item ends at a
  // blank, a comma or the line end.
  double InputNumber(int number);
  // LINE INPUT #: the line without its CR (and the LF after it).
  std::string LineInput(int number);

  bool Eof(int number);
  int64_t Lof(int number);
  int64_t Loc(int number);
  // SEEK(n): the next record (random) or byte (others), counted from 1.
  int64_t Seek(int number);
  void SeekTo(int number, int64_t position);

  // Random files: record (counted from 1; empty: the next one) of the file's
  // record length; past the end it reads as blanks. Binary files: count bytes
  // at a position counted from 1; bytes past the end read as blanks.
  std::string Get(int number, std::optional<int64_t> position = {}, std::optional<size_t> count = {});
  // Random: data of at most the record length, blank-padded to it.
  void Put(int number, std::string_view data, std::optional<int64_t> position = {});

  // KILL: every plain file the pattern matches; none matching is error 53.
  void Kill(std::string_view pattern);
  // NAME from AS to: an existing target is error 58.
  void Name(std::string_view from, std::string_view to);
  void MkDir(std::string_view path);
  void ChDir(std::string_view path);
  void RmDir(std::string_view path);

  // The memory-image file: byte FDh, segment word, offset word, length word,
  // then the data. Load reads at most bufferBytes and at most what the file
  // holds; it returns the bytes loaded.
  uint32_t LoadImage(std::string_view path, machine::FarPtr buffer, uint32_t bufferBytes);
  void SaveImage(std::string_view path, machine::FarPtr from, uint16_t lengthBytes);

 private:
  struct OpenFile {
    uint16_t handle = 0;
    FileMode mode = FileMode::kInput;
    int recordBytes = kDefaultRecordBytes;
    bool device = false;
    std::optional<int> printerPort;  // LPT1 and PRN: 0
    // Input: bytes read ahead of the program and how far it has got in them.
    std::vector<uint8_t> readAhead;
    size_t readAt = 0;
    bool endSeen = false;
    // Random and binary: the byte the next GET or PUT uses, counted from 0,
    // the last record used, and whether the last GET ran past the end.
    int64_t position = 0;
    int64_t lastRecord = 0;
    bool pastEnd = false;
  };

  OpenFile& Opened(int number, std::initializer_list<FileMode> modes);
  void PrintDigits(int number, const std::string& digits);
  void WriteText(OpenFile& file, std::string_view text);
  [[noreturn]] void RaiseShortWrite(const OpenFile& file);
  std::optional<uint8_t> PeekByte(OpenFile& file);
  void SkipByte(OpenFile& file);
  void SkipToDelimiter(OpenFile& file);
  void SkipBlanks(OpenFile& file);
  void SkipLineEnd(OpenFile& file);
  int64_t FilePosition(OpenFile& file);

  DosCalls& dos_;
  std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> files_{};
};

}  // namespace txpc::runtime
