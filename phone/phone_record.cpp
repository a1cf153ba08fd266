/*
 * Converts between a record's fixed block of bytes and the text of its fields. SpanOf gives the
 * offset and width of each field; Set writes a field there, Raw reads it back unchanged and Value
 * strips its padding.
 */
#include "phone/phone_record.h"

#include <algorithm>

namespace txpc::phone {

PhoneRecord PhoneRecord::FromBytes(std::string_view bytes) {
  PhoneRecord record;
  // Bytes past the record's size are dropped.
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), kBytes), record.bytes_.begin());
  return record;
}

std::string PhoneRecord::Raw(Field field) const {
  const FieldSpan span = SpanOf(field);
  return std::string(bytes_.data() + span.offset, static_cast<size_t>(span.width));
}

std::string PhoneRecord::Value(Field field) const { return StripBlanksAndNuls(Raw(field)); }

void PhoneRecord::Set(Field field, std::string_view text) {
  const FieldSpan span = SpanOf(field);
  const size_t kept = std::min(text.size(), static_cast<size_t>(span.width));
  char* at = bytes_.data() + span.offset;
  std::copy_n(text.begin(), kept, at);
  // Clears what a longer earlier text left behind: "Ann" as first name is followed by 16 blanks.
  std::fill(at + kept, at + span.width, ' ');
}

std::string StripBlanksAndNuls(std::string_view text) {
  const auto blankOrNul = [](char c) { return c == ' ' || c == '\0'; };
  const auto first = std::find_if_not(text.begin(), text.end(), blankOrNul);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blankOrNul).base();
  // In text of blanks alone the two searches cross, which gives an empty string.
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace txpc::phone
