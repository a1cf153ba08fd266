/*
 * Carries out the current step of a script on each poll, judging waits and time-outs by machine
 * time alone. Poll loops over Step, whose handlers return true when the next step may start in the
 * same poll and false when control has to go back to the machine. A handler that finishes calls
 * Advance, which clears the per-step progress; one still waiting keeps that progress in the
 * members and is entered again on a later poll. Fail ends the script by setting failure_, which
 * stops Poll's loop through Finished.
 */
#include "host/script_player.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "host/cp437.h"
#include "machine/bios/bios_data.h"
#include "machine/bios/keyboard.h"
#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/png.h"
#include "machine/screen/screen_text.h"

namespace txpc::host {
namespace {

// Equal head and tail mean an empty ring. Both are read afresh from machine memory, so a program
// that flushes the ring itself is noticed too.
bool KeyboardRingEmpty(machine::Machine& machine) {
  return machine.Memory().Read16(machine::bios_data::kKeyboardHead) ==
         machine.Memory().Read16(machine::bios_data::kKeyboardTail);
}

void Keystroke(MachineInput& input, const machine::KeyStroke& stroke) {
  input.KeyDown(stroke);
  input.KeyUp(stroke.key);
}

std::string Seconds(uint64_t us) {
  const uint64_t tenths = us / 100'000;
  // Cuts to whole tenths without rounding: 1'550'000 us gives "1.5s", 10'000'000 gives "10s", and
  // anything under 100'000 gives "0s".
  return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + "s";
}

// A system font file: a memory image (FDh, segment, offset, length, data)
// holding 256 glyphs of 8x16 pixels.
machine::Result<std::vector<uint8_t>, std::string> LoadSystemFont(const std::filesystem::path& file) {
  constexpr size_t kHeaderBytes = 7;
  constexpr size_t kGlyphBytes = 256 * 16;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return machine::Fail(
        "cannot read the font " + file.string() +
        (std::filesystem::is_directory(file, error) ? ": it is a directory" : ": no such file"));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return machine::Fail("cannot read the font " + file.string());
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The size test comes first so that bytes 5 and 6, the low and high byte of the length, can be
  // read. Data beyond the first 4096 glyph bytes is accepted and dropped.
  if (bytes.size() < kHeaderBytes + kGlyphBytes ||
      (bytes[5] | bytes[6] << 8) < static_cast<int>(kGlyphBytes)) {
    return machine::Fail("the font " + file.string() + " does not hold 256 glyphs of 8x16");
  }
  return std::vector<uint8_t>(bytes.begin() + kHeaderBytes, bytes.begin() + kHeaderBytes + kGlyphBytes);
}

}  // namespace

void ScriptPlayer::Poll(machine::Machine& machine, MachineInput& input) {
  // The next step starts once the hand has let the modifiers go.
  ReleaseTakenModifiers(machine, input, machine.Clock().NowUs());
  // This also holds after the last step: Finished stays false while modifiers are down, so polling
  // must go on until they are released.
  if (!heldModifiers_.empty()) return;
  while (!Finished() && machine.Clock().NowUs() >= resumeAtUs_) {
    if (!Step(machine, input, steps_[next_])) return;
  }
}

// resumeAtUs_ is left alone on purpose: kWait sets it just before calling here, and clearing it
// would cancel the wait.
void ScriptPlayer::Advance() {
  ++next_;
  typed_ = 0;
  buttonHeld_ = false;
  deadlineUs_.reset();
  emptyPollsAtEmptyRing_.reset();
  nextTextCheckUs_ = 0;
}

// next_ does not move, so CurrentLine still gives the failed step.
void ScriptPlayer::Fail(const ScriptStep& step, const std::string& why) {
  failure_ = "script line " + std::to_string(step.line) + ": " + why;
}

bool ScriptPlayer::Step(machine::Machine& machine, MachineInput& input, const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  const uint64_t now = machine.Clock().NowUs();
  switch (step.kind) {
    case Kind::kWait:
      // Counted from the poll that reaches the step: a 500ms wait reached at 1'200'000 us ends at
      // the first poll at or after 1'700'000.
      resumeAtUs_ = now + step.durationUs;
      Advance();
      return false;
    case Kind::kKey:
      return Key(machine, input, step);
    case Kind::kType:
      return Type(machine, input, step);
    case Kind::kMove:
      input.PointerMove(step.x, step.y);
      break;
    case Kind::kPress:
    case Kind::kRelease:
      input.PointerButton(step.button, step.kind == Kind::kPress);
      break;
    case Kind::kClick:
      return Click(input, step, now);
    case Kind::kKeysTaken:
      return KeysTaken(machine, step, now);
    case Kind::kUntilText:
      return UntilText(machine, step, now);
    case Kind::kShot:
      return Shot(machine, step);
    case Kind::kPowerOff:
      input.PowerOff();
      Advance();
      return false;
  }
  Advance();
  return true;
}

// The key goes in when the ring is empty, with its own modifiers pressed first.
bool ScriptPlayer::Key(machine::Machine& machine, MachineInput& input, const ScriptStep& step) {
  if (!KeyboardRingEmpty(machine)) return false;
  const std::pair<bool, machine::Key> modifiers[] = {{step.key.shift, machine::Key::kLeftShift},
                                                     {step.key.ctrl, machine::Key::kLeftCtrl},
                                                     {step.key.alt, machine::Key::kLeftAlt}};
  for (const auto& [held, key] : modifiers) {
    if (!held) continue;
    input.KeyDown(machine::KeyStroke{key});
    heldModifiers_.push_back(key);
  }
  modifiersSentAtUs_ = machine.Clock().NowUs();
  // The key itself goes up at once; only the modifiers stay down, for ReleaseTakenModifiers to let
  // go in later polls.
  Keystroke(input, step.key);
  Advance();
  return false;
}

void ScriptPlayer::ReleaseTakenModifiers(machine::Machine& machine, MachineInput& input, uint64_t now) {
  if (heldModifiers_.empty()) return;
  // The key reaches the ring at the machine's next interrupt point, so the
  // ring counts as emptied only once the key has had time to arrive.
  if (!modifiersTakenAtUs_) {
    // Sent at 1'000'000 us, the key counts as taken at the first poll from 1'050'000 on that finds
    // the ring empty; if that is 1'060'000, the modifiers go up from 1'110'000 on.
    if (now >= modifiersSentAtUs_ + kModifierHoldUs && KeyboardRingEmpty(machine)) modifiersTakenAtUs_ = now;
    return;
  }
  if (now < *modifiersTakenAtUs_ + kModifierHoldUs) return;
  for (const machine::Key key : heldModifiers_) input.KeyUp(key);
  heldModifiers_.clear();
  modifiersTakenAtUs_.reset();
}

// One character a poll, each when the ring is empty.
bool ScriptPlayer::Type(machine::Machine& machine, MachineInput& input, const ScriptStep& step) {
  if (typed_ < step.text.size()) {
    if (!KeyboardRingEmpty(machine)) return false;
    // A character without a keystroke is skipped but still uses up its poll.
    if (const auto stroke = machine::KeyStrokeForChar(step.text[typed_])) Keystroke(input, *stroke);
    ++typed_;
    return false;
  }
  // The last character may still be in the ring here; a step that needs it taken has to check for
  // itself.
  Advance();
  return true;
}

bool ScriptPlayer::Click(MachineInput& input, const ScriptStep& step, uint64_t now) {
  // Entered twice: the first pass presses and sets resumeAtUs_, which keeps Poll from coming back
  // for the release until the hold is over.
  if (!buttonHeld_) {
    input.PointerMove(step.x, step.y);
    input.PointerButton(step.button, true);
    buttonHeld_ = true;
    resumeAtUs_ = now + kClickHoldUs;
    return false;
  }
  input.PointerButton(step.button, false);
  Advance();
  return false;
}

// The ring is empty, and since it was the program has asked for a key and
// found none: it is back in its input loop, past any redraw that empties the
// type-ahead, and the next key sent is read, not dropped.
bool ScriptPlayer::KeysTaken(machine::Machine& machine, const ScriptStep& step, uint64_t now) {
  if (!deadlineUs_) deadlineUs_ = now + step.durationUs;
  const uint64_t emptyPolls = machine.Keyboard().EmptyRingPolls();
  if (!KeyboardRingEmpty(machine)) {
    emptyPollsAtEmptyRing_.reset();
  } else if (!emptyPollsAtEmptyRing_) {
    // Notes the count as a baseline: if it is 40 now, the step passes once it reads 41 with the
    // ring still empty. Keys arriving in between discard the baseline.
    emptyPollsAtEmptyRing_ = emptyPolls;
  } else if (emptyPolls > *emptyPollsAtEmptyRing_) {
    Advance();
    return true;
  }
  if (now >= *deadlineUs_) {
    Fail(step, "the program did not take the keys within " + Seconds(step.durationUs) + " of machine time");
  }
  return false;
}

bool ScriptPlayer::UntilText(machine::Machine& machine, const ScriptStep& step, uint64_t now) {
  if (!deadlineUs_) deadlineUs_ = now + step.durationUs;
  // The deadline overrides the check interval, so a last look is taken before failing: with a 70ms
  // time-out, looks fall due at 0, 50 and 70ms, not 100.
  if (now < nextTextCheckUs_ && now < *deadlineUs_) return false;
  nextTextCheckUs_ = now + kTextCheckUs;
  std::vector<machine::NamedFont> fonts;
  if (!step.file.empty()) {
    auto cached = fonts_.find(step.file);
    if (cached == fonts_.end()) {
      machine::Result<std::vector<uint8_t>, std::string> loaded = LoadSystemFont(step.file);
      if (!loaded) {
        // An unreadable font fails the script at once, without waiting for the deadline.
        Fail(step, loaded.Error());
        return false;
      }
      // Kept for the player's lifetime, so later steps naming the same path do not read the file
      // again.
      cached = fonts_.emplace(step.file, std::move(*loaded)).first;
    }
    fonts.push_back(machine::NamedFont{step.file.filename().string(), cached->second, 16});
  }
  if (textWatch_.HasText(machine, step.text, fonts)) {
    Advance();
    return true;
  }
  if (now >= *deadlineUs_) {
    Fail(step, "\"" + Cp437ToUtf8(step.text) + "\" did not appear on the screen within " +
                   Seconds(step.durationUs) + " of machine time (looked in " +
                   machine::TextSearchPlaces(machine, fonts) + ")");
  }
  return false;
}

bool ScriptPlayer::Shot(machine::Machine& machine, const ScriptStep& step) {
  machine::Frame frame;
  machine.RenderFrame(frame);
  if (const machine::Result<machine::Done, std::string> written = WritePng(frame, step.file); !written) {
    Fail(step, written.Error());
    return false;
  }
  Advance();
  return true;
}

}  // namespace txpc::host
