#pragma once
// The hand-off through APP_RUN.BAT. TX_UTIL never runs an editor, a viewer, a
// tagged program, a user tool, the archiver or the virus scanner while it is in
// memory: it writes APP_RUN.BAT in its home directory, saves its listing in
// TX_NOW.IFO, goes home, switches to the text mode, types "APP_RUN.BAT" and
// Enter into the BIOS keyboard buffer and ends. The command interpreter runs
// the batch, whose last line starts TX_UTIL again.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/file_list.h"
#include "util/utility_state.h"

namespace txpc::util {

// Where TX_UTIL lives and what it lists.
struct HandOffHome {
  std::string_view homePath;   // homeDrive, ":", homeDir, "\"
  std::string_view homeDrive;  // one letter
  std::string_view homeDir;    // a backslash and the path; empty for the root
  std::string_view listSpec;   // saved in TX_NOW.IFO
};

// Where the batch runs its commands. In the listing: the batch changes to the
// listing's drive and directory first and back home afterwards, and TX_UTIL
// leaves UTIL$$$.IFO (edit, view, run program, user tool). At home: neither
// (the ZIP and virus-scan commands).
enum class BatchPlace { kInListing, kAtHome };

// homePath's APP_RUN.BAT anew: "@ECHO OFF", "CLS", in the listing the current
// drive and "CD" with its current directory, the command lines, in the
// listing "CD\", the home drive and "CD" with homeDir, and "TX_UTIL " without
// a line end. Every other line ends in CR LF.
void WriteAppRunBat(UtilContext& ctx, const HandOffHome& home, std::span<const std::string> commands,
                    BatchPlace place);
// The common end of every hand-off, after APP_RUN.BAT is written: TX_NOW.IFO,
// UTIL$$$.IFO in the listing's case, home drive and directory, the text mode,
// the keyboard emptied and "APP_RUN.BAT" with Enter stuffed into it; the
// program ends with exit code 0.
[[noreturn]] void AppRunHandOff(UtilContext& ctx, const HandOffHome& home, BatchPlace place);

// A file or directory name as a batch line must hold it: "%" doubled, so that
// the command interpreter does not take it for a parameter.
std::string BatchName(std::string_view name);

// User tool k of the user page: one batch line for each part of the command
// between "^", a part naming a .BAT in its first 12 characters with "CALL "
// before it. Returns at once when the command is blank.
void RunToolCommand(UtilContext& ctx, std::string_view command, std::string_view homePath,
                    std::string_view homeDrive, std::string_view homeDir, std::string_view listSpec);

// The edit, view and run-program tools on the first tagged file line from
// firstFileLine to lastFileLine. They return only when they refuse (no program
// assigned to the extension, not a program, the switches dialog cancelled);
// otherwise they hand off and end the program. rereadFlag is not used.
void EditWithAssignedEditor(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                            int16_t& rereadFlag, std::string_view homePath, std::string_view listSpec,
                            std::string_view homeDrive, std::string_view homeDir);
void ViewWithAssignedViewer(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                            int16_t& rereadFlag, std::string_view homePath, std::string_view listSpec,
                            std::string_view homeDrive, std::string_view homeDir);
void RunTaggedProgram(UtilContext& ctx, FileList& fileList, int16_t firstFileLine, int16_t lastFileLine,
                      int16_t& rereadFlag, std::string_view homePath, std::string_view listSpec,
                      std::string_view homeDrive, std::string_view homeDir);

}  // namespace txpc::util
