/*
 * Turns the command tail into a request or into the message to print. The tail is cut into words,
 * each of which must be a switch or the one drive letter, and the first that fits neither ends the
 * parse. Sectors and tracks are gathered apart and become a size after the last word, since either
 * may come first. The checks for a missing drive and for the label's length wait until then too.
 */
#include "standins/format/format_switches.h"

#include <cctype>
#include <vector>

namespace txpc::standins {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The tail split at blanks and before every "/".
std::vector<std::string> Words(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  // Empty words are dropped, so callers may read a word's first character unchecked.
  const auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (const char c : tail) {
    if (c == ' ' || c == '\t') {
      flush();
    } else {
      // "A:/N:9/S" becomes "A:", "/N:9" and "/S". A label is cut the same way: "/V:A/B" gives
      // "/V:A" and "/B".
      if (c == '/') flush();
      word += c;
    }
  }
  flush();
  return words;
}

// The sizes /F: takes, in the ways users write them.
std::optional<machine::DisketteSize> FormFactor(const std::string& value) {
  using machine::DisketteSize;
  if (value == "360" || value == "360K" || value == "360KB") return DisketteSize::k360K;
  if (value == "720" || value == "720K" || value == "720KB") return DisketteSize::k720K;
  if (value == "1200" || value == "1.2" || value == "1.2M" || value == "1.2MB") return DisketteSize::k1200K;
  if (value == "1440" || value == "1.44" || value == "1.44M" || value == "1.44MB")
    return DisketteSize::k1440K;
  return std::nullopt;
}

std::optional<int> Number(const std::string& text) {
  // Three digits at most keep the value within 999; signs and blanks are refused below.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Shape {
  std::optional<int> sectors;
  std::optional<int> tracks;
};

// One switch into the request; false when FORMAT knows no such switch.
bool TakeSwitch(const std::string& word, FormatRequest& request, Shape& shape) {
  const std::string upper = Upper(word);
  // The assignment's own value, true, is the answer.
  if (upper == "/S") return request.system = true;
  if (upper == "/Q") return request.quick = true;
  if (upper == "/U") return request.unconditional = true;
  if (upper == "/4") {
    request.size = machine::DisketteSize::k360K;
    return true;
  }
  if (upper.starts_with("/V:")) {
    // Cut from the word as typed, so the label keeps its case.
    request.label = word.substr(3);
    return true;
  }
  if (upper.starts_with("/F:")) {
    // A later size switch replaces an earlier one; an unknown size clears it and is reported as an
    // invalid switch.
    request.size = FormFactor(upper.substr(3));
    return request.size.has_value();
  }
  if (upper.starts_with("/N:")) return (shape.sectors = Number(upper.substr(3))).has_value();
  if (upper.starts_with("/T:")) return (shape.tracks = Number(upper.substr(3))).has_value();
  return false;
}

}  // namespace

machine::Result<FormatRequest, std::string> ParseFormatTail(std::string_view tail) {
  FormatRequest request;
  Shape shape;
  for (const std::string& word : Words(tail)) {
    if (word.front() == '/') {
      if (!TakeSwitch(word, request, shape)) return machine::Fail("Invalid switch - " + word);
    } else if (request.drive == 0 && word.size() == 2 && word[1] == ':' &&
               std::isalpha(static_cast<unsigned char>(word[0]))) {
      request.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    } else {
      return machine::Fail("Invalid parameter - " + word);
    }
  }
  if (request.drive == 0) return machine::Fail(std::string("Required parameter missing"));
  if (shape.sectors || shape.tracks) {
    // Sectors and tracks must come together, and not beside /F: or /4, which have already set a
    // size.
    if (!shape.sectors || !shape.tracks || request.size)
      return machine::Fail(std::string("Parameters not supported"));
    request.size = machine::DisketteOfShape(*shape.sectors, *shape.tracks);
    if (!request.size) return machine::Fail(std::string("Parameters not supported"));
  }
  if (request.label && request.label->size() > 11) return machine::Fail(std::string("Invalid volume label"));
  return request;
}

}  // namespace txpc::standins
