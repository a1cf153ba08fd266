#pragma once
// The query: the record form in its query kind, on which text typed into any
// of the twelve fields is searched for in the current database. The matches,
// each with its record number in the key field, become QUERY.DAT, the query
// list. CAPS_OFF.DAT's presence makes the search ignore the case of a to z.

#include <cstdint>
#include <string>

#include "phone/phone_record.h"
#include "phone/phone_state.h"

namespace txpc::phone {

// Called with the database's name while the list file is closed. On return
// dbName is QUERY.DAT when a record matched, else unchanged; the caller
// reopens dbName.
void QueryDatabase(PhoneContext& ctx, std::string& dbName);

// True when every query text (a field of query, stripped; an empty one
// matches anything) occurs in the raw bytes of the same field of record, fill
// bytes included; with caseSensitive 0 after a to z are turned to capitals.
bool RecordMatches(const PhoneRecord& record, const PhoneRecord& query, int16_t caseSensitive);

}  // namespace txpc::phone
