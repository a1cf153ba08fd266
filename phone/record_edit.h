#pragma once
// Inserting a record at the highlighted row (the rest shifted down on disk,
// the form opened on the new one) and erasing the highlighted record after a
// confirmation, the database compacted through TMP.TMP.

#include "phone/phone_state.h"

namespace txpc::phone {

// Shifts the records from the highlighted one on down by one, opens the form
// on the empty record in its place and writes it back; on the
// bottom-of-file row the record is appended. The page is loaded again; when
// the form ended on the last record the cursor goes to the bottom-of-file row
// and recordAdded is set.
void InsertRecord(PhoneContext& ctx);
// Asks "Delete the highlighted record?"; on Enter removes the record, writes
// the remaining ones to TMP.TMP and puts that in the database's place, and
// reopens the list at its end with the cursor on the bottom-of-file row.
// A delete or rename that fails keeps every record in a file and says which.
void EraseRecord(PhoneContext& ctx);

}  // namespace txpc::phone
