#pragma once
// Where the bytes a printer port prints go on the host: appended to a file, or
// piped into a command (the print spooler), one job at a time.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/result.h"

namespace txpc::machine {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual Result<Done, std::string> Write(uint8_t byte) = 0;
  // The document is complete (printer initialised, a pause, power-off).
  virtual void EndJob() {}
};

// Appends every byte to a host file at once, so nothing printed is lost.
class FilePrinterSink : public PrinterSink {
 public:
  explicit FilePrinterSink(std::filesystem::path file) : file_(std::move(file)) {}
  ~FilePrinterSink() override;
  FilePrinterSink(const FilePrinterSink&) = delete;
  FilePrinterSink& operator=(const FilePrinterSink&) = delete;

  Result<Done, std::string> Write(uint8_t byte) override;

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};

// Starts the command (argv, never through a shell) at a job's first byte and
// feeds it on its standard input; the job ends when that input closes. The
// command's standard output goes to /dev/null (a spooler reports its job
// number there), its error output stays the host's.
class CommandPrinterSink : public PrinterSink {
 public:
  explicit CommandPrinterSink(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~CommandPrinterSink() override;
  CommandPrinterSink(const CommandPrinterSink&) = delete;
  CommandPrinterSink& operator=(const CommandPrinterSink&) = delete;

  Result<Done, std::string> Write(uint8_t byte) override;
  void EndJob() override;

 private:
  Result<Done, std::string> StartJob();

  std::vector<std::string> argv_;
  int fd_ = -1;
  pid_t child_ = -1;
};

}  // namespace txpc::machine
