#pragma once
// The command interpreter's reading of its lines, as pure functions: batch
// lines out of a file's bytes, the expansion of %0-%9, %VAR% and %%, pipes and
// redirections, the command name and its tail, IF, labels and wildcard names.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/result.h"

namespace txpc::standins {

// The characters that separate words on a command line, besides blanks.
bool IsSeparator(char c);
std::string UpperCase(std::string_view text);
std::string_view TrimSeparators(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

// One line of a batch file from its bytes at an offset: a line ends at CR, LF
// or CR LF; Ctrl-Z ends the file. `complete` says the bytes reach the end of
// the file: without it, a line with no end in sight is not taken.
struct BatchLine {
  std::string text;
  size_t next = 0;    // offset of the byte after the line and its end
  bool last = false;  // nothing follows: the batch is finished once this is read
};
std::optional<BatchLine> TakeBatchLine(std::string_view bytes, size_t offset, bool complete);

// %0-%9 from the batch's arguments, %NAME% from the environment (empty when
// not set), %% as one percent sign; a lone % is dropped.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::string ExpandBatchLine(std::string_view line, std::span<const std::string> arguments,
                            const EnvironmentLookup& environment);

// The arguments of a batch file: words separated by blanks, tabs, commas,
// semicolons and equal signs.
std::vector<std::string> SplitWords(std::string_view text);

// One command of a pipeline, its redirections taken out of its text.
struct PipelineStage {
  std::string command;
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool append = false;
};
// A line split at "|" into commands with "<", ">" and ">>" taken out; the
// error is the interpreter's message ("Syntax error" for an empty command or
// a redirection without a file name).
machine::Result<std::vector<PipelineStage>, std::string> ParsePipeline(std::string_view line);

// The command name and everything after it. A name ends at a blank, a
// separator or "/"; when the part of it before a "\" or "." is an internal
// command (CD\DOCS, ECHO.), that part is the name. `drive` is set for a bare
// "X:".
struct CommandWords {
  std::string name;  // as typed, upper case when it is an internal command
  std::string tail;  // from the character after the name, unchanged
  bool internal = false;
  std::optional<char> drive;
};
CommandWords SplitCommand(std::string_view command, const std::function<bool(std::string_view)>& isInternal);

// IF [NOT] ERRORLEVEL n, IF [NOT] EXIST name, IF [NOT] a==b, then a command.
struct IfStatement {
  enum class Kind { kErrorLevel, kExist, kEquals };
  Kind kind = Kind::kEquals;
  bool negate = false;
  std::string left;   // the level, the file name or the first string
  std::string right;  // the second string
  std::string command;
};
std::optional<IfStatement> ParseIf(std::string_view tail);

// The label a batch line defines (":NAME", up to eight characters, upper
// case), or nothing for any other line.
std::optional<std::string> LabelOf(std::string_view line);
// The label GOTO's tail names, in the same form.
std::string GotoTarget(std::string_view tail);

bool HasWildcards(std::string_view name);
// A file name through a wildcard name, as COPY and REN make their targets:
// "?" keeps the source's character, "*" the rest of that part.
std::string ApplyWildcardName(std::string_view pattern, std::string_view name);

// A path made absolute ("C:\\DIR\\NAME"), from the current drive and the
// current directory of a drive (without its leading "\\"). "." and ".." are
// left for DOS to resolve.
std::string AbsolutePath(std::string_view path, char currentDrive,
                         const std::function<std::string(char drive)>& currentDirectoryOf);

}  // namespace txpc::standins
