#pragma once
// The archiver family and its helpers as registered programs: PKZIP and
// PKUNZIP over Info-ZIP's zip and unzip, ZIP2EXE (a self-extracting .EXE the
// machine runs through PKUNZIP), PKZIPFIX (a repaired copy), MORE (a pager of
// standard input) and SCAN (ClamAV's clamscan with a signature database of
// our own). Each reads its files through DOS and shows DOS paths only.

#include <string_view>

#include "machine/dos/programs.h"

namespace txpc::standins {

inline constexpr std::string_view kZipName = "PKZIP";
inline constexpr std::string_view kUnzipName = "PKUNZIP";
inline constexpr std::string_view kZipToExeName = "ZIP2EXE";
inline constexpr std::string_view kZipFixName = "PKZIPFIX";
inline constexpr std::string_view kMoreName = "MORE";
inline constexpr std::string_view kScanName = "SCAN";

class ZipProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

class UnzipProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

class ZipToExeProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

class ZipFixProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

class MoreProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

class ScanProgram : public machine::Program {
 public:
  void Run(machine::Machine& machine) override;
};

}  // namespace txpc::standins
