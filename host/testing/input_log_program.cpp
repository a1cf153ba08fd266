/*
 * Runs a full-screen logger on the emulated PC, using only BIOS and mouse driver interrupts. After
 * setting text mode it polls the keyboard, then the mouse buttons, until Esc is read. Both polls
 * turn what they find into one text line, which goes to the shared log and to the next row of the
 * screen.
 */
#include "host/testing/input_log_program.h"

#include <cstdio>

#include "machine/machine.h"

namespace txpc::host {
namespace {

constexpr int kFirstLogRow = 2;
constexpr int kLastLogRow = 24;
constexpr uint8_t kTitleAttribute = 0x1F;
constexpr uint8_t kLineAttribute = 0x07;
constexpr uint8_t kEscape = 0x1B;

class InputLog : public machine::Program {
 public:
  explicit InputLog(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}

  void Run(machine::Machine& machine) override {
    machine_ = &machine;
    Call(0x10, 0x0003);  // text mode 80x25
    Print(0, 0, "INPUT LOG: keys and clicks, Esc ends", kTitleAttribute);
    if (Call(0x33, 0x0000).ax == 0xFFFF) Call(0x33, 0x0001);
    for (;;) {
      if (!ReadKeys()) return;
      WatchButtons();
    }
  }

 private:
  machine::Regs Call(uint8_t interrupt, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    machine::Regs regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    machine_->Int(interrupt, regs);
    return regs;
  }

  // INT 10h: each character at its cell through the BIOS, in either screen mode.
  void Print(int row, int column, const std::string& text, uint8_t attribute) {
    // The pointer is hidden while cells change and shown again afterwards, so that it is not drawn
    // over half-written text. The character call does not advance the cursor, hence a cursor move
    // for each one: row 2, column 5 gives DX 0205h.
    Call(0x33, 0x0002);
    for (const char c : text) {
      Call(0x10, 0x0200, 0, 0, static_cast<uint16_t>(row << 8 | column++));
      Call(0x10, static_cast<uint16_t>(0x0900 | static_cast<uint8_t>(c)), attribute, 1);
    }
    Call(0x33, 0x0001);
  }

  void Record(const std::string& line) {
    if (log_) log_->push_back(line);
    // A line holds at most 39 characters, so the padding count stays positive. The spaces wipe
    // what an older, longer line left once the rows wrap from 24 back to 2.
    Print(row_, 0, line + std::string(40 - line.size(), ' '), kLineAttribute);
    row_ = row_ == kLastLogRow ? kFirstLogRow : row_ + 1;
  }

  // False when Esc ends the program.
  bool ReadKeys() {
    // INT 16h AH=01h: ZF set when no key waits.
    if (Call(0x16, 0x0100).Zero()) return true;
    const uint16_t key = Call(0x16, 0x0000).ax;
    const auto ascii = static_cast<uint8_t>(key);
    char line[40];
    std::snprintf(line, sizeof line, "key %04X %c", key, ascii >= 0x20 && ascii < 0x7F ? ascii : '.');
    Record(line);
    // "r" resets the mouse driver, which puts the pointer in the middle.
    if (ascii == 'r' && Call(0x33, 0x0000).ax == 0xFFFF) Call(0x33, 0x0001);
    // Esc is recorded like other keys, as "key 011B .", before it ends the loop.
    return ascii != kEscape;
  }

  void WatchButtons() {
    const machine::Regs state = Call(0x33, 0x0003);
    const int buttons = state.bx & 3;
    for (int bit = 0; bit < 2; ++bit) {
      const bool down = (buttons >> bit & 1) != 0;
      if (down == ((buttons_ >> bit & 1) != 0)) continue;
      char line[40];
      std::snprintf(line, sizeof line, "%s %s at %d,%d", bit == 0 ? "left" : "right", down ? "down" : "up",
                    state.cx, state.dx);
      Record(line);
    }
    // Stored only after both bits are compared: going from 1 to 2 logs "left up", then "right
    // down".
    buttons_ = buttons;
  }

  std::shared_ptr<std::vector<std::string>> log_;
  machine::Machine* machine_ = nullptr;
  int row_ = kFirstLogRow;
  int buttons_ = 0;
};

}  // namespace

void InstallInputLog(machine::ProgramRegistry& registry, std::shared_ptr<std::vector<std::string>> log) {
  registry.Register(kInputLogName, [log] { return std::make_unique<InputLog>(log); });
}

}  // namespace txpc::host
