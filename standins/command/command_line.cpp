/*
 * Takes command and batch file text apart for an interpreter. TakeBatchLine cuts a line out of a
 * file's bytes, ExpandBatchLine replaces its percent marks, ParsePipeline separates the stages and
 * their redirections, and SplitCommand parts a command's name from its tail; ParseIf and the label
 * functions deal with batch statements. Nothing is kept between calls: variables, the set of
 * internal commands and current directories come in through callbacks. Text that cannot be parsed
 * is reported as nullopt or as an error string.
 */
#include "standins/command/command_line.h"

#include <algorithm>
#include <cctype>

namespace txpc::standins {
namespace {

constexpr char kCtrlZ = 0x1A;
// GotoTarget cuts names to this length, so labels that differ only after the eighth character are
// the same label.
constexpr size_t kLabelChars = 8;
constexpr std::string_view kSyntaxError = "Syntax error";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsRedirection(char c) { return c == '<' || c == '>' || c == '|'; }
// A slash ends a name as well, so that "dir/w" splits into "dir" and "/w" without a blank between
// them.
bool EndsName(char c) { return IsSeparator(c) || c == '/' || IsRedirection(c); }

// The word at the front of text (after separators) and the rest after it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  text = TrimSeparators(text);
  size_t end = 0;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  return {text.substr(0, end), text.substr(end)};
}

// The second argument must already be in upper case, since only the first is converted.
bool SameWord(std::string_view word, std::string_view upper) { return UpperCase(word) == upper; }

// "a==b command": the strings hold no separators; "==" may have blanks around it.
bool ParseComparison(std::string_view text, IfStatement& statement) {
  size_t leftEnd = 0;
  while (leftEnd < text.size() && !IsSeparator(text[leftEnd])) ++leftEnd;
  const size_t equals = text.substr(0, leftEnd).find("==");
  if (equals != std::string_view::npos) leftEnd = equals;
  statement.left = std::string(text.substr(0, leftEnd));
  text.remove_prefix(leftEnd);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (!text.starts_with("==")) return false;
  text.remove_prefix(2);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  size_t rightEnd = 0;
  while (rightEnd < text.size() && !IsSeparator(text[rightEnd])) ++rightEnd;
  statement.right = std::string(text.substr(0, rightEnd));
  statement.command = std::string(TrimSeparators(text.substr(rightEnd)));
  return !statement.left.empty() || !statement.right.empty();
}

// The file name after a redirection sign and where it ends.
std::pair<std::string, size_t> RedirectionTarget(std::string_view line, size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  // Only blanks and redirection signs end the name, so "a>b<c" yields "b", while a comma would be
  // part of the name.
  const size_t start = at;
  while (at < line.size() && !IsBlank(line[at]) && !IsRedirection(line[at])) ++at;
  return {std::string(line.substr(start, at - start)), at};
}

// Everything that is not a redirection is gathered into the command, even after a file name: "sort
// <in /r" gives input "in" and the command "sort", two blanks, "/r". When a sign is repeated, the
// last file name replaces the earlier one. The text holds no bar, as ParsePipeline has split it
// there.
machine::Result<PipelineStage, std::string> ParseStage(std::string_view text) {
  PipelineStage stage;
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c != '<' && c != '>') {
      stage.command.push_back(c);
      ++at;
      continue;
    }
    const bool append = c == '>' && at + 1 < text.size() && text[at + 1] == '>';
    // The name is looked for after one sign or two; finding another sign or the end of the text
    // instead is a syntax error.
    auto [name, end] = RedirectionTarget(text, at + (append ? 2 : 1));
    if (name.empty()) return machine::Fail(std::string(kSyntaxError));
    if (c == '<') {
      stage.input = std::move(name);
    } else {
      stage.output = std::move(name);
      stage.append = append;
    }
    at = end;
  }
  // A stage made up only of redirections or separators has nothing to run.
  if (TrimSeparators(stage.command).empty()) return machine::Fail(std::string(kSyntaxError));
  return stage;
}

// Splits a name part (before or after the dot) through its pattern part.
std::string ApplyPart(std::string_view pattern, std::string_view part) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A star takes the rest of the part from its own position and ends the work, so pattern
    // characters after it have no effect.
    if (pattern[i] == '*') {
      if (i < part.size()) out += part.substr(i);
      return out;
    }
    // A question mark copies the character at the same position, or nothing when the part is too
    // short.
    if (pattern[i] == '?') {
      if (i < part.size()) out.push_back(part[i]);
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  // The first dot divides the name, so "a.b.c" becomes "a" and "b.c".
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool IsSeparator(char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: toupper is undefined for the negative values a signed
  // char can hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimSeparators(std::string_view text) {
  while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The caller passes complete = false while more of the file may follow. In that case nullopt can
// also mean that more bytes are needed, not just that the batch file has ended. A Ctrl-Z ends the
// file wherever it stands.
std::optional<BatchLine> TakeBatchLine(std::string_view bytes, size_t offset, bool complete) {
  if (offset >= bytes.size() || bytes[offset] == kCtrlZ) return std::nullopt;
  size_t end = offset;
  while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != kCtrlZ) ++end;
  // A CR at the very end of what was read may yet be followed by its LF.
  const bool needMore = end == bytes.size() || (bytes[end] == '\r' && end + 1 == bytes.size());
  if (needMore && !complete) return std::nullopt;
  BatchLine line;
  line.text = std::string(bytes.substr(offset, end - offset));
  size_t next = end;
  // Accepts CR LF, a lone CR or a lone LF. For "a", CR, LF, "b" from offset 0 the text is "a" and
  // next is 3.
  if (next < bytes.size() && bytes[next] == '\r') ++next;
  if (next < bytes.size() && bytes[next] == '\n') ++next;
  line.next = next;
  line.last = next >= bytes.size() || bytes[next] == kCtrlZ;
  // Whether this line is the last depends on the byte after it, so a finished line is held back
  // until that byte has been read.
  if (!complete && next >= bytes.size()) return std::nullopt;
  return line;
}

std::string ExpandBatchLine(std::string_view line, std::span<const std::string> arguments,
                            const EnvironmentLookup& environment) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out.push_back(line[i]);
      continue;
    }
    // A single percent sign at the end of the line is dropped.
    if (i + 1 >= line.size()) break;
    const char next = line[i + 1];
    // A doubled sign stands for one. Stepping over the second keeps it from opening a variable
    // name.
    if (next == '%') {
      out.push_back('%');
      ++i;
    } else if (next >= '0' && next <= '9') {
      const size_t index = static_cast<size_t>(next - '0');
      // A digit beyond the arguments given expands to nothing.
      if (index < arguments.size()) out += arguments[index];
      ++i;
    } else {
      const size_t close = line.find('%', i + 1);
      // Without a closing sign only the percent sign itself is lost; the text after it is copied
      // as usual.
      if (close == std::string_view::npos) continue;
      // A variable that is not set leaves nothing behind. The value is not scanned again, so
      // percent signs in it stay as they are.
      if (const auto value = environment(line.substr(i + 1, close - i - 1))) out += *value;
      i = close;
    }
  }
  return out;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  while (true) {
    auto [word, rest] = FirstWord(text);
    // An empty word means the text is used up, which is what ends the loop.
    if (word.empty()) return words;
    words.emplace_back(word);
    text = rest;
  }
}

machine::Result<std::vector<PipelineStage>, std::string> ParsePipeline(std::string_view line) {
  std::vector<PipelineStage> stages;
  size_t start = 0;
  while (true) {
    const size_t bar = line.find('|', start);
    auto stage =
        ParseStage(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    // A missing command beside a bar, as in "a||b" or "a|", reaches ParseStage as an empty text
    // and fails the whole line. So does an empty line.
    if (!stage) return machine::Fail(stage.Error());
    stages.push_back(std::move(*stage));
    if (bar == std::string_view::npos) return stages;
    start = bar + 1;
  }
}

CommandWords SplitCommand(std::string_view command, const std::function<bool(std::string_view)>& isInternal) {
  while (!command.empty() && IsSeparator(command.front())) command.remove_prefix(1);
  size_t end = 0;
  while (end < command.size() && !EndsName(command[end])) ++end;
  CommandWords words;
  const std::string_view token = command.substr(0, end);
  const size_t cut = token.find_first_of("\\.");
  // Lets an internal command run straight into a path or dot: "cd\x" becomes "CD" with the tail
  // "\x". If the part before the mark is not internal, as in "prog.exe", the whole token remains
  // the name.
  if (cut != std::string_view::npos && cut > 0 && isInternal(UpperCase(token.substr(0, cut)))) end = cut;
  words.name = std::string(command.substr(0, end));
  // The tail keeps its leading separators, so a caller that does not want them has to trim.
  words.tail = std::string(command.substr(end));
  if (isInternal(UpperCase(words.name))) {
    words.name = UpperCase(words.name);
    // Only internal names are put in upper case; others stay as typed. A letter and a colon alone,
    // such as "b:", set drive to 'B'.
    words.internal = true;
  } else if (words.name.size() == 2 && words.name[1] == ':' &&
             std::isalpha(static_cast<unsigned char>(words.name[0]))) {
    words.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(words.name[0])));
  }
  return words;
}

std::optional<IfStatement> ParseIf(std::string_view tail) {
  IfStatement statement;
  auto [word, rest] = FirstWord(tail);
  if (SameWord(word, "NOT")) {
    statement.negate = true;
    // The comparison branch parses tail from its start, so tail has to move past NOT as well.
    tail = rest;
    std::tie(word, rest) = FirstWord(rest);
  }
  if (SameWord(word, "ERRORLEVEL") || SameWord(word, "EXIST")) {
    statement.kind = SameWord(word, "EXIST") ? IfStatement::Kind::kExist : IfStatement::Kind::kErrorLevel;
    auto [operand, command] = FirstWord(rest);
    if (operand.empty()) return std::nullopt;
    // The level must be all digits but stays text in left; turning it into a number is up to the
    // caller.
    if (statement.kind == IfStatement::Kind::kErrorLevel &&
        !std::all_of(operand.begin(), operand.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    statement.left = std::string(operand);
    statement.command = std::string(TrimSeparators(command));
  } else if (!ParseComparison(TrimSeparators(tail), statement)) {
    return std::nullopt;
  }
  // A condition with no command after it is rejected in all three forms.
  if (statement.command.empty()) return std::nullopt;
  return statement;
}

std::optional<std::string> LabelOf(std::string_view line) {
  line = TrimSeparators(line);
  if (line.empty() || line.front() != ':') return std::nullopt;
  // Label and jump target go through the same function, so case, colons and length are treated
  // alike and the results can be compared directly.
  return GotoTarget(line);
}

// Stops at the first separator: ":LongLabelName x" becomes "LONGLABE".
std::string GotoTarget(std::string_view tail) {
  tail = TrimSeparators(tail);
  while (!tail.empty() && tail.front() == ':') tail.remove_prefix(1);
  size_t end = 0;
  while (end < tail.size() && !IsSeparator(tail[end])) ++end;
  return UpperCase(tail.substr(0, std::min(end, kLabelChars)));
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Base and extension are matched separately, so a star in the base does not reach past the dot:
// "*.bak" on "readme.txt" gives "readme.bak", and "a?c*" on "xyz1.txt" gives "ayc1".
std::string ApplyWildcardName(std::string_view pattern, std::string_view name) {
  const auto [patternBase, patternExtension] = SplitExtension(pattern);
  const auto [base, extension] = SplitExtension(name);
  std::string out = ApplyPart(patternBase, base);
  const std::string outExtension = ApplyPart(patternExtension, extension);
  // The dot is written only when an extension results.
  if (!outExtension.empty()) out += "." + outExtension;
  return out;
}

std::string AbsolutePath(std::string_view path, char currentDrive,
                         const std::function<std::string(char drive)>& currentDirectoryOf) {
  char drive = currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
  }
  std::string out{drive, ':'};
  // A relative path is joined to the current directory of its own drive, not of the current one:
  // "b:f" with directory "DIR" on B gives "B:\DIR\f". An empty directory means the root and gets
  // no second backslash, so the result is "B:\f".
  if (!path.starts_with('\\')) {
    const std::string directory = currentDirectoryOf(drive);
    out += "\\" + directory;
    if (!directory.empty()) out += "\\";
  }
  return out + std::string(path);
}

}  // namespace txpc::standins
