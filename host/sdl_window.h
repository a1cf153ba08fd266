#pragma once
// The window front end (SDL2). The machine runs on a thread of its own; this
// window's thread only turns host events into input for the machine's locked
// queues and shows the frames the machine thread hands over. The machine
// thread sleeps in Pace while machine time runs ahead of wall time, so a
// program waiting for a key costs almost nothing.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/front_end.h"
#include "machine/result.h"

namespace txpc::host {

class SdlWindow : public FrontEnd {
 public:
  struct Settings {
    int scale = 2;
    std::filesystem::path screenshotDir;  // F12 saves here
  };

  static machine::Result<std::unique_ptr<SdlWindow>, std::string> Create(const Settings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Window thread: shows frames and sends input until the machine stops.
  void RunEventLoop(MachineInput& input);
  // Machine thread: the machine has stopped; the event loop ends.
  void MachineStopped();

  void Pace(machine::Machine& machine) override;
  bool FrameDue() override;
  void Present(const machine::Frame& frame, std::span<const machine::FrameArea> changed) override;
  void WarpPointer(int x, int y) override;
  void ShowProgramName(const std::string& name) override;
  void Beep() override;

 private:
  using WallClock = std::chrono::steady_clock;

  explicit SdlWindow(const Settings& settings) : settings_(settings) {}
  machine::Result<machine::Done, std::string> Open();
  void Wake();
  void HandleEvent(const SDL_Event& event, MachineInput& input);
  void HandleKey(const SDL_KeyboardEvent& key, MachineInput& input);
  void ShowPendingFrame();
  std::vector<SDL_Rect> ScalePendingAreas();
  void ShowTitleMessage(const std::string& message);
  void EndTitleMessage();
  void SaveScreenshot();
  void StopFinishedTone();

  Settings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* scaled_ = nullptr;  // the frame at the window's size, where its surface's format differs
  Uint32 wakeEvent_ = 0;
  std::atomic<bool> machineStopped_ = false;
  std::atomic<bool> inputSeen_ = false;

  // Handed from the machine thread to the window thread: the latest picture
  // (what F12 saves), its areas the window has not shown yet, and whether the
  // window's surface needs all of it again.
  std::mutex handOverMutex_;
  machine::Frame pendingFrame_;
  machine::FrameChanges pendingAreas_;
  bool framePending_ = false;
  bool redrawAll_ = true;
  std::optional<std::string> pendingTitle_;
  std::optional<std::pair<int, int>> pendingWarp_;  // screen pixels

  // Window thread: the program's title, and when a message in the title
  // gives way to it again.
  std::string programTitle_ = "txpc";
  std::optional<WallClock::time_point> titleMessageEndsAt_;

  // Machine thread: pacing, frame rate and the tone.
  std::optional<WallClock::time_point> wallAnchor_;
  uint64_t machineAnchorUs_ = 0;
  WallClock::time_point lastFrameAt_{};
  int changedFrames_ = 0;  // rendered frames in a row that showed a change
  WallClock::time_point lastInputAt_{};
  SDL_AudioDeviceID audio_ = 0;
  bool audioMissing_ = false;  // the device could not be opened: beeps stay silent
  WallClock::time_point toneEndsAt_{};
};

}  // namespace txpc::host
