/*
 * Turns phone records into the text lines of a paged list or an address label. It opens no file
 * and sends nothing: each function returns the lines, and the caller prints them and keeps the
 * line count that PageFooter needs. Blank lines are part of the result, because they alone keep
 * pages and labels aligned on the paper.
 */
#include "phone/print_layout.h"

#include <array>

namespace txpc::phone {
namespace {

constexpr int kPhoneColumn = 40;
constexpr int kDateColumn = 60;
constexpr int kPageColumn = 35;
constexpr size_t kRuleChars = 79;

std::string V(const PhoneRecord& record, Field field) { return record.Value(field); }

std::string CityLine(const PhoneRecord& r) {
  return V(r, Field::kCity) + ", " + V(r, Field::kState) + "   " + V(r, Field::kZip);
}

// Empty lines so that the lines counted, from `from` up to `to`, are all there.
void FillTo(PrintLines& lines, int from, int to) {
  for (int i = from; i <= to; ++i) lines.emplace_back();
}

}  // namespace

// For column 40 a text of 10 characters gets 29 blanks, so the next character lands in column 40.
// A text of 39 gets none, and one of 40 moves on to the next line.
std::string TabTo(std::string text, int column) {
  const size_t before = static_cast<size_t>(column - 1);
  if (text.size() >= static_cast<size_t>(column)) return text + "\r\n" + std::string(before, ' ');
  return text + std::string(before - text.size(), ' ');
}

PrintLines ListHeader(std::string_view sourceName, std::string_view date) {
  return {"", "",
          TabTo("Talvex SHELL - telaROSTER      " + std::string(sourceName), kDateColumn) + std::string(date),
          std::string(kRuleChars, '*')};
}

// The number of lines must stay equal to kRecordLines, which the page count adds for a record.
// Empty fields therefore still take their line here, unlike on a label.
PrintLines RecordPrintLines(const PhoneRecord& r) {
  return {
      TabTo(V(r, Field::kFirstName) + " " + V(r, Field::kLastName), kPhoneColumn) +
          "Phone    Home: " + V(r, Field::kPhoneHome),
      TabTo(V(r, Field::kAddress1), kPhoneColumn) + "         Work: " + V(r, Field::kPhoneWork),
      TabTo(V(r, Field::kAddress2), kPhoneColumn) + "          Fax: " + V(r, Field::kPhoneFax),
      CityLine(r),
      V(r, Field::kCountry),
      "Comment: " + V(r, Field::kComment),
      std::string(kRuleChars, '-'),
  };
}

PrintLines PageFooter(int16_t printedLines, int16_t paperLength, int16_t pageNumber) {
  PrintLines lines;
  // With paperLength 66 and printedLines 60, three empty lines (60 to 62) and the three footer
  // lines make up the 66. From 63 on no filling is left.
  FillTo(lines, printedLines, paperLength - 4);
  // A number is printed with a blank before and after it.
  lines.push_back(TabTo("", kPageColumn) + "Page " + std::to_string(pageNumber) + " ");
  lines.emplace_back();
  lines.emplace_back();
  return lines;
}

PrintLines LabelPrintLines(const PhoneRecord& r, int16_t labelHeight) {
  // The fields are tested before they are joined, since the separators alone would make an empty
  // name or city line look filled.
  const bool named = !V(r, Field::kFirstName).empty() || !V(r, Field::kLastName).empty();
  const bool placed = !(V(r, Field::kCity) + V(r, Field::kState) + V(r, Field::kZip)).empty();
  const std::array<std::string, 5> candidates{
      named ? V(r, Field::kFirstName) + " " + V(r, Field::kLastName) : std::string(),
      V(r, Field::kAddress1),
      V(r, Field::kAddress2),
      placed ? CityLine(r) : std::string(),
      V(r, Field::kCountry),
  };
  PrintLines lines;
  int printed = 1;
  for (const std::string& line : candidates) {
    if (line.empty()) continue;
    lines.push_back(line);
    if (++printed > labelHeight) break;
  }
  FillTo(lines, printed, labelHeight);
  return lines;
}

PrintLines TestLabelLines(int16_t labelHeight) {
  PrintLines lines{"FirstName LastName", "Address Line Number #1", "Address Line Number #2",
                   "City,      State       Zip", "Country"};
  FillTo(lines, 6, labelHeight);
  return lines;
}

}  // namespace txpc::phone
