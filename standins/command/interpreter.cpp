#include "standins/command/interpreter.h"

#include <algorithm>

#include "machine/dos/psp.h"
#include "machine/machine.h"
#include "shellkit/drive_layout.h"

namespace txpc::standins {
namespace {

constexpr std::string_view kAutoexecPath = "C:\\AUTOEXEC.BAT";
constexpr std::string_view kDefaultPrompt = "$P$G";
// Command lines are taken whole up to what DOS buffered input can hold.
constexpr int kMaxLineChars = 254;
constexpr size_t kBatchChunkBytes = 512;
constexpr int kMaxPipeTries = 1000;

bool IsExecutableExtension(std::string_view extension) {
  return extension == "COM" || extension == "EXE" || extension == "BAT";
}

std::string ExtensionOf(std::string_view name) {
  const size_t slash = name.find_last_of("\\:");
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = base.find('.');
  return dot == std::string_view::npos ? std::string{} : UpperCase(base.substr(dot + 1));
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == ':')
    return std::string(directory) + std::string(name);
  return std::string(directory) + "\\" + std::string(name);
}

uint16_t ParagraphsFor(size_t bytes) { return static_cast<uint16_t>((bytes + 15) / 16); }

void PutBlock(machine::Memory& memory, uint16_t segment, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    memory.Write8(machine::Linear(segment, 0) + static_cast<uint32_t>(i), bytes[i]);
}

}  // namespace

Interpreter::Interpreter(machine::Machine& machine) : machine_(machine), dos_(machine) {}

Interpreter::~Interpreter() = default;

void Interpreter::Run() {
  psp_ = dos_.CurrentPsp();
  const std::string tail = dos_.CommandLine();
  std::optional<std::string> command;
  for (size_t at = tail.find('/'); at != std::string::npos; at = tail.find('/', at + 1)) {
    const char option = static_cast<char>(
        std::toupper(static_cast<unsigned char>(at + 1 < tail.size() ? tail[at + 1] : ' ')));
    if (option == 'P') permanent_ = true;
    if (option == 'C') {
      command = std::string(TrimBlanks(std::string_view(tail).substr(at + 2)));
      break;
    }
  }
  SetUpEnvironment();
  InstallHandlers();
  if (command) {
    ExecuteLine(*command);
    if (!permanent_) {
      while (!batches_.empty()) StepBatch();
      return;
    }
  } else if (permanent_ && dos_.Attributes(kAutoexecPath)) {
    StartBatch(std::string(kAutoexecPath), kAutoexecPath, "", false);
  }
  while (!exitRequested_) {
    if (!batches_.empty()) {
      StepBatch();
    } else {
      PromptForLine();
    }
  }
}

// The first interpreter of the machine gets an empty environment: it names
// itself, the program directories, the directory for pipe files and the prompt.
void Interpreter::SetUpEnvironment() {
  environment_ = dos_.Environment();
  // CMDLINE was this interpreter's own line; each child gets its own.
  std::erase_if(environment_,
                [](const std::string& entry) { return UpperCase(entry.substr(0, 8)) == "CMDLINE="; });
  const std::pair<std::string_view, std::string> defaults[] = {
      {"COMSPEC", std::string(shellkit::kCommandInterpreterPath)},
      {"PATH",
       std::string(shellkit::kShellDirectory) + ";" + std::string(shellkit::kOutsideProgramsDirectory)},
      {"TEMP", std::string(shellkit::kTempDirectory)},
      {"PROMPT", std::string(kDefaultPrompt)},
  };
  for (const auto& [name, value] : defaults) {
    if (!GetVariable(name)) environment_.push_back(std::string(name) + "=" + value);
  }
  WriteEnvironmentBlock();
}

void Interpreter::InstallHandlers() {
  machine::Interrupts& vectors = machine_.Interrupts();
  criticalHandler_ = vectors.Install([this](machine::Regs& regs) { OnCriticalError(regs); });
  breakHandler_ = vectors.Install([this](machine::Regs& regs) { OnBreak(regs); });
  // Through 25h, so that DOS puts the old handlers back when the interpreter ends.
  dos_.SetVector(0x24, criticalHandler_.Address());
  dos_.SetVector(0x23, breakHandler_.Address());
}

void Interpreter::PromptForLine() {
  Out(PromptText());
  const std::string line = dos_.ReadLine(kMaxLineChars);
  Out("\n");
  // Ctrl-C at the prompt only started the line again.
  breakRequested_ = false;
  if (TrimSeparators(line).empty()) return;
  ExecuteLine(line);
  Out("\r\n");
}

// One line of the running batch. A batch whose last line has been read is
// marked finished before that line runs, so that a program it starts may
// rewrite it without its being read again.
void Interpreter::StepBatch() {
  if (batches_.back().finished) return PopBatch();
  const auto line = ReadBatchLine(batches_.back());
  if (!line) return PopBatch();
  Batch& batch = batches_.back();
  batch.offset = line->next;
  batch.finished = line->last;
  if (LabelOf(line->text)) return;
  const std::string text = ExpandBatchLine(line->text, batch.arguments,
                                           [this](std::string_view name) { return GetVariable(name); });
  std::string_view command = text;
  while (!command.empty() && IsSeparator(command.front())) command.remove_prefix(1);
  const bool silent = !command.empty() && command.front() == '@';
  if (silent) command.remove_prefix(1);
  if (echo_ && !silent && !TrimSeparators(command).empty())
    Out("\r\n" + PromptText() + std::string(command) + "\r\n");
  ExecuteLine(command);
  if (breakRequested_) AfterBreak();
}

// Opens the batch for each line, as DOS does, so that changes to it are seen.
std::optional<BatchLine> Interpreter::ReadBatchLine(const Batch& batch) {
  const auto handle = dos_.Open(batch.path, DosApi::Access::kRead);
  if (!handle) {
    Line("Batch file missing");
    return std::nullopt;
  }
  std::optional<BatchLine> line;
  if (dos_.Seek(*handle, static_cast<uint32_t>(batch.offset), DosApi::Whence::kStart)) {
    // The bytes from the offset on, read until a whole line is in them.
    std::string bytes;
    while (true) {
      const auto chunk = dos_.Read(*handle, kBatchChunkBytes);
      if (!chunk) break;
      const bool complete = chunk->size() < kBatchChunkBytes;
      bytes += *chunk;
      line = TakeBatchLine(bytes, 0, complete);
      if (line || complete) break;
    }
  }
  dos_.Close(*handle);
  if (line) line->next += batch.offset;
  return line;
}

// The echo state is the batches' own: once the last one ends, it is on again.
void Interpreter::PopBatch() {
  batches_.pop_back();
  if (batches_.empty()) echo_ = true;
}

void Interpreter::DropFinishedBatches() {
  while (!batches_.empty() && batches_.back().finished) PopBatch();
}

void Interpreter::EndAllBatches() {
  batches_.clear();
  echo_ = true;
}

// A batch started without CALL takes the place of the running one.
void Interpreter::StartBatch(const std::string& path, std::string_view name, std::string_view tail,
                             bool call) {
  Batch batch{.path = Absolute(path), .arguments = {std::string(name)}};
  for (std::string& word : SplitWords(tail)) batch.arguments.push_back(std::move(word));
  DropFinishedBatches();
  if (!call && !batches_.empty()) {
    batches_.back() = std::move(batch);
  } else {
    batches_.push_back(std::move(batch));
  }
}

void Interpreter::ExecuteLine(std::string_view line) {
  if (TrimSeparators(line).empty()) return;
  // A remark takes no redirection.
  const auto isInternal = [](std::string_view name) { return name == "REM"; };
  if (SplitCommand(line, isInternal).internal) return;
  const auto stages = ParsePipeline(line);
  if (!stages) return Line(stages.Error());
  const PipelineStage& first = stages->front();
  if (stages->size() == 1 && !first.input && !first.output) return ExecuteCommand(first.command);
  ExecutePipeline(*stages);
}

// Each command of a pipe writes a temporary file in TEMP that the next one reads.
void Interpreter::ExecutePipeline(const std::vector<PipelineStage>& stages) {
  std::vector<std::string> pipes;
  for (size_t i = 0; i + 1 < stages.size(); ++i) {
    const std::optional<std::string> created = NewPipeFile();
    if (!created) {
      Line("Intermediate file error during pipe");
      for (const std::string& pipe : pipes) (void)dos_.Delete(pipe);
      return;
    }
    pipes.push_back(*created);
  }
  for (size_t i = 0; i < stages.size(); ++i) {
    const auto in = i > 0 ? std::optional<std::string>(pipes[i - 1]) : std::nullopt;
    const auto out = i + 1 < stages.size() ? std::optional<std::string>(pipes[i]) : std::nullopt;
    if (!Redirect(stages[i], in, out)) break;
  }
  for (const std::string& pipe : pipes) (void)dos_.Delete(pipe);
}

// A new file in TEMP, or in the root of the drive the system started from
// when TEMP is not set or cannot be used. A critical error has had its
// answer from the user already: the pipe ends without a second question.
std::optional<std::string> Interpreter::NewPipeFile() {
  const std::optional<std::string> temp = GetVariable("TEMP");
  if (temp && !temp->empty()) {
    const auto made = CreatePipeFile(*temp);
    if (made) return *made;
    if (made.Error() == machine::DosError::kFailOnInt24 || made.Error() == machine::DosError::kFileExists)
      return std::nullopt;
  }
  const std::string comspec = GetVariable("COMSPEC").value_or("");
  const char boot = comspec.size() >= 2 && comspec[1] == ':' ? comspec[0] : 'C';
  const auto made = CreatePipeFile(std::string{boot, ':', '\\'});
  return made ? std::optional<std::string>(*made) : std::nullopt;
}

// Tries new names in a directory while the ones tried exist.
machine::Result<std::string, machine::DosError> Interpreter::CreatePipeFile(std::string_view directory) {
  for (int tries = 0; tries < kMaxPipeTries; ++tries) {
    const std::string name =
        JoinPath(directory, "PIPE" + std::to_string(1000 + (pipeSerial_++ % 9000)) + ".$$$");
    const auto handle = dos_.CreateNew(name);
    if (handle) {
      dos_.Close(*handle);
      return name;
    }
    if (handle.Error() != machine::DosError::kFileExists) return machine::Fail(handle.Error());
  }
  return machine::Fail(machine::DosError::kFileExists);
}

// Runs one stage with standard input and output on its files, then puts the
// interpreter's own handles back.
bool Interpreter::Redirect(const PipelineStage& stage, std::optional<std::string> pipeIn,
                           std::optional<std::string> pipeOut) {
  const std::optional<std::string> inName = pipeIn ? pipeIn : stage.input;
  const std::optional<std::string> outName = pipeOut ? pipeOut : stage.output;
  std::optional<uint16_t> inFile, outFile;
  if (inName) {
    const auto handle = dos_.Open(*inName, DosApi::Access::kRead);
    if (!handle) {
      Line("File not found");
      return false;
    }
    inFile = *handle;
  }
  if (outName) {
    auto handle =
        machine::Result<uint16_t, machine::DosError>(machine::Fail(machine::DosError::kFileNotFound));
    if (stage.append && !pipeOut) {
      handle = dos_.Open(*outName, DosApi::Access::kWrite);
      if (handle) (void)dos_.Seek(*handle, 0, DosApi::Whence::kEnd);
    }
    if (!handle) handle = dos_.Create(*outName);
    if (!handle) {
      if (inFile) dos_.Close(*inFile);
      Line("File creation error");
      return false;
    }
    outFile = *handle;
  }
  const auto swap = [this](std::optional<uint16_t> file, uint16_t standard) -> std::optional<uint16_t> {
    if (!file) return std::nullopt;
    const auto saved = dos_.Duplicate(standard);
    (void)dos_.ForceDuplicate(*file, standard);
    dos_.Close(*file);
    return saved ? std::optional<uint16_t>(*saved) : std::nullopt;
  };
  const auto restore = [this](std::optional<uint16_t> saved, uint16_t standard) {
    if (!saved) return;
    (void)dos_.ForceDuplicate(*saved, standard);
    dos_.Close(*saved);
  };
  const auto savedIn = swap(inFile, kStdIn);
  const auto savedOut = swap(outFile, kStdOut);
  ExecuteCommand(stage.command);
  restore(savedOut, kStdOut);
  restore(savedIn, kStdIn);
  return true;
}

void Interpreter::ExecuteCommand(std::string_view command, bool call) {
  const auto isInternal = [](std::string_view name) {
    const auto& commands = InternalCommands();
    return std::any_of(commands.begin(), commands.end(),
                       [&](const InternalCommand& c) { return c.name == name; });
  };
  const CommandWords words = SplitCommand(command, isInternal);
  if (words.drive) {
    if (!dos_.SelectDrive(*words.drive - 'A')) Line(kInvalidDrive);
    return;
  }
  if (words.name.empty()) {
    if (!TrimSeparators(words.tail).empty()) Line("Bad command or file name");
    return;
  }
  if (words.internal) {
    for (const InternalCommand& internal : InternalCommands()) {
      if (internal.name == words.name) return (this->*internal.run)(words.tail);
    }
  }
  RunExternal(words, call);
}

void Interpreter::RunExternal(const CommandWords& words, bool call) {
  const auto path = FindProgram(words.name);
  if (!path) return Line("Bad command or file name");
  if (ExtensionOf(*path) == "BAT") return StartBatch(*path, words.name, words.tail, call);
  DropFinishedBatches();
  RunProgram(*path, words.name, words.tail);
}

// The current directory, then each directory of PATH; a name with a
// directory is looked for there alone. .COM before .EXE before .BAT.
std::optional<std::string> Interpreter::FindProgram(std::string_view name) {
  if (HasWildcards(name)) return std::nullopt;
  const std::string extension = ExtensionOf(name);
  if (!extension.empty() && !IsExecutableExtension(extension)) return std::nullopt;
  const size_t slash = name.find_last_of("\\:");
  if (slash != std::string_view::npos)
    return FindInDirectory(name.substr(0, slash + 1), name.substr(slash + 1));
  if (auto found = FindInDirectory("", name)) return found;
  const std::string path = GetVariable("PATH").value_or("");
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find(';', start), path.size());
    const std::string_view directory = TrimBlanks(std::string_view(path).substr(start, end - start));
    if (!directory.empty()) {
      if (auto found = FindInDirectory(directory, name)) return found;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> Interpreter::FindInDirectory(std::string_view directory, std::string_view name) {
  std::vector<std::string> candidates;
  if (!ExtensionOf(name).empty()) {
    candidates.emplace_back(name);
  } else {
    for (const char* extension : {".COM", ".EXE", ".BAT"})
      candidates.push_back(std::string(name) + extension);
  }
  for (const std::string& candidate : candidates) {
    const std::string spec = JoinPath(directory, candidate);
    if (const auto found = dos_.FindFirst(spec, kHidden | kSystem)) return JoinPath(directory, found->name);
  }
  return std::nullopt;
}

// Every program gets its whole command line in the variable CMDLINE of its
// environment, so that a tail longer than the PSP holds reaches it uncut.
void Interpreter::RunProgram(const std::string& path, std::string_view name, std::string_view tail) {
  std::vector<std::string> strings = environment_;
  strings.push_back("CMDLINE=" + std::string(name) + std::string(tail));
  const std::vector<uint8_t> block = machine::EnvironmentBlock(strings, std::nullopt);
  const auto segment = dos_.Allocate(ParagraphsFor(block.size()));
  if (!segment) return Line("Insufficient memory");
  PutBlock(machine_.Memory(), *segment, block);
  const auto started = dos_.Exec(path, tail, *segment);
  dos_.Free(*segment);
  if (!started) {
    switch (started.Error()) {
      case machine::DosError::kBadFormat:
        return Line("Cannot run " + UpperCase(path) + ": it is not a program of this machine");
      case machine::DosError::kNotEnoughMemory:
        return Line("Program too big to fit in memory");
      case machine::DosError::kFileNotFound:
      case machine::DosError::kPathNotFound:
        return Line("Bad command or file name");
      default:
        return Line("Cannot execute " + UpperCase(path));
    }
  }
  const uint16_t status = dos_.ExitStatus();
  errorLevel_ = status & 0xFF;
  // A program ended by Ctrl-C asks whether the batch goes on.
  if ((status >> 8) == 1) breakRequested_ = true;
}

void Interpreter::AfterBreak() {
  breakRequested_ = false;
  if (batches_.empty()) return;
  Out("Terminate batch job (Y/N)? ");
  while (true) {
    const char answer = static_cast<char>(std::toupper(dos_.ReadKey()));
    if (answer != 'Y' && answer != 'N') continue;
    Out(std::string{answer, '\r', '\n'});
    if (answer == 'Y') EndAllBatches();
    return;
  }
}

std::optional<std::string> Interpreter::GetVariable(std::string_view name) const {
  const std::string wanted = UpperCase(name) + "=";
  for (const std::string& entry : environment_) {
    if (UpperCase(entry.substr(0, wanted.size())) == wanted) return entry.substr(wanted.size());
  }
  return std::nullopt;
}

// An empty value removes the variable.
void Interpreter::SetVariable(std::string_view name, std::string_view value) {
  const std::string wanted = UpperCase(name) + "=";
  std::erase_if(environment_, [&](const std::string& entry) {
    return UpperCase(entry.substr(0, wanted.size())) == wanted;
  });
  if (!value.empty()) environment_.push_back(wanted + std::string(value));
  WriteEnvironmentBlock();
}

// The interpreter's environment in a block of its own memory, which every
// program it starts gets a copy of; the PSP names it, as DOS's does.
void Interpreter::WriteEnvironmentBlock() {
  const std::vector<uint8_t> block = machine::EnvironmentBlock(environment_, std::nullopt);
  const uint16_t paragraphs = ParagraphsFor(block.size());
  if (paragraphs > environmentParagraphs_) {
    if (environmentSegment_ != 0) dos_.Free(environmentSegment_);
    const auto segment = dos_.Allocate(paragraphs);
    environmentSegment_ = segment ? *segment : 0;
    environmentParagraphs_ = segment ? paragraphs : 0;
    if (!segment) return;
  }
  PutBlock(machine_.Memory(), environmentSegment_, block);
  machine_.Poke16(psp_, machine::psp::kEnvironment, environmentSegment_);
}

void Interpreter::Out(std::string_view text) { (void)dos_.Write(kStdOut, text); }

void Interpreter::Line(std::string_view text) { Out(std::string(text) + "\r\n"); }

std::string Interpreter::CurrentPath(int drive) {
  const auto directory = dos_.CurrentDirectory(drive);
  std::string path{static_cast<char>('A' + drive), ':', '\\'};
  return directory ? path + *directory : path;
}

std::string Interpreter::Absolute(std::string_view path) {
  return AbsolutePath(path, static_cast<char>('A' + dos_.CurrentDrive()), [this](char drive) {
    const auto current = dos_.CurrentDirectory(drive - 'A');
    return current ? *current : std::string{};
  });
}

// $P path, $G >, $L <, $B |, $Q =, $N drive, $_ new line, $E escape, $H
// backspace, $$ dollar; other codes show nothing.
std::string Interpreter::PromptText() {
  const std::string format = GetVariable("PROMPT").value_or("$N$G");
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$' || i + 1 == format.size()) {
      out.push_back(format[i]);
      continue;
    }
    switch (std::toupper(static_cast<unsigned char>(format[++i]))) {
      case 'P':
        out += CurrentPath(dos_.CurrentDrive());
        break;
      case 'G':
        out += '>';
        break;
      case 'L':
        out += '<';
        break;
      case 'B':
        out += '|';
        break;
      case 'Q':
        out += '=';
        break;
      case 'N':
        out += static_cast<char>('A' + dos_.CurrentDrive());
        break;
      case '_':
        out += "\r\n";
        break;
      case 'E':
        out += '\x1B';
        break;
      case 'H':
        out += '\b';
        break;
      case '$':
        out += '$';
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace txpc::standins
