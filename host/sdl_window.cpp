#include "host/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "host/sdl_keys.h"
#include "machine/machine.h"
#include "machine/png.h"

namespace txpc::host {
namespace {

using namespace std::chrono_literals;

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;
constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 60);
// Without input for a while and with no change in consecutive frames (a
// program waiting, a blinking cursor), the screen is looked at 20 times a second.
constexpr auto kIdleFrameInterval = std::chrono::microseconds(1'000'000 / 20);
constexpr auto kInputKeepsFastFor = 1s;
// When machine time lags wall time by more than this (a long computation
// without polls), it jumps forward, as the timer ticked on in a real PC.
constexpr auto kMaxLag = 250ms;
// Machine time may run this far ahead before the machine thread sleeps: a few
// polls a wake-up rather than one, and input still arrives within a frame.
constexpr auto kRunAhead = 15ms;
constexpr int kToneRate = 22050;
constexpr int kToneHz = 880;
constexpr auto kToneLength = 120ms;
constexpr Sint16 kToneAmplitude = 4000;
constexpr SDL_Scancode kScreenshotKey = SDL_SCANCODE_F12;
constexpr auto kTitleMessageFor = 2s;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Each frame pixel of the area as a scale x scale block, R,G,B,A bytes turned
// into 0xAARRGGBB.
void ScaleArea(const machine::Frame& frame, machine::FrameArea area, int scale, uint32_t* out,
               int pitchPixels) {
  const int width = (area.right - area.left) * scale;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* in = frame.rgba.data() + static_cast<size_t>(y) * frame.width;
    uint32_t* first =
        out + static_cast<size_t>(y) * scale * pitchPixels + static_cast<size_t>(area.left) * scale;
    uint32_t* at = first;
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t p = in[x];
      const uint32_t native = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
      for (int i = 0; i < scale; ++i) *at++ = native;
    }
    for (int row = 1; row < scale; ++row) {
      std::memcpy(first + static_cast<size_t>(row) * pitchPixels, first, sizeof(uint32_t) * width);
    }
  }
}

// The window's own surface takes the scaled rows as they are when it holds
// 32-bit pixels in the order ScaleRows writes and is as large as the frame.
bool TakesScaledRows(const SDL_Surface* surface, int width, int height) {
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
         format->Bmask == 0x000000FFu && surface->w >= width && surface->h >= height;
}

}  // namespace

machine::Result<std::unique_ptr<SdlWindow>, std::string> SdlWindow::Create(const Settings& settings) {
  std::unique_ptr<SdlWindow> window(new SdlWindow(settings));
  if (machine::Result<machine::Done, std::string> opened = window->Open(); !opened)
    return machine::Fail(opened.Error());
  return window;
}

machine::Result<machine::Done, std::string> SdlWindow::Open() {
  // Probing for a display that is not there prints its own complaints; a
  // driver asked for by name (SDL_VIDEODRIVER=kmsdrm on a console) is tried.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    return machine::Fail(std::string("no display: DISPLAY and WAYLAND_DISPLAY are not set"));
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return machine::Fail(SdlError("SDL's video"));
  // Without a display SDL falls back to drivers that show nothing, and the
  // run would go on unseen; they serve only when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    return machine::Fail("no display answers; SDL found only its " + driver + " video driver");
  }
  // Without sound the beep is silent; everything else works.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  window_ = SDL_CreateWindow("txpc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kStartWidth * settings_.scale, kStartHeight * settings_.scale, 0);
  if (window_ == nullptr) return machine::Fail(SdlError("SDL"));
  // The frames are small: the window's own surface in shared memory shows
  // them for less than an OpenGL driver costs, above all one that renders on
  // the CPU itself, and only the rows that changed are sent.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return machine::Fail(SdlError("SDL's window surface"));
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(window_);
  // The machine draws its own pointer; the host's is hidden over the window.
  SDL_ShowCursor(SDL_DISABLE);
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == static_cast<Uint32>(-1)) return machine::Fail(SdlError("SDL's events"));
  return machine::Done{};
}

SdlWindow::~SdlWindow() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (scaled_ != nullptr) SDL_FreeSurface(scaled_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindow::Wake() {
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void SdlWindow::MachineStopped() {
  machineStopped_ = true;
  Wake();
}

void SdlWindow::RunEventLoop(MachineInput& input) {
  while (!machineStopped_) {
    SDL_Event event;
    // A message in the title waits for its end; otherwise the loop sleeps until an event.
    int timeoutMs = -1;
    if (titleMessageEndsAt_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*titleMessageEndsAt_ - WallClock::now());
      timeoutMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
    }
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
      do {
        HandleEvent(event, input);
      } while (SDL_PollEvent(&event) != 0);
    }
    if (titleMessageEndsAt_ && WallClock::now() >= *titleMessageEndsAt_) EndTitleMessage();
    ShowPendingFrame();
  }
}

void SdlWindow::ShowTitleMessage(const std::string& message) {
  SDL_SetWindowTitle(window_, message.c_str());
  titleMessageEndsAt_ = WallClock::now() + kTitleMessageFor;
}

void SdlWindow::EndTitleMessage() {
  titleMessageEndsAt_.reset();
  SDL_SetWindowTitle(window_, programTitle_.c_str());
}

void SdlWindow::HandleEvent(const SDL_Event& event, MachineInput& input) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN) {
    inputSeen_ = true;
  }
  switch (event.type) {
    case SDL_QUIT:
      input.PowerOff();
      break;
    case SDL_WINDOWEVENT:
      // The window's surface was made again or lost its picture.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        std::lock_guard lock(handOverMutex_);
        redrawAll_ = true;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, input);
      break;
    case SDL_MOUSEMOTION:
      input.PointerMove(event.motion.x / settings_.scale, event.motion.y / settings_.scale);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      if (button < 0) break;
      input.PointerMove(event.button.x / settings_.scale, event.button.y / settings_.scale);
      input.PointerButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key, MachineInput& input) {
  if (key.keysym.scancode == kScreenshotKey) {
    if (key.type == SDL_KEYDOWN && key.repeat == 0) SaveScreenshot();
    return;
  }
  const std::optional<machine::Key> pcKey = KeyForScancode(key.keysym.scancode);
  if (!pcKey) return;
  if (key.type == SDL_KEYUP) {
    input.KeyUp(*pcKey);
    return;
  }
  // Held keys repeat as the host repeats them, as a PC's typematic would.
  const Uint16 mod = key.keysym.mod;
  input.KeyDown(
      machine::KeyStroke{*pcKey, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0});
}

void SdlWindow::ShowPendingFrame() {
  std::optional<std::string> title;
  std::optional<std::pair<int, int>> warp;
  std::vector<SDL_Rect> shown;
  {
    std::lock_guard lock(handOverMutex_);
    title.swap(pendingTitle_);
    warp.swap(pendingWarp_);
    if (framePending_ || redrawAll_) shown = ScalePendingAreas();
    framePending_ = false;
  }
  if (title) {
    programTitle_ = *title;
    if (!titleMessageEndsAt_) SDL_SetWindowTitle(window_, title->c_str());
  }
  // Only a pointer over the window is moved: the user's pointer elsewhere is theirs.
  if (warp && SDL_GetMouseFocus() == window_) {
    const int scale = settings_.scale;
    SDL_WarpMouseInWindow(window_, warp->first * scale + scale / 2, warp->second * scale + scale / 2);
  }
  if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

// With the hand-over locked: the areas the window has not shown yet, scaled
// straight into its surface (through a surface of the frame's format where
// the window's differs); the window's areas to update.
std::vector<SDL_Rect> SdlWindow::ScalePendingAreas() {
  const machine::Frame& frame = pendingFrame_;
  if (frame.width == 0) return {};
  const int scale = settings_.scale;
  const int width = frame.width * scale;
  const int height = frame.height * scale;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (windowWidth != width || windowHeight != height) {
    SDL_SetWindowSize(window_, width, height);
    redrawAll_ = true;
  }
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window == nullptr) return {};
  if (redrawAll_) {
    pendingAreas_.AddAll();
    redrawAll_ = false;
  }
  const bool direct = TakesScaledRows(window, width, height);
  if (!direct && (scaled_ == nullptr || scaled_->w != width || scaled_->h != height)) {
    if (scaled_ != nullptr) SDL_FreeSurface(scaled_);
    scaled_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled_ == nullptr) return {};
  }
  SDL_Surface* target = direct ? window : scaled_;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return {};
  std::vector<SDL_Rect> shown;
  for (const machine::FrameArea area : pendingAreas_.Areas()) {
    ScaleArea(frame, area, scale, static_cast<uint32_t*>(target->pixels), target->pitch / 4);
    shown.push_back(SDL_Rect{area.left * scale, area.top * scale, (area.right - area.left) * scale,
                             (area.bottom - area.top) * scale});
  }
  pendingAreas_.Reset(frame.width, frame.height);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!direct) {
    for (SDL_Rect rect : shown) {
      SDL_Rect to = rect;
      SDL_BlitSurface(scaled_, &rect, window, &to);
    }
  }
  return shown;
}

void SdlWindow::SaveScreenshot() {
  machine::Frame frame;
  {
    std::lock_guard lock(handOverMutex_);
    frame = pendingFrame_;
  }
  if (frame.width == 0) return;
  std::error_code error;
  std::filesystem::create_directories(settings_.screenshotDir, error);
  const std::string stamp = "txpc-" + TimeStamp();
  std::filesystem::path file = settings_.screenshotDir / (stamp + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n) {
    file = settings_.screenshotDir / (stamp + "-" + std::to_string(n) + ".png");
  }
  const machine::Result<machine::Done, std::string> written = WritePng(frame, file);
  ShowTitleMessage(written ? "txpc: saved " + file.string() : "txpc: " + written.Error());
}

void SdlWindow::Pace(machine::Machine& machine) {
  StopFinishedTone();
  const WallClock::time_point now = WallClock::now();
  const uint64_t machineUs = machine.Clock().NowUs();
  if (!wallAnchor_) {
    wallAnchor_ = now;
    machineAnchorUs_ = machineUs;
    return;
  }
  const WallClock::time_point due = *wallAnchor_ + std::chrono::microseconds(machineUs - machineAnchorUs_);
  if (due - now > kRunAhead) {
    std::this_thread::sleep_until(due);
  } else if (due < now && now - due > kMaxLag) {
    machine.AdvanceTime(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now - due).count()));
  }
}

bool SdlWindow::FrameDue() {
  const WallClock::time_point now = WallClock::now();
  if (inputSeen_.exchange(false)) lastInputAt_ = now;
  const bool busy = now - lastInputAt_ < kInputKeepsFastFor || changedFrames_ >= 2;
  const auto interval = busy ? kFrameInterval : kIdleFrameInterval;
  if (now - lastFrameAt_ < interval) return false;
  lastFrameAt_ = now;
  return true;
}

void SdlWindow::Present(const machine::Frame& frame, std::span<const machine::FrameArea> changed) {
  // An unchanged screen costs the window nothing.
  if (changed.empty()) {
    changedFrames_ = 0;
    return;
  }
  ++changedFrames_;
  {
    std::lock_guard lock(handOverMutex_);
    if (pendingFrame_.width != frame.width || pendingFrame_.height != frame.height) {
      pendingFrame_ = frame;
      pendingAreas_.Reset(frame.width, frame.height);
      pendingAreas_.AddAll();
    } else {
      for (const machine::FrameArea& area : changed) {
        for (int y = area.top; y < area.bottom; ++y) {
          const size_t row = static_cast<size_t>(y) * frame.width;
          std::copy(frame.rgba.begin() + row + area.left, frame.rgba.begin() + row + area.right,
                    pendingFrame_.rgba.begin() + row + area.left);
        }
        pendingAreas_.Add(area);
      }
    }
    framePending_ = true;
  }
  Wake();
}

void SdlWindow::WarpPointer(int x, int y) {
  {
    std::lock_guard lock(handOverMutex_);
    pendingWarp_ = std::make_pair(x, y);
  }
  Wake();
}

void SdlWindow::ShowProgramName(const std::string& name) {
  {
    std::lock_guard lock(handOverMutex_);
    pendingTitle_ = name.empty() ? "txpc" : "txpc - " + name;
  }
  Wake();
}

// A short square-wave tone; the audio device is open only while it sounds.
// A device that cannot be opened is not asked again, since the sound library
// complains on standard error at every try.
void SdlWindow::Beep() {
  if (audioMissing_) return;
  if (audio_ == 0) {
    SDL_AudioSpec want{};
    want.freq = kToneRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    audioMissing_ = audio_ == 0;
    if (audioMissing_) return;
    SDL_PauseAudioDevice(audio_, 0);
  }
  const int samples = static_cast<int>(kToneRate * std::chrono::duration<double>(kToneLength).count());
  std::vector<Sint16> tone(samples);
  const int halfPeriod = kToneRate / kToneHz / 2;
  for (int i = 0; i < samples; ++i) tone[i] = (i / halfPeriod) % 2 == 0 ? kToneAmplitude : -kToneAmplitude;
  SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  toneEndsAt_ = WallClock::now() + kToneLength + 100ms;
}

void SdlWindow::StopFinishedTone() {
  if (audio_ == 0 || WallClock::now() < toneEndsAt_ || SDL_GetQueuedAudioSize(audio_) != 0) return;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
}

}  // namespace txpc::host
