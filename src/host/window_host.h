#pragma once
// The window frontend: the console's screen in an SDL2 window, pixel for pixel through the shared
// rasterizer, keys as a PC keyboard delivers them, the speaker through SDL audio, real time.
//
// The picture is drawn in software into the window's surface, and only what changed is drawn and
// sent to the display: the text cells (or graphics blocks) that changed, scaled into the window.
// SDL_FRAMEBUFFER_ACCELERATION=1 in the environment chooses SDL's accelerated renderer instead,
// which scales on the graphics card (cheaper for whole-screen changes in a large window, where a
// card is there; dearer to start, and on a machine without one far dearer for every frame).

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/mouse.h"
#include "console/video_memory.h"
#include "host/present_schedule.h"
#include "host/raster.h"
#include "host/sdl_audio.h"
#include "host/sharp_scaler.h"
#include "host/sound_switch.h"

namespace tw {

struct CursorState;

class WindowHost : public Host {
 public:
  static constexpr TimeUs blink_half_period_us = PresentSchedule::blink_half_period_us;
  static constexpr TimeUs cursor_half_period_us = PresentSchedule::cursor_half_period_us;

  // Opens the window; throws std::runtime_error when no window can be opened. F12 saves a
  // screenshot into `screenshot_dir`, F11 mutes and unmutes the speaker; both say so in the
  // window's title for a few seconds.
  explicit WindowHost(std::filesystem::path screenshot_dir);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  TimeUs now_us() override;
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override;
  void collect_input(Console& console) override;
  bool paces_animations() const override { return true; }
  SoundSink* sound() override { return audio_->lacks_device() ? nullptr : &sound_switch_; }
  void set_muted(bool muted) { sound_switch_.set_muted(muted, now_us()); }
  // Reading aloud mixes its voice into this audio output and tells in the title when it cannot.
  SdlAudio& audio() { return *audio_; }
  void notify(const std::string& text) override { show_title_notice(text); }

 private:
  void handle_event(Console& console, const SDL_Event& event);
  void handle_key(Console& console, const SDL_KeyboardEvent& key);
  // A mouse event at window point (x, y), handed to the console at the text cell under it.
  void push_mouse(Console& console, MouseAction action, int x, int y);
  void present_if_needed(Console& console);
  // Draws what changed since the last present (everything when `whole`) and shows it.
  void present(const Console& console, bool whole);
  void present_on_surface(const std::vector<PictureRect>& changed, bool whole);
  void present_with_renderer();
  void update_layout();
  void save_screenshot(const Console& console);
  // A message in the window's title until a few seconds from now.
  void show_title_notice(const std::string& text);

  std::filesystem::path screenshot_dir_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  SDL_Window* window_ = nullptr;
  ScreenPicture picture_;  // 640 x 400, kept up to date cell by cell
  SharpScaler scaler_;     // where the picture lies in the window, and its software scaling
  bool layout_dirty_ = true;
  // The window surface (software), when no renderer is used.
  SDL_Surface* surface_ = nullptr;
  std::vector<std::uint32_t> converted_;  // the output for a surface not of 0x00RRGGBB pixels
  std::vector<SDL_Rect> shown_rects_;
  // The accelerated renderer, when chosen.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // 640 x 400, the rasterizer's pixels
  SDL_Texture* scaled_ = nullptr;  // the screen at whole multiples, sharp, before the last fit
  int scale_x_ = 0, scale_y_ = 0;
  std::unique_ptr<SdlAudio> audio_;  // opened once video is there, on a thread of its own
  SoundSwitch sound_switch_;
  TimeUs title_reset_us_ = forever_us;

  // What was presented last, to present again only when something visible changed.
  PresentSchedule schedule_;
  bool force_present_ = true;
  TimeUs last_poll_present_us_ = 0;
};

}  // namespace tw
