// The interpreter's internal commands that work on its own state, the
// environment and the screen; the file commands are in file_commands.cpp.
#include <charconv>
#include <climits>

#include "machine/machine.h"
#include "standins/command/interpreter.h"

namespace txpc::standins {
namespace {

constexpr uint32_t kColumnsAddress = 0x44A;       // 0040:004A
constexpr uint32_t kRowsMinusOneAddress = 0x484;  // 0040:0084

std::string FirstWordOf(std::string_view tail) {
  const std::vector<std::string> words = SplitWords(tail);
  return words.empty() ? std::string{} : words.front();
}

int LevelOf(std::string_view digits) {
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return error == std::errc::result_out_of_range ? INT_MAX : level;
}

}  // namespace

const std::vector<Interpreter::InternalCommand>& Interpreter::InternalCommands() {
  static const std::vector<InternalCommand> commands{
      {"CALL", &Interpreter::Call},
      {"CD", &Interpreter::ChangeDirectory},
      {"CHDIR", &Interpreter::ChangeDirectory},
      {"CLS", &Interpreter::ClearScreen},
      {"COPY", &Interpreter::Copy},
      {"DEL", &Interpreter::Delete},
      {"DIR", &Interpreter::Directory},
      {"ECHO", &Interpreter::Echo},
      {"ERASE", &Interpreter::Delete},
      {"EXIT", &Interpreter::Exit},
      {"GOTO", &Interpreter::Goto},
      {"IF", &Interpreter::If},
      {"MD", &Interpreter::MakeDirectory},
      {"MKDIR", &Interpreter::MakeDirectory},
      {"PATH", &Interpreter::Path},
      {"PAUSE", &Interpreter::Pause},
      {"PROMPT", &Interpreter::Prompt},
      {"RD", &Interpreter::RemoveDirectory},
      {"REM", &Interpreter::Remark},
      {"REN", &Interpreter::Rename},
      {"RENAME", &Interpreter::Rename},
      {"RMDIR", &Interpreter::RemoveDirectory},
      {"SET", &Interpreter::Set},
      {"SHIFT", &Interpreter::Shift},
      {"TYPE", &Interpreter::Type},
      {"VER", &Interpreter::Version},
      {"VOL", &Interpreter::Volume},
  };
  return commands;
}

// CALL: a batch runs and then the caller goes on; anything else simply runs.
void Interpreter::Call(std::string_view tail) {
  if (TrimSeparators(tail).empty()) return;
  ExecuteCommand(tail, true);
}

// CD alone, or with a drive alone, shows that drive's directory.
void Interpreter::ChangeDirectory(std::string_view tail) {
  const std::string target = FirstWordOf(tail);
  if (target.empty() || (target.size() == 2 && target[1] == ':')) {
    const int drive = target.empty() ? dos_.CurrentDrive() : std::toupper(target[0]) - 'A';
    if (!dos_.CurrentDirectory(drive)) return Line(kInvalidDrive);
    return Line(CurrentPath(drive));
  }
  const auto changed = dos_.ChangeDirectory(target);
  if (!changed)
    Line(changed.Error() == machine::DosError::kInvalidDrive ? kInvalidDrive : "Invalid directory");
}

// CLS: the whole screen scrolled blank (INT 10h AH=06h), the cursor home (AH=02h).
void Interpreter::ClearScreen(std::string_view) {
  machine::Memory& memory = machine_.Memory();
  const int columns = std::max<int>(memory.Read16(kColumnsAddress), 1);
  const int rows = memory.Read8(kRowsMinusOneAddress) + 1;
  machine::Regs scroll;
  scroll.ax = 0x0600;
  scroll.bx = 0x0700;
  scroll.cx = 0;
  scroll.dx = static_cast<uint16_t>(((rows - 1) << 8) | (columns - 1));
  machine_.Int(0x10, scroll);
  machine::Regs cursor;
  cursor.ax = 0x0200;
  cursor.bx = 0;
  cursor.dx = 0;
  machine_.Int(0x10, cursor);
}

// ECHO alone shows the state; ECHO. an empty line; the blank after ECHO is
// not part of the text.
void Interpreter::Echo(std::string_view tail) {
  if (!tail.empty() && (tail.front() == '.' || tail.front() == ':')) return Line(tail.substr(1));
  const std::string word = UpperCase(TrimSeparators(tail));
  if (word.empty()) return Line(echo_ ? "ECHO is on" : "ECHO is off");
  if (word == "ON" || word == "OFF") {
    echo_ = word == "ON";
    return;
  }
  Line(tail.substr(1));
}

// EXIT ends an interpreter that was started from a program; the first one stays.
void Interpreter::Exit(std::string_view) {
  if (permanent_) return;
  exitRequested_ = true;
  EndAllBatches();
}

void Interpreter::Goto(std::string_view tail) {
  if (batches_.empty()) return;
  const std::string target = GotoTarget(tail);
  Batch scan = batches_.back();
  scan.offset = 0;
  while (!target.empty()) {
    const auto line = ReadBatchLine(scan);
    if (!line) break;
    scan.offset = line->next;
    if (LabelOf(line->text) == target) {
      batches_.back().offset = line->next;
      batches_.back().finished = line->last;
      return;
    }
    if (line->last) break;
  }
  Line("Label not found");
  PopBatch();
}

void Interpreter::If(std::string_view tail) {
  const auto statement = ParseIf(tail);
  if (!statement) return Line("Syntax error");
  bool holds = false;
  switch (statement->kind) {
    case IfStatement::Kind::kErrorLevel:
      holds = errorLevel_ >= LevelOf(statement->left);
      break;
    case IfStatement::Kind::kExist:
      holds = dos_.FindFirst(statement->left, 0).Ok();
      break;
    case IfStatement::Kind::kEquals:
      holds = statement->left == statement->right;
      break;
  }
  if (holds != statement->negate) ExecuteCommand(statement->command);
}

void Interpreter::MakeDirectory(std::string_view tail) {
  const std::string name = FirstWordOf(tail);
  if (name.empty()) return Line("Required parameter missing");
  if (!dos_.MakeDirectory(name)) Line("Unable to create directory");
}

void Interpreter::RemoveDirectory(std::string_view tail) {
  const std::string name = FirstWordOf(tail);
  if (name.empty()) return Line("Required parameter missing");
  if (!dos_.RemoveDirectory(name)) Line("Invalid path, not directory,\r\nor directory not empty");
}

void Interpreter::Path(std::string_view tail) {
  const std::string_view value = TrimSeparators(tail);
  if (value.empty()) {
    const auto path = GetVariable("PATH");
    return Line(path && !path->empty() ? "PATH=" + *path : "No Path");
  }
  const std::string path = value == ";" ? std::string{} : UpperCase(value);
  SetVariable("PATH", path);
}

void Interpreter::Pause(std::string_view) {
  Out("Press any key to continue . . .");
  dos_.ReadKey();
  Out("\r\n");
}

void Interpreter::Prompt(std::string_view tail) { SetVariable("PROMPT", TrimBlanks(tail)); }

void Interpreter::Remark(std::string_view) {}

// SET alone lists the environment; SET NAME= removes NAME.
void Interpreter::Set(std::string_view tail) {
  const std::string_view text = TrimBlanks(tail);
  if (text.empty()) {
    for (const std::string& entry : environment_) Line(entry);
    return;
  }
  const size_t equals = text.find('=');
  const std::string name =
      UpperCase(TrimBlanks(text.substr(0, equals == std::string_view::npos ? 0 : equals)));
  if (equals == std::string_view::npos || name.empty()) return Line("Syntax error");
  SetVariable(name, text.substr(equals + 1));
}

void Interpreter::Shift(std::string_view) {
  if (batches_.empty() || batches_.back().arguments.empty()) return;
  std::vector<std::string>& arguments = batches_.back().arguments;
  arguments.erase(arguments.begin());
}

void Interpreter::Version(std::string_view) {
  const auto [major, minor] = dos_.Version();
  const std::string minorText = (minor < 10 ? "0" : "") + std::to_string(minor);
  Line("\r\nTXPC DOS Version " + std::to_string(major) + "." + minorText + "\r\n");
}

void Interpreter::Volume(std::string_view tail) {
  const std::string argument = FirstWordOf(tail);
  const int drive =
      argument.size() >= 2 && argument[1] == ':' ? std::toupper(argument[0]) - 'A' : dos_.CurrentDrive();
  if (!dos_.CurrentDirectory(drive)) return Line(kInvalidDrive);
  const auto label = dos_.VolumeLabel(drive);
  const std::string letter(1, static_cast<char>('A' + drive));
  Line(label && !label->empty() ? "\r\n Volume in drive " + letter + " is " + *label
                                : "\r\n Volume in drive " + letter + " has no label");
}

}  // namespace txpc::standins
