/*
 * Reads and writes phone records by number in random-access files and looks after the list file
 * that the program has open. The functions taking a file number work on any record file, while
 * ReadListRecord and WriteListRecord move records between the list file and the page slots.
 * OpenDatabase must run before these and before LoadPage, since it sets the file number, the
 * record count and the top record that they use. The name of the last database is kept in a small
 * text file of its own.
 */
#include "phone/record_files.h"

#include <algorithm>
#include <optional>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/data_files.h"
#include "toolkit/files.h"

namespace txpc::phone {
namespace {

// Record numbers are int16_t, and this is the highest one.
constexpr int16_t kMaxRecords = 32767;
// Where the page starts when nothing asks for another record: the last 15
// records in rows 1 to 15 and the bottom-of-file row under them.
constexpr int16_t kEndPageOffset = 14;

struct SampleField {
  Field field;
  std::string_view text;
};
constexpr SampleField kSample[] = {
    {Field::kFirstName, "Robin"},
    {Field::kLastName, "Example"},
    {Field::kAddress1, "12 Harbour Road"},
    {Field::kAddress2, "Flat 3"},
    {Field::kCity, "Springfield"},
    {Field::kState, "Ohio"},
    {Field::kZip, "45501"},
    {Field::kCountry, "USA"},
    {Field::kPhoneHome, "(555) 010-2368"},
    {Field::kPhoneWork, "(555) 010-7741"},
    {Field::kPhoneFax, "(555) 010-7742"},
    {Field::kComment, "A sample entry: change it with C or erase it with E."},
};

int ListFile(const PhoneContext& ctx) {
  // Using the list file outside the span from OpenDatabase to CloseDatabase ends in this error.
  if (!ctx.list.openFile) throw runtime::RuntimeError(runtime::ErrorNumber::kBadFileNameOrNumber);
  return *ctx.list.openFile;
}

}  // namespace

int16_t RecordCount(int64_t lengthBytes) {
  int64_t count = lengthBytes / PhoneRecord::kBytes;
  const int64_t tail = lengthBytes % PhoneRecord::kBytes;
  constexpr int64_t kHalf = PhoneRecord::kBytes / 2;
  // A partial record at the end is rounded to the nearest count, and an exact half to the even
  // one. If records had 100 bytes, 250 bytes would give 2, 251 would give 3 and 350 would give 4.
  if (tail > kHalf || (tail == kHalf && count % 2 == 1)) ++count;
  return static_cast<int16_t>(std::min<int64_t>(count, kMaxRecords));
}

int OpenRecordFile(runtime::Runtime& rt, std::string_view name) {
  runtime::Files& files = rt.Files();
  const int number = files.FreeFile();
  // A file that does not exist is created empty, which callers rely on for a new QUERY.DAT or
  // TMP.TMP.
  files.Open(name, runtime::FileMode::kRandom, number, PhoneRecord::kBytes);
  return number;
}

int16_t RecordsIn(runtime::Runtime& rt, int fileNumber) { return RecordCount(rt.Files().Lof(fileNumber)); }

PhoneRecord ReadRecord(runtime::Runtime& rt, int fileNumber, int16_t recordNumber) {
  return PhoneRecord::FromBytes(rt.Files().Get(fileNumber, recordNumber));
}

void WriteRecord(runtime::Runtime& rt, int fileNumber, int16_t recordNumber, const PhoneRecord& record) {
  rt.Files().Put(fileNumber, record.Bytes(), recordNumber);
}

PhoneRecord SampleRecord() {
  PhoneRecord record;
  for (const SampleField& sample : kSample) record.Set(sample.field, sample.text);
  return record;
}

namespace {

// The first line of TELROS.IFO without its leading blanks; nothing when the
// file cannot be read.
std::optional<std::string> ReadLastDatabaseName(PhoneContext& ctx) {
  std::string line;
  try {
    if (!toolkit::ReadDataFile(ctx, kLastDatabaseFile, [&](runtime::Files& files, int number) {
          // An empty file leaves the line empty. That is a different result from an unreadable
          // file, and LoadLastDatabaseName treats the two differently.
          if (!files.Eof(number)) line = files.LineInput(number);
        })) {
      return std::nullopt;  // a line too long for a string: a bad file
    }
  } catch (const runtime::RuntimeError&) {
    return std::nullopt;
  }
  // For a line of blanks only, the search finds nothing and returns a huge position. The minimum
  // brings it down to the line's length, so the whole line is removed.
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
  return line;
}

}  // namespace

void LoadLastDatabaseName(PhoneContext& ctx, std::string& dbName) {
  std::optional<std::string> stored;
  if (toolkit::FileExists(ctx, kLastDatabaseFile)) {
    stored = ReadLastDatabaseName(ctx);
    // A file that is there but cannot be read is left as it is.
    if (!stored) {
      dbName = kDefaultDatabase;
      return;
    }
  }
  // A stored name is used as it stands. When the file is missing or holds no name, the default is
  // taken and also saved for the next start.
  if (stored && !stored->empty()) {
    dbName = *stored;
    return;
  }
  dbName = kDefaultDatabase;
  SaveLastDatabaseName(ctx, dbName);
}

void SaveLastDatabaseName(PhoneContext& ctx, std::string_view name) {
  toolkit::WriteFileWhole(ctx, kLastDatabaseFile,
                          [&](runtime::Files& files, int number) { files.PrintLine(number, name); });
}

void OpenDatabase(PhoneContext& ctx) {
  ListState& list = ctx.list;
  const int number = OpenRecordFile(ctx.rt, list.listFileName);
  // Set before the sample is written below, because WriteListRecord takes the file number from
  // here.
  list.openFile = number;
  list.totalRecords = RecordsIn(ctx.rt, number);
  // Only the default database gets the sample, and only when it has no records. The count was
  // taken before the write, so it is set to 1 by hand.
  if (list.listFileName == kDefaultDatabase && list.totalRecords == 0) {
    list.Slot(1) = SampleRecord();
    WriteListRecord(ctx, 1, 1);
    list.totalRecords = 1;
  }
  // A record number the list does not hold (a foreign query key) opens at the end.
  if (list.returnRecord < 0 || list.returnRecord > list.totalRecords) list.returnRecord = 0;
  // With 40 records and no return record the page starts at 26, showing 26 to 40 in 15 rows. With
  // 5 records the result is -9, which the next step raises to 1.
  list.topRecord =
      list.returnRecord != 0 ? list.returnRecord : static_cast<int16_t>(list.totalRecords - kEndPageOffset);
  list.topRecord = std::max<int16_t>(list.topRecord, 1);
}

void LoadPage(PhoneContext& ctx) {
  ListState& list = ctx.list;
  int16_t slot = 0;
  // Stops at 16 records or at the end of the list. An empty list gives rowsOnPage 0, so row 1 is
  // then the bottom-of-file row. Slots past rowsOnPage keep what they held before.
  while (slot < kPageSlots && list.topRecord + slot <= list.totalRecords) {
    ++slot;
    ReadListRecord(ctx, static_cast<int16_t>(list.topRecord + slot - 1), slot);
  }
  list.rowsOnPage = slot;
}

void CloseDatabase(PhoneContext& ctx) {
  // Closing a list that is not open does nothing, so callers need not check first.
  if (!ctx.list.openFile) return;
  const int number = *ctx.list.openFile;
  // The number is forgotten before the file is closed, so it cannot linger in the list state if
  // closing fails.
  ctx.list.openFile.reset();
  ctx.rt.Files().Close(number);
}

void ReadListRecord(PhoneContext& ctx, int16_t recordNumber, int16_t slot) {
  ctx.list.Slot(slot) = ReadRecord(ctx.rt, ListFile(ctx), recordNumber);
}

void WriteListRecord(PhoneContext& ctx, int16_t slot, int16_t recordNumber) {
  WriteRecord(ctx.rt, ListFile(ctx), recordNumber, ctx.list.Slot(slot));
}

// Opens and closes the target itself, independent of the list file. The new record gets the number
// after the last one, which is 1 in a new file.
void AppendRecord(PhoneContext& ctx, std::string_view fileName, int16_t slot) {
  const int target = OpenRecordFile(ctx.rt, fileName);
  const int16_t count = RecordsIn(ctx.rt, target);
  WriteRecord(ctx.rt, target, static_cast<int16_t>(count + 1), ctx.list.Slot(slot));
  ctx.rt.Files().Close(target);
}

void AppendAllRecords(PhoneContext& ctx, std::string_view sourceName, std::string_view targetName) {
  runtime::Files& files = ctx.rt.Files();
  const int source = OpenRecordFile(ctx.rt, sourceName);
  const int target = OpenRecordFile(ctx.rt, targetName);
  const int16_t sourceCount = RecordsIn(ctx.rt, source);
  const int16_t targetCount = RecordsIn(ctx.rt, target);
  // The target's count is taken once, before the first write, so i alone moves the position: with
  // 10 records there, source record 1 becomes 11. Records that would go past number 32767 are left
  // out.
  for (int16_t i = 1; i <= sourceCount && targetCount + i <= kMaxRecords; ++i) {
    // Each record passes through list slot 1, so a page in memory loses its first record.
    ctx.list.Slot(1) = ReadRecord(ctx.rt, source, i);
    WriteRecord(ctx.rt, target, static_cast<int16_t>(targetCount + i), ctx.list.Slot(1));
  }
  files.Close(source);
  files.Close(target);
}

}  // namespace txpc::phone
