/*
 * Turns the text of an open string into separate fields for CommOpen. ParseOpenString walks the
 * string once with a Tokenizer, which splits at ":" for the port and at "," for the rest. It
 * checks that fields are present, not that their values make sense; the port digit, parity, bits
 * and speed are judged later, during the open. ParseCommNumber and HandshakeOf interpret single
 * fields and accept any text.
 */
#include "dialler/open_string.h"

#include <cctype>
#include <vector>

namespace txpc::dialler {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads fields from position on up to each delimiter, as the open's tokenizer.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  bool AtEnd() const { return position_ >= text_.size(); }
  // Blanks and tabs skipped; the field runs to the delimiter (consumed) or
  // the end and keeps trailing blanks. Empty: nothing.
  std::optional<std::string_view> Next() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    // The position stays at or below the text's length, so substr cannot throw. The result is a
    // view into the caller's string, which has to outlive it.
    const size_t start = position_;
    while (position_ < text_.size() && text_[position_] != delimiter_) ++position_;
    const std::string_view field = text_.substr(start, position_ - start);
    // Stepping over the delimiter means a comma at the very end leaves AtEnd true, so "...,8,1,"
    // is accepted. With a blank after that comma one more field is begun, found empty and refused.
    if (position_ < text_.size()) ++position_;
    if (field.empty()) return std::nullopt;
    return field;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
  char delimiter_ = ':';
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int32_t ParseCommNumber(std::string_view field) {
  size_t at = 0;
  while (at < field.size() && IsBlank(field[at])) ++at;
  // Unsigned arithmetic makes overflow wrap in a defined way: "4294967295" comes out as -1.
  uint32_t value = 0;
  if (at < field.size() && field[at] == '&') {
    // "&HFF" skips two characters and gives 255. A lone "&" puts the position past the end, so the
    // loop does not run and the result is 0.
    for (at += 2; at < field.size() && HexDigit(field[at]) >= 0; ++at) {
      value = value * 16 + static_cast<uint32_t>(HexDigit(field[at]));
    }
    return static_cast<int32_t>(value);
  }
  const bool negative = at < field.size() && field[at] == '-';
  if (negative) ++at;
  for (; at < field.size() && std::isdigit(static_cast<unsigned char>(field[at])); ++at) {
    value = value * 10 + static_cast<uint32_t>(field[at] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

Handshake HandshakeOf(std::string_view word) {
  // The first letter decides, so "RTS" and a bare "R" both give RTS/CTS, while "NON" gives none.
  const char first = word.empty() ? '\0' : Upper(word[0]);
  if (first == 'C' || first == 'R') return Handshake::kRtsCts;
  if (first == 'X') return Handshake::kXonXoff;
  return Handshake::kNone;
}

std::optional<OpenStringFields> ParseOpenString(std::string_view openString) {
  Tokenizer tokens(openString);
  const std::optional<std::string_view> portField = tokens.Next();
  if (!portField) return std::nullopt;
  OpenStringFields fields;
  // With "COM2 :" the last character is the blank, which the later port choice refuses. Without
  // any ":" the whole string is taken as the port, and the next field is then missing.
  fields.portDigit = portField->back();
  tokens.SetDelimiter(',');
  std::optional<std::string_view> line[4];
  for (auto& field : line) {
    field = tokens.Next();
    if (!field) return std::nullopt;
  }
  fields.speed = ParseCommNumber(*line[0]);
  fields.parity = Upper(line[1]->front());
  fields.dataBits = line[2]->front();
  fields.stopBits = line[3]->front();
  while (!tokens.AtEnd()) {
    const std::optional<std::string_view> option = tokens.Next();
    if (!option) return std::nullopt;
    // The length is tested before the second letter is read. "RB512" gives 512; "RBx" has no
    // digits and gives 0, which the open raises to its smallest buffer.
    if (option->size() >= 2 && Upper((*option)[0]) == 'R' && Upper((*option)[1]) == 'B') {
      const std::string_view number = option->substr(2);
      if (number.find_first_not_of(" \t") == std::string_view::npos) return std::nullopt;
      fields.bufferBytes = ParseCommNumber(number);
    } else {
      // A later option replaces an earlier one. The word is copied, so it does not depend on the
      // caller's string.
      fields.handshakeWord = std::string(*option);
    }
  }
  return fields;
}

}  // namespace txpc::dialler
