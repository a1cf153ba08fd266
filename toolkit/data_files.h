#pragma once
// Data files written whole or not at all, and read with a bound. The new
// contents of a file go to a temporary
// file beside the old one (the same name with the extension "$$$"), which
// takes the old file's place only once it is complete and closed. A write that
// fails (a full disk, a write-protected medium) removes the temporary file and
// leaves the old file as it was, or none where there was none, and the error
// goes on to the caller. A program rewrites every data file of its own through
// WriteFileWhole or MakeFileWhole, never by opening the file itself for output,
// and reads one through ReadDataFile, which takes a line longer than the
// runtime's strings (the runtime's "Out of string space") for a bad file.

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/program.h"

namespace txpc::runtime {
class Files;
}  // namespace txpc::runtime

namespace txpc::toolkit {

// Fills the file opened for output as the given number (PRINT #, WRITE #).
using TextFileWriter = std::function<void(runtime::Files& files, int number)>;
// Creates and fills the file named by the given path (a memory image, a
// binary file), closing it on every way out.
using FileMaker = std::function<void(const std::string& path)>;

// The temporary name a file is written under: its directory and name, the
// extension "$$$" ("C:\TALVEX\TX_NOW.IFO" gives "C:\TALVEX\TX_NOW.$$$").
std::string TemporaryNameFor(std::string_view path);

// Writes a text file whole: opens the temporary file for output as the lowest
// free number, runs write, closes it and puts it in path's place.
void WriteFileWhole(ProgramContext& ctx, std::string_view path, const TextFileWriter& write);
// The same for a file that make creates and closes itself.
void MakeFileWhole(ProgramContext& ctx, std::string_view path, const FileMaker& make);

// Reads a text file opened for input as the lowest free number with read and
// closes it. False, with nothing else done, when a line was too long for a
// string: the caller keeps its defaults as for a missing file. Other errors
// go on to the caller, the file closed.
using TextFileReader = std::function<void(runtime::Files& files, int number)>;
bool ReadDataFile(ProgramContext& ctx, std::string_view path, const TextFileReader& read);

}  // namespace txpc::toolkit
