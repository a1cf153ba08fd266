#pragma once
// Directory services: change, make, remove and rename a directory, rename a
// file, read a drive's current directory, count and list the subdirectories of
// a directory, list its files as fixed-width lines, and gather the whole
// directory tree of a drive. Each leaves dosErrorNumber for its caller.
//
// Names are texts of 1 to 64 characters (else 64, bad file name); a drive text
// names the drive by its first character, an empty one the current drive.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/address.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit {

// A subdirectory name record: name, dot and extension padded with blanks.
inline constexpr size_t kSubdirNameBytes = 12;
// A file line: name (13), size (8), blank, mm-dd-yy, blank, hh:mm, a or p.
inline constexpr size_t kFileLineBytes = 37;
// The tree list holds indices 1 to 500.
inline constexpr int kTreeEntries = 500;

void ChangeDir(ProgramContext& ctx, std::string_view path);
void MakeDir(ProgramContext& ctx, std::string_view path);
void RemoveDir(ProgramContext& ctx, std::string_view path);
void RenameFile(ProgramContext& ctx, std::string_view oldName, std::string_view newName);
// Renames the last component of path to newName (1 to 12 characters) in its
// parent; the drive's current directory is the one before the call afterwards.
void RenameDir(ProgramContext& ctx, std::string_view path, std::string_view newName);
// "\" and the drive's current directory ("\" for the root); empty on failure.
std::string GetCurDir(ProgramContext& ctx, std::string_view drive);

// Plain subdirectories (attribute exactly 16, not "." or "..") that spec
// matches, at most kMaxCount; a failure gives its number and 0.
int16_t CountSubdirs(ProgramContext& ctx, std::string_view spec);
// elements[0] holds the spec; every directory found (any other attribute bits
// too) goes into the next element, which must hold at least 12 characters:
// its first 12 become the padded name. A missing or shorter element stops the
// listing with 83.
void ListSubdirNames(ProgramContext& ctx, std::span<std::string> elements);
// The directories CountSubdirs counts, as 12-byte records from at; at most
// capacity records, a further directory stops it with 83.
void ListSubdirNamesAt(ProgramContext& ctx, std::string_view spec, machine::FarPtr at, int capacity);
// elements[0] holds the spec; every file found becomes the first 37
// characters of the next element, which must hold at least 37.
void ListFiles(ProgramContext& ctx, std::span<std::string> elements);

// The file line of one directory entry (DOS date and time words).
std::string FileLine(std::string_view name, uint32_t sizeBytes, uint16_t dosDate, uint16_t dosTime);

// list becomes indices 0 to 500 (0 unused), filled from 1 with the drive's
// directories in a pre-order walk (C:\, C:\A, C:\A\B, C:\C ...): the root and
// eight levels below it, at most 500. driveSpec is a drive letter and a colon.
// The current drive and the drive's current directory stay as they were.
void GetTree(ProgramContext& ctx, std::string_view driveSpec, std::vector<std::string>& list);

}  // namespace txpc::toolkit
