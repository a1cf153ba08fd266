#pragma once
// The ZIP tool as a user meets it: the tools' machine (C:, a fixed D: with
// D:\DEST, a diskette in A:) with archives built in the test, the real
// command interpreter and archivers, and PKZIP and PKUNZIP watched: each run
// records its command tail and the ZIPLIST.DAT it found before it works.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/testing/zip_writer.h"
#include "standins/dos_api.h"
#include "standins/outside/host_process.h"
#include "standins/outside/outside_programs.h"
#include "util/tests/file_tools_fixture.h"

namespace txpc::util::testing {

inline constexpr Cell kZipCell{470, 140};

// The list panel's last text row times 16, for an archive of n entries.
constexpr int PickBottom(int entries) { return 16 * std::min(entries + 7, 20); }

// What an archiver was started with.
struct ArchiverRun {
  std::string tail;
  std::string zipList;  // ZIPLIST.DAT's bytes then; "-" when there was none
  std::string screen;   // the text rows then, one a line
};

class ZipScenario : public ToolsScenario {
 protected:
  ZipScenario() { std::filesystem::create_directories(D("DEST")); }

  // C:\ARC with the given files in this order, listed at start: its first
  // file is on list row 5 (after "..", [-A-], [-B-], [-D-]).
  void ListArc(const std::vector<std::pair<std::string, std::string>>& files) {
    PutDir("ARC");
    for (const auto& [name, bytes] : files) PutBorn("ARC/" + name, bytes);
    PutText("TALVEX/TX_NOW.IFO", "C:\\ARC\\*.*\r\n");
  }
  void PutBorn(const std::string& relative, const std::string& bytes) {
    PutText(relative, bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(kBirthTickMs));
  }
  static std::string Archive(const std::vector<std::pair<std::string, std::string>>& members) {
    machine::testing::ZipLayout layout;
    for (const auto& [name, data] : members) layout.members.emplace_back(name, data);
    return machine::testing::BuildZip(layout);
  }

  void WatchArchivers() {
    Watch(standins::kZipName, zips_, [](machine::Machine& m) { standins::ZipProgram().Run(m); });
    Watch(standins::kUnzipName, unzips_, [](machine::Machine& m) { standins::UnzipProgram().Run(m); });
  }

  // A click on list row i tags its file; the row, not the cursor, decides,
  // so it serves after a command has read the listing again (tags gone).
  void TagRow(int i) { Click(120, 16 * (7 + i) + 8, 0, 400 * kMs); }

  // The ZIP menu's item (0 ZIP Up ... 7 ZIP Options).
  void ZipItem(int item, uint64_t thenUs = 800 * kMs) {
    Press(kZipCell);
    Choose(item, thenUs);
  }
  // The destination: a drive of the menu (0 A: ... 3 D:) and a line of its tree.
  void PickDestination(int drive, int directory, uint64_t thenUs = 8'000 * kMs) {
    Choose(drive, 1'000 * kMs);
    Choose(directory, thenUs);
  }
  // A file written on the host at this point of the run.
  void PutTextNow(const std::string& relative, const std::string& bytes) {
    pc_->At(at_, [this, relative, bytes](machine::Machine&) { PutText(relative, bytes); });
    at_ += 10 * kMs;
  }

  // The members of an archive, as unzip lists them, one a line.
  static std::string Members(const std::filesystem::path& archive) {
    return standins::RunHostProgram({"unzip", "-Z1", archive.string()}, archive.parent_path()).output;
  }

  // Pick-list row r (1 to 13): its tag, and its text in the plain or the cursor's colours.
  std::string PickTag(int r, bool cursor = false) {
    return toolkit::testing::CellsAt(*pc_, 6 + r, 29, 1, 14, cursor ? 1 : 8);
  }
  std::string PickRow(int r, bool cursor = false) {
    return toolkit::testing::CellsAt(*pc_, 6 + r, 33, 21, cursor ? 15 : 7, cursor ? 1 : 8);
  }
  // The tagged totals of a list of n entries: count and size.
  std::string PickedTotals(int entries, int chars = 6) {
    const int y = PickBottom(entries) + 53;
    return toolkit::testing::CellsAtPixel(*pc_, 360, y, chars, 8, 0, 7) + "|" +
           toolkit::testing::CellsAtPixel(*pc_, 424, y, chars, 8, 0, 7);
  }
  std::string Totals(int entries, int chars = 6) {
    const int y = PickBottom(entries) + 53;
    return toolkit::testing::CellsAtPixel(*pc_, 225, y, chars, 8, 0, 7) + "|" +
           toolkit::testing::CellsAtPixel(*pc_, 279, y, chars, 8, 0, 7);
  }
  // The strip's button at x, for a list of n entries: pressed, held for holdUs.
  void HoldButton(int x, int entries, uint64_t holdUs, uint64_t thenUs = 600 * kMs) {
    Move(x + 13, PickBottom(entries) + 7, 50 * kMs);
    pc_->At(at_, [](machine::Machine& machine) { machine.MouseDriver()->HostButton(0, true); });
    pc_->At(at_ + holdUs, [](machine::Machine& machine) { machine.MouseDriver()->HostButton(0, false); });
    at_ += holdUs + thenUs;
  }

  std::vector<ArchiverRun> zips_, unzips_;

 private:
  void Watch(std::string_view name, std::vector<ArchiverRun>& runs, void (*program)(machine::Machine&)) {
    Install(std::string(name), [this, &runs, program](machine::Machine& machine) {
      const std::filesystem::path list = C("TALVEX/ZIPLIST.DAT");
      std::string screen;
      for (int row = 0; row < 25; ++row) screen += pc_->TextRow(row) + "\n";
      runs.push_back({standins::DosApi(machine).CommandTail(),
                      std::filesystem::exists(list) ? HostFile("TALVEX/ZIPLIST.DAT") : "-", screen});
      program(machine);
    });
  }
};

}  // namespace txpc::util::testing
