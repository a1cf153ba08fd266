#pragma once
// The phone book's record files: databases (*.TXP), the clipboard, the query
// result and the erase's scratch file are plain sequences of PhoneRecords,
// read and written as random-access files of 312-byte records, record n at
// bytes 312(n-1) to 312n-1. TELROS.IFO names the database opened at start.
// All of them live in the current directory (the shell's).

#include <cstdint>
#include <string>
#include <string_view>

#include "phone/phone_record.h"
#include "phone/phone_state.h"

namespace txpc::runtime {
class Runtime;
}

namespace txpc::phone {

inline constexpr std::string_view kDefaultDatabase = "PERSONAL.TXP";
inline constexpr std::string_view kClipboardFile = "CLPBOARD.DAT";
inline constexpr std::string_view kQueryFile = "QUERY.DAT";
inline constexpr std::string_view kScratchFile = "TMP.TMP";
inline constexpr std::string_view kLastDatabaseFile = "TELROS.IFO";

// The number of records in a file of lengthBytes: the length over 312,
// rounded to the nearest whole number, halves to the even one; at most 32767.
int16_t RecordCount(int64_t lengthBytes);

// Opens name as a record file on a free file number (created empty when
// missing) and returns the number.
int OpenRecordFile(runtime::Runtime& rt, std::string_view name);
int16_t RecordsIn(runtime::Runtime& rt, int fileNumber);
// A record past the file's end, or the part of one past it, reads as blanks;
// a read never writes.
PhoneRecord ReadRecord(runtime::Runtime& rt, int fileNumber, int16_t recordNumber);
void WriteRecord(runtime::Runtime& rt, int fileNumber, int16_t recordNumber, const PhoneRecord& record);

// The demonstration entry an empty PERSONAL.TXP receives: every field but the
// key written, blank-padded.
PhoneRecord SampleRecord();

// The first line of TELROS.IFO, leading blanks skipped. A missing file, or
// one without a name in it, gives PERSONAL.TXP and is written anew holding it.
void LoadLastDatabaseName(PhoneContext& ctx, std::string& dbName);
// TELROS.IFO written whole, holding name and CR LF.
void SaveLastDatabaseName(PhoneContext& ctx, std::string_view name);

// Opens listFileName and keeps it open; an empty PERSONAL.TXP (that name
// exactly) receives the sample record through slot 1. topRecord becomes
// returnRecord when that is not 0, else totalRecords - 14, at least 1.
void OpenDatabase(PhoneContext& ctx);
// Slots 1, 2, ... from topRecord up to slot 16 or the last record.
void LoadPage(PhoneContext& ctx);
void CloseDatabase(PhoneContext& ctx);

// Record n of the open list file into a slot, and a slot back as record n.
void ReadListRecord(PhoneContext& ctx, int16_t recordNumber, int16_t slot);
void WriteListRecord(PhoneContext& ctx, int16_t slot, int16_t recordNumber);

// The record in slot behind the last record of fileName.
void AppendRecord(PhoneContext& ctx, std::string_view fileName, int16_t slot);
// Every record of sourceName, in order, behind the last one of targetName,
// through slot 1. The list file is closed by the caller first.
void AppendAllRecords(PhoneContext& ctx, std::string_view sourceName, std::string_view targetName);

}  // namespace txpc::phone
