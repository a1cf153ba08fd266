#pragma once
// The command interpreter: reads command lines at its prompt through DOS
// buffered input (so keys a program stuffed into the keyboard ring before it
// ended are read as typed), runs batch files, internal commands and programs,
// with redirections and pipes. Everything goes through INT 21h, as a DOS
// program's would.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/interrupts.h"
#include "standins/command/command_line.h"
#include "standins/dos_api.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::standins {

class Interpreter {
 public:
  // What the interpreter says of a drive letter that names no drive.
  static constexpr std::string_view kInvalidDrive = "Invalid drive";

  explicit Interpreter(machine::Machine& machine);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The whole life of the program, from its command tail: "/P" stays for
  // good and runs C:\AUTOEXEC.BAT, "/C command" runs one command and ends,
  // "/P /C command" runs that command in place of C:\AUTOEXEC.BAT and stays.
  void Run();

 private:
  struct Batch {
    std::string path;                    // absolute, since the batch may change drive and directory
    std::vector<std::string> arguments;  // %0 first
    size_t offset = 0;
    bool finished = false;  // its last line has been read
  };
  using CommandFunction = void (Interpreter::*)(std::string_view tail);
  struct InternalCommand {
    std::string_view name;
    CommandFunction run;
  };
  static const std::vector<InternalCommand>& InternalCommands();

  // Start-up and the main loop.
  void SetUpEnvironment();
  void InstallHandlers();
  void StepBatch();
  void PromptForLine();
  std::optional<BatchLine> ReadBatchLine(const Batch& batch);
  void PopBatch();
  void DropFinishedBatches();
  void EndAllBatches();
  void StartBatch(const std::string& path, std::string_view name, std::string_view tail, bool call);

  // Running a line: pipes and redirections, then one command.
  void ExecuteLine(std::string_view line);
  void ExecutePipeline(const std::vector<PipelineStage>& stages);
  std::optional<std::string> NewPipeFile();
  machine::Result<std::string, machine::DosError> CreatePipeFile(std::string_view directory);
  bool Redirect(const PipelineStage& stage, std::optional<std::string> pipeIn,
                std::optional<std::string> pipeOut);
  void ExecuteCommand(std::string_view command, bool call = false);
  void RunExternal(const CommandWords& words, bool call);
  std::optional<std::string> FindProgram(std::string_view name);
  std::optional<std::string> FindInDirectory(std::string_view directory, std::string_view name);
  void RunProgram(const std::string& path, std::string_view name, std::string_view tail);
  void AfterBreak();

  // Environment.
  std::optional<std::string> GetVariable(std::string_view name) const;
  void SetVariable(std::string_view name, std::string_view value);
  void WriteEnvironmentBlock();

  // Output.
  void Out(std::string_view text);
  void Line(std::string_view text);
  std::string PromptText();
  std::string CurrentPath(int drive);
  std::string Absolute(std::string_view path);

  // INT 24h and INT 23h handlers.
  void OnCriticalError(machine::Regs& regs);
  void OnBreak(machine::Regs& regs);

  // Internal commands (internal_commands.cpp, file_commands.cpp).
  void Call(std::string_view tail);
  void ChangeDirectory(std::string_view tail);
  void ClearScreen(std::string_view tail);
  void Copy(std::string_view tail);
  void Delete(std::string_view tail);
  void Directory(std::string_view tail);
  void Echo(std::string_view tail);
  void Exit(std::string_view tail);
  void Goto(std::string_view tail);
  void If(std::string_view tail);
  void MakeDirectory(std::string_view tail);
  void Path(std::string_view tail);
  void Pause(std::string_view tail);
  void Prompt(std::string_view tail);
  void Remark(std::string_view tail);
  void Rename(std::string_view tail);
  void RemoveDirectory(std::string_view tail);
  void Set(std::string_view tail);
  void Shift(std::string_view tail);
  void Type(std::string_view tail);
  void Version(std::string_view tail);
  void Volume(std::string_view tail);

  // Helpers of the file commands.
  bool ConfirmDeleteAll(std::string_view spec);
  std::string FilesSpec(std::string_view argument);
  bool CopyOne(const std::string& source, const std::string& target, bool append);
  void DirectoryListing(const std::string& spec, bool wide, bool pause);

  machine::Machine& machine_;
  DosApi dos_;
  std::vector<std::string> environment_;
  uint16_t environmentSegment_ = 0;
  uint16_t environmentParagraphs_ = 0;
  std::vector<Batch> batches_;
  bool echo_ = true;
  bool permanent_ = false;
  bool exitRequested_ = false;
  bool breakRequested_ = false;
  int errorLevel_ = 0;
  uint16_t psp_ = 0;
  int pipeSerial_ = 0;
  machine::ServiceHandle criticalHandler_;
  machine::ServiceHandle breakHandler_;
};

}  // namespace txpc::standins
