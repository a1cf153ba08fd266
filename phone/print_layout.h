#pragma once
// What a printed list and a label hold, as plain lines without their CR LF:
// the list's header, a record's seven lines and the page footer, a label's
// lines and the test label. Fields are printed without blanks and NUL bytes
// at either end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phone/phone_record.h"

namespace txpc::phone {

using PrintLines = std::vector<std::string>;

inline constexpr int16_t kHeaderLines = 4;
inline constexpr int16_t kRecordLines = 7;

// text, then the print position moved to column (1-based); a text that
// already reaches the column goes on at that column of the next line.
std::string TabTo(std::string text, int column);

// Two empty lines, the title with the source name and the date
// ("mm-dd-yyyy"), a line of 79 "*".
PrintLines ListHeader(std::string_view sourceName, std::string_view date);
PrintLines RecordPrintLines(const PhoneRecord& record);
// Empty lines while printedLines counts up to paperLength - 4, the page line
// at column 35, two empty lines.
PrintLines PageFooter(int16_t printedLines, int16_t paperLength, int16_t pageNumber);

// The label's non-empty lines, at most labelHeight of them (one at least),
// filled with empty lines to labelHeight.
PrintLines LabelPrintLines(const PhoneRecord& record, int16_t labelHeight);
PrintLines TestLabelLines(int16_t labelHeight);

}  // namespace txpc::phone
