#pragma once
// The sort: the current list file sorted in place, ascending, by one field
// picked from a pop-up list. A bubble sort on the file itself compares
// neighbouring records, writes both back and repeats pass after pass until a
// pass exchanges nothing or the user stops it; only page slots 1 and 2 hold
// records meanwhile. A panel shows the record count and the pass.

#include <cstdint>
#include <string>

#include "phone/phone_record.h"
#include "phone/phone_state.h"

namespace txpc::phone {

// Sorts the record file dbName, which the caller has closed and reopens.
void SortDatabase(PhoneContext& ctx, const std::string& dbName);

// True when a sorts after b by field: its raw bytes over the whole width, a
// to z turned to capitals, by character code.
bool SortsAfter(const PhoneRecord& a, const PhoneRecord& b, Field field);

}  // namespace txpc::phone
