#pragma once
// TX_PHON's routines on a headless machine whose C: is laid out as a fresh
// installation: the body runs in the shell directory C:\TALVEX with TX_PHON's
// default settings and its system font loaded, with keys and mouse events
// queued at machine times; record files are written and read back on the host
// by their bytes, and system-font text is checked by its pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/config.h"
#include "machine/interrupts.h"
#include "machine/machine.h"
#include "phone/phone_record.h"
#include "phone/phone_state.h"
#include "runtime/runtime.h"
#include "shellkit/drive_layout.h"
#include "toolkit/file_forms.h"
#include "toolkit/settings.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::phone::testing {

using toolkit::testing::kMs;

// machine::Machine time of one BIOS tick, a little over 54.9 ms.
inline constexpr uint64_t kTickUs = 54'925;

// A record whose first and last names are given, blank-padded, the rest NUL.
inline PhoneRecord Named(std::string_view first, std::string_view last = "") {
  PhoneRecord record;
  record.Set(Field::kFirstName, first);
  record.Set(Field::kLastName, last);
  return record;
}

inline std::string RecordBytes(const std::vector<PhoneRecord>& records) {
  std::string bytes;
  for (const PhoneRecord& r : records) bytes += r.Bytes();
  return bytes;
}

// The stripped first and last names of the records, for messages that can be read.
inline std::string NamesOf(const std::vector<PhoneRecord>& records) {
  std::string names;
  for (const PhoneRecord& r : records)
    names += r.Value(Field::kFirstName) + " " + r.Value(Field::kLastName) + "; ";
  return names;
}

// Records "Person 1" ... "Person n".
inline std::vector<PhoneRecord> People(int n) {
  std::vector<PhoneRecord> records;
  for (int i = 1; i <= n; ++i) records.push_back(Named("Person " + std::to_string(i), "Surname"));
  return records;
}

// Text drawn in a system font (the font file's bytes) with its first cell's
// top left at (x, y), cells pitch apart, double height when tall: every set
// bit of each glyph in ink.
inline ::testing::AssertionResult SystemTextOnScreen(machine::HeadlessMachine& hm, const std::string& font,
                                                     std::string_view text, int x, int y, int pitch, int ink,
                                                     bool tall = false) {
  if (font.size() < toolkit::kMemoryImageHeaderBytes + 4096)
    return ::testing::AssertionFailure() << "no font";
  const int scale = tall ? 2 : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t glyph = toolkit::kMemoryImageHeaderBytes + static_cast<uint8_t>(text[i]) * 16u;
    for (int row = 0; row < 16 * scale; ++row) {
      const auto bits = static_cast<uint8_t>(font[glyph + static_cast<size_t>(row / scale)]);
      for (int bit = 0; bit < 8; ++bit) {
        const int px = x + pitch * static_cast<int>(i) + bit;
        const int py = y + row;
        if (((bits >> (7 - bit)) & 1) && hm.PixelIndex(px, py) != ink) {
          return ::testing::AssertionFailure() << "character " << i << " of \"" << text << "\" at (" << px
                                               << "," << py << ") is " << int{hm.PixelIndex(px, py)};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Answers one INT 21h function on one name (at DS:DX) with "access denied"
// and passes every other request on.
class FailingDos {
 public:
  FailingDos(machine::Machine& pc, uint8_t function, std::string name)
      : pc_(pc), function_(function), name_(std::move(name)), previous_(pc.Interrupts().Vector(0x21)) {
    handle_ = pc.Interrupts().Install([this](machine::Regs& regs) {
      if (regs.Ah() != function_ || NameAt(regs) != name_) {
        pc_.Interrupts().CallAt(previous_, regs);
        return;
      }
      ++failures_;
      regs.ax = 5;
      regs.flags |= machine::Regs::kCarry;
    });
    pc.Interrupts().SetVector(0x21, handle_.Address());
  }
  ~FailingDos() { pc_.Interrupts().SetVector(0x21, previous_); }
  FailingDos(const FailingDos&) = delete;
  FailingDos& operator=(const FailingDos&) = delete;
  int Failures() const { return failures_; }

 private:
  std::string NameAt(const machine::Regs& regs) const {
    std::string name;
    for (uint16_t i = 0; i < 64; ++i) {
      const uint8_t c = pc_.Peek8(regs.ds, static_cast<uint16_t>(regs.dx + i));
      if (c == 0) break;
      name.push_back(static_cast<char>(c));
    }
    return name;
  }

  machine::Machine& pc_;
  uint8_t function_;
  std::string name_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
  int failures_ = 0;
};

class PhonePc {
 public:
  // With LPT1 printing into the file PrinterFile().
  struct WithPrinter {};
  explicit PhonePc(WithPrinter, machine::PrinterState state = machine::PrinterState::kReady)
      : pc_(toolkit::testing::ModalPc::kMonday7March1994,
            [state](machine::MachineConfig& config, const std::filesystem::path& dir) {
              machine::PrinterConfig printer;
              printer.file = dir / "lpt1.out";
              printer.state = state;
              config.printers[0] = printer;
            }) {
    LayOut();
  }
  PhonePc() { LayOut(); }

  // What LPT1 has printed.
  std::string Printed() const {
    const std::filesystem::path file = (pc_.Host() / ".." / "lpt1.out").lexically_normal();
    return std::filesystem::exists(file) ? toolkit::testing::ReadHostFile(file) : std::string();
  }

 private:
  void LayOut() {
    const auto laidOut = shellkit::InitDrive(pc_.Host());
    if (!laidOut) throw std::runtime_error("no drive laid out: " + laidOut.Error());
  }

 public:
  toolkit::testing::ModalPc& Input() { return pc_; }
  machine::HeadlessMachine& Hm() { return pc_.Hm(); }
  machine::Machine& Machine() { return pc_.Machine(); }

  std::filesystem::path HomeFile(std::string_view name) const {
    return pc_.Host("TALVEX") / std::string(name);
  }
  std::string ReadHome(std::string_view name) const { return toolkit::testing::ReadHostFile(HomeFile(name)); }
  void WriteHome(std::string_view name, std::string_view bytes) const {
    toolkit::testing::WriteHostFile(HomeFile(name), bytes);
  }
  void WriteRecords(std::string_view name, const std::vector<PhoneRecord>& records) const {
    WriteHome(name, RecordBytes(records));
  }
  std::vector<PhoneRecord> ReadRecords(std::string_view name) const {
    const std::string bytes = ReadHome(name);
    std::vector<PhoneRecord> records;
    for (size_t at = 0; at + PhoneRecord::kBytes <= bytes.size(); at += PhoneRecord::kBytes)
      records.push_back(PhoneRecord::FromBytes(std::string_view(bytes).substr(at, PhoneRecord::kBytes)));
    return records;
  }

  // The body as a program in the graphics mode, in C:\TALVEX, with the list
  // file listFileName (not opened).
  void Run(const std::function<void(PhoneContext&)>& body, std::string listFileName = "PERSONAL.TXP") {
    pc_.Run([&](toolkit::ProgramContext& program) {
      program.rt.Files().ChDir("\\TALVEX");
      toolkit::ShellSettings settings = toolkit::PhoneDefaults();
      toolkit::LoadFontChecked(program, settings.fontNumber, settings.systemFontPointer);
      PhoneContext ctx{program, settings};
      ctx.list.listFileName = listFileName;
      body(ctx);
    });
  }

  // Text in the system font (TX_PHON's default, font 3) with its first cell's
  // top left at (x, y), cells pitch apart.
  ::testing::AssertionResult SystemTextAt(std::string_view text, int x, int y, int pitch, int ink,
                                          bool tall = false) {
    return SystemTextOnScreen(Hm(), ReadHome("TALVEX3.FNT"), text, x, y, pitch, ink, tall);
  }

  // Every pixel of the rectangle in one colour.
  ::testing::AssertionResult Filled(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Hm().PixelIndex(x, y) != colour) {
          return ::testing::AssertionFailure()
                 << "(" << x << "," << y << ") is " << int{Hm().PixelIndex(x, y)};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  toolkit::testing::ModalPc pc_;
};

}  // namespace txpc::phone::testing
