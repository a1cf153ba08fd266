#pragma once
// PhoneRecord: one person of a phone book, 312 bytes of thirteen fixed-width
// text fields with no length bytes and no separators. A field written from the
// form is blank-padded; one never written since the record was made blank
// holds NUL bytes. Every routine of the phone book reads and writes records
// through this type only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace txpc::phone {

enum class Field : uint8_t {
  kKey,  // QUERY.DAT only: the source record's number, digits, blank-padded
  kFirstName,
  kLastName,
  kAddress1,
  kAddress2,
  kCity,
  kState,
  kZip,
  kCountry,
  kPhoneHome,
  kPhoneWork,
  kPhoneFax,
  kComment,
};

struct FieldSpan {
  int offset = 0;
  int width = 0;
};

inline constexpr int kFieldCount = 13;

// Offsets and widths in the order of Field.
inline constexpr std::array<FieldSpan, kFieldCount> kFieldTable{{
    {0, 9},
    {9, 19},
    {28, 20},
    {48, 30},
    {78, 30},
    {108, 18},
    {126, 18},
    {144, 10},
    {154, 30},
    {184, 20},
    {204, 20},
    {224, 20},
    {244, 68},
}};

constexpr FieldSpan SpanOf(Field field) { return kFieldTable[static_cast<size_t>(field)]; }

class PhoneRecord {
 public:
  static constexpr int kBytes = 312;

  // All NUL: the blank record a new entry starts from.
  PhoneRecord() = default;
  // The bytes as a record file holds them; short data is NUL-filled.
  static PhoneRecord FromBytes(std::string_view bytes);

  std::string Bytes() const { return std::string(bytes_.data(), bytes_.size()); }
  // The field's bytes as stored, NULs and blanks included.
  std::string Raw(Field field) const;
  // The field without blanks and NUL bytes at either end.
  std::string Value(Field field) const;
  // Stores text cut or blank-padded to the field's width.
  void Set(Field field, std::string_view text);

  bool operator==(const PhoneRecord&) const = default;

 private:
  std::array<char, kBytes> bytes_{};
};

static_assert(SpanOf(Field::kComment).offset + SpanOf(Field::kComment).width == PhoneRecord::kBytes);

// Never modified: copied into a page slot to start a new record.
inline const PhoneRecord kBlankRecord{};

// Text without blanks and NUL bytes at either end.
std::string StripBlanksAndNuls(std::string_view text);

}  // namespace txpc::phone
