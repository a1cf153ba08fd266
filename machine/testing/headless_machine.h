#pragma once
// A machine for tests, run in-process on the test's own thread. Input is
// stamped in machine time and fed when the program polls (keyboard status,
// tick count reads...), so a test gives the same screen run after run and
// never sleeps: machine time is virtual.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/bios/keys.h"
#include "machine/config.h"
#include "machine/dos/processes.h"
#include "machine/machine.h"
#include "machine/result.h"
#include "machine/screen/glyph_finder.h"
#include "machine/screen/screen_text.h"

namespace txpc::machine {

class HeadlessMachine : public MachineHost {
 public:
  using Action = std::function<void(machine::Machine&)>;

  explicit HeadlessMachine(MachineConfig config);
  ~HeadlessMachine() override;
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  // A program waiting for input that no test sends would wait for ever: the
  // machine switches itself off once this much machine time has passed.
  static constexpr uint64_t kRunawayLimitUs = 3600ull * 1'000'000;

  machine::Machine& Machine() { return machine_; }

  // Runs program on this thread as the machine's program, a process with a
  // PSP of its own (so 4Ch ends it, and its files, memory and vectors are
  // given back afterwards); returns when it ends or the machine powers off.
  // Input already due is fed first.
  void Run(const std::function<void(machine::Machine&)>& program);
  // EXECs the registered program whose marker file is at path (4Bh 00h); how
  // it ended, nothing when the machine powered off first, or the EXEC error.
  Result<std::optional<ExitStatus>, DosError> RunProgram(const std::string& path, const std::string& tail);

  // Runs action at the first poll at or after machineUs; actions due at the
  // same time run in the order they were given. The building block of the
  // input methods below.
  void At(uint64_t machineUs, Action action);
  void KeyAt(uint64_t machineUs, KeyStroke stroke);
  void KeyUpAt(uint64_t machineUs, Key key);
  // Every character's key at once, as if pasted: more than the ring holds
  // overflows unless the program reads in between. Throws
  // std::invalid_argument for a character no key types.
  void TypeAt(uint64_t machineUs, std::string_view text);
  void PowerOffAt(uint64_t machineUs);
  // The mouse, when the machine has one: x, y in pixels of the rendered
  // screen (640x480 graphics, 640x400 text); button 0 left, 1 right, 2 middle.
  void MoveAt(uint64_t machineUs, int x, int y);
  void PressAt(uint64_t machineUs, int button);
  void ReleaseAt(uint64_t machineUs, int button);

  // Colour index 0-15 of a 640x480 graphics pixel, decoded from the planes.
  uint8_t PixelIndex(int x, int y);
  // The whole graphics screen as colour indices, as PixelIndex gives them.
  IndexImage GraphicsScreen();
  // A row of the 80x25 text screen (B800h, the active page), CP437 bytes.
  std::string TextRow(int row);
  // Text mode: the text on one row of the text screen. Graphics mode: the text
  // drawn in the ROM's 8x8, 8x14 or 8x16 font (the rule of glyph_finder.h).
  // Both search again only when the screen changed since the last question.
  bool ScreenHasText(std::string_view text);
  // Where text is drawn on the graphics screen in this font (256 glyphs of
  // glyphHeight rows), by the rule of glyph_finder.h.
  std::optional<TextMatch> FindText(std::string_view text, std::span<const uint8_t> font, int glyphHeight,
                                    GlyphLayout layout = {});
  // The screen as the user sees it (mouse pointer included), as a PNG file.
  Result<Done, std::string> Screenshot(const std::filesystem::path& path);
  // A drive's settings while the machine runs, as a user changes them (a
  // diskette taken out, write protection); throws std::out_of_range when the
  // machine has no such drive.
  DriveConfig& DriveSettings(char letter);

  // Beeps the machine made (a full keyboard ring, a program's bell).
  int Beeps() const { return beeps_; }

  void OnPoll(machine::Machine& machine) override;
  void OnBeep(machine::Machine& machine) override;

 private:
  void FeedDueInput();

  machine::Machine machine_;
  std::multimap<uint64_t, Action> input_;
  ScreenTextWatch textWatch_;
  int beeps_ = 0;
};

}  // namespace txpc::machine
