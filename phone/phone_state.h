#pragma once
// One running TX_PHON: the program's context (machine, toolkit, runtime), the
// settings block every module uses, and the current list state (the list file, its mode, the page
// of 16 records and the highlight), which all the phone book's routines share.
// Both belong to the running program instance.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "phone/phone_record.h"
#include "toolkit/program.h"
#include "toolkit/settings.h"
#include "toolkit/toolkit.h"

namespace txpc::phone {

inline constexpr int16_t kPageSlots = 16;

enum ListMode : int16_t {
  kDatabaseList = 1,
  kQueryList = 2,
  kClipboardList = 3,
};

struct ListState {
  std::string listFileName;  // a database, QUERY.DAT or CLPBOARD.DAT
  int16_t listMode = kDatabaseList;
  int16_t totalRecords = 0;
  int16_t topRecord = 1;  // the record in list row 1
  // Slots 1 to 16 (0 unused); slot i holds record topRecord + i - 1 after
  // LoadPage. Slots 1 and 2 also carry records while copying and sorting.
  std::array<PhoneRecord, kPageSlots + 1> pageRecords{};
  int16_t rowsOnPage = 0;
  // 1 to rowsOnPage + 1; rowsOnPage + 1 is the bottom-of-file row.
  int16_t cursorRow = 1;
  int16_t returnRecord = 0;  // the record for row 1 at the next opening; 0 none
  std::string querySourceName;
  std::string clipboardSourceName;
  int16_t recordAdded = 0;  // 1 when the form appended a record at the end
  // The list file's number from OpenDatabase to CloseDatabase.
  std::optional<int> openFile;

  PhoneRecord& Slot(int16_t slot) { return pageRecords.at(static_cast<size_t>(slot)); }
  const PhoneRecord& Slot(int16_t slot) const { return pageRecords.at(static_cast<size_t>(slot)); }
  bool OnRecord() const { return cursorRow <= rowsOnPage; }
};

struct PhoneContext : toolkit::ProgramContext {
  toolkit::ShellSettings& settings;
  ListState list{};
};

}  // namespace txpc::phone
