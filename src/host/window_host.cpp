#include "host/window_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "host/raster.h"

namespace tw {

namespace {

constexpr int screen_width = 640;
constexpr int screen_height = 400;
// The picture has the 4:3 shape of a PC monitor: 640 x 480 at scale 1.
constexpr int monitor_height = 480;
// Presenting from collect_input (a program polling keys without waiting) is limited to this rate.
constexpr TimeUs poll_present_interval_us = 8'000;
// Waits shorter than this are slept precisely instead of through the event queue's millisecond
// timer.
constexpr TimeUs precise_sleep_below_us = 2'000;

// Extended keys: NUL and the scan code the PC's keyboard gives, plain and with Ctrl.
struct ExtendedKey {
  SDL_Keycode key;
  char plain;
  char with_ctrl;
};
constexpr ExtendedKey extended_keys[] = {
    {SDLK_UP, scan_code::up, 0},
    {SDLK_DOWN, scan_code::down, 0},
    {SDLK_LEFT, scan_code::left, scan_code::ctrl_left},
    {SDLK_RIGHT, scan_code::right, scan_code::ctrl_right},
    {SDLK_PAGEUP, scan_code::page_up, static_cast<char>(132)},
    {SDLK_PAGEDOWN, scan_code::page_down, 118},
    {SDLK_HOME, scan_code::home, 119},
    {SDLK_END, scan_code::end, 117},
    {SDLK_INSERT, scan_code::insert, 0},
    {SDLK_DELETE, scan_code::del, 0},
};
// The keypad without Num Lock gives the same keys.
constexpr std::pair<SDL_Keycode, SDL_Keycode> keypad_keys[] = {
    {SDLK_KP_8, SDLK_UP},          {SDLK_KP_2, SDLK_DOWN},   {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT},       {SDLK_KP_9, SDLK_PAGEUP}, {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_7, SDLK_HOME},        {SDLK_KP_1, SDLK_END},    {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
};

// Whether the environment asks for SDL's accelerated renderer (SDL's own variable for the window
// surface's acceleration: anything but empty, "0" or "false").
bool accelerated_renderer_asked() {
  const char* asked = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION");
  return asked != nullptr && *asked != '\0' && std::strcmp(asked, "0") != 0 &&
         SDL_strcasecmp(asked, "false") != 0;
}

}  // namespace

WindowHost::WindowHost(std::filesystem::path screenshot_dir)
    : screenshot_dir_(std::move(screenshot_dir)) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // Without a reachable display SDL falls back to drivers that show nothing; a window nobody sees
  // is no window (unless SDL_VIDEODRIVER asked for one of them).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: no display reachable");
  }
  // The audio device is looked for while the window opens: the first frame never waits for it.
  audio_ = std::make_unique<SdlAudio>([this] { return now_us(); });
  sound_switch_.set_output(audio_.get());
  // Twice the PC's pixels at the monitor's 4:3 shape, 1280 x 960, where the display has room for
  // it; else the largest 4:3 window that fits comfortably.
  int window_width = 2 * screen_width, window_height = 2 * monitor_height;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int room_w = usable.w * 19 / 20, room_h = usable.h * 19 / 20;
    if (window_width > room_w || window_height > room_h) {
      window_width = std::min(room_w, room_h * 4 / 3);
      window_height = window_width * 3 / 4;
    }
    window_width = std::max(window_width, screen_width / 2);
    window_height = std::max(window_height, monitor_height / 2);
  }
  window_ =
      SDL_CreateWindow("Tarnwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                       window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    const std::string error = SDL_GetError();
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, screen_width / 2, monitor_height / 2);
  if (!accelerated_renderer_asked()) {
    // Straight into the window's own pixels (shared memory with the X server), without the
    // OpenGL context SDL would otherwise try first.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
  }
  if (surface_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr)
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ != nullptr)
      screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  screen_width, screen_height);
    if (screen_ == nullptr) {
      const std::string error = SDL_GetError();
      if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
      SDL_DestroyWindow(window_);
      audio_.reset();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("cannot draw in the window: " + error);
    }
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
  }
  SDL_StartTextInput();
}

WindowHost::~WindowHost() {
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  if (screen_ != nullptr) SDL_DestroyTexture(screen_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  audio_.reset();  // before video: SDL's subsystems are counted together
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TimeUs WindowHost::now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void WindowHost::collect_input(Console& console) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_event(console, event);
  const TimeUs now = now_us();
  if (now - last_poll_present_us_ >= poll_present_interval_us) {
    last_poll_present_us_ = now;
    present_if_needed(console);
  }
}

void WindowHost::wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) {
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(console, event);
    present_if_needed(console);
    if (wake_on_key && console.input_ready()) return;
    TimeUs now = now_us();
    if (now >= title_reset_us_) {
      SDL_SetWindowTitle(window_, "Tarnwick");
      title_reset_us_ = forever_us;
    }
    if (now >= deadline_us) return;
    const TimeUs wake =
        std::min({deadline_us, schedule_.next_phase_change(console, now), title_reset_us_});
    const TimeUs sleep_us = wake - now;
    if (sleep_us < precise_sleep_below_us) {
      std::this_thread::sleep_for(std::chrono::microseconds(sleep_us));
      continue;
    }
    const int timeout_ms = static_cast<int>(std::min<TimeUs>(sleep_us / 1000, 60'000));
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handle_event(console, event);
  }
}

void WindowHost::present_if_needed(Console& console) {
  if (!schedule_.take_present(console, now_us(), force_present_)) return;
  const bool whole = force_present_;
  force_present_ = false;
  present(console, whole);
}

void WindowHost::update_layout() {
  int out_w = 0, out_h = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  } else {
    // A new size needs the surface asked for again: the old one is gone.
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return;  // asked again at the next present
    out_w = surface_->w;
    out_h = surface_->h;
    if (surface_->format->format != SDL_PIXELFORMAT_RGB888)
      converted_.assign(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h), 0);
  }
  scaler_.fit(out_w, out_h);
  layout_dirty_ = false;
  if (renderer_ == nullptr) return;
  // Sharp scaling on the card: the pixels first repeated a whole number of times, at least as
  // often as the picture is large (so that the smooth step only ever shrinks), then smoothly
  // fitted, as the software scaler does.
  const SharpScaler::Rect fitted = scaler_.destination();
  const int scale_x = std::max(1, (fitted.width + screen_width - 1) / screen_width);
  const int scale_y = std::max(1, (fitted.height + screen_height - 1) / screen_height);
  if (scaled_ == nullptr || scale_x != scale_x_ || scale_y != scale_y_) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                screen_width * scale_x, screen_height * scale_y);
    if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scale_x_ = scale_x;
    scale_y_ = scale_y;
  }
}

void WindowHost::present(const Console& console, bool whole) {
  const TimeUs now = now_us();
  const auto& changed =
      picture_.update(console, PresentSchedule::blink_on(now), PresentSchedule::cursor_on(now));
  if (layout_dirty_) {
    update_layout();
    if (layout_dirty_) return;  // no surface yet
    whole = true;
  }
  if (!whole && changed.empty()) return;
  if (renderer_ != nullptr)
    present_with_renderer();
  else
    present_on_surface(changed, whole);
}

void WindowHost::present_on_surface(const std::vector<PictureRect>& changed, bool whole) {
  const bool direct = converted_.empty();
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  std::uint32_t* out = direct ? static_cast<std::uint32_t*>(surface_->pixels) : converted_.data();
  const int pitch_pixels = direct ? surface_->pitch / 4 : surface_->w;
  shown_rects_.clear();
  if (whole) {
    for (int y = 0; y < surface_->h; ++y)
      std::fill_n(out + static_cast<std::size_t>(y) * pitch_pixels, surface_->w, 0);
    scaler_.paint(picture_.image(), {0, 0, screen_width, screen_height}, out, pitch_pixels);
    shown_rects_.push_back({0, 0, surface_->w, surface_->h});
  } else {
    for (const PictureRect& rect : changed) {
      const SharpScaler::Rect painted = scaler_.paint(picture_.image(), rect, out, pitch_pixels);
      if (painted.width > 0)
        shown_rects_.push_back({painted.x, painted.y, painted.width, painted.height});
    }
  }
  if (!direct) {
    for (const SDL_Rect& rect : shown_rects_) {
      const std::size_t from = static_cast<std::size_t>(rect.y) * surface_->w + rect.x;
      auto* to = static_cast<std::uint8_t*>(surface_->pixels) +
                 static_cast<std::size_t>(rect.y) * surface_->pitch +
                 static_cast<std::size_t>(rect.x) * surface_->format->BytesPerPixel;
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, converted_.data() + from,
                        surface_->w * 4, surface_->format->format, to, surface_->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (SDL_UpdateWindowSurfaceRects(window_, shown_rects_.data(),
                                   static_cast<int>(shown_rects_.size())) != 0) {
    // The surface went with a change of size whose event is still to come.
    layout_dirty_ = true;
    force_present_ = true;
  }
}

void WindowHost::present_with_renderer() {
  const Image& image = picture_.image();
  SDL_UpdateTexture(screen_, nullptr, image.pixels.data(),
                    image.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SharpScaler::Rect fitted = scaler_.destination();
  const SDL_Rect destination{fitted.x, fitted.y, fitted.width, fitted.height};
  // Whole multiples first, sharp; then the smooth step to the monitor's shape, so that text stays
  // crisp while rows keep their 4:3 height.
  if (scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &destination);
  } else {
    SDL_RenderCopy(renderer_, screen_, nullptr, &destination);
  }
  SDL_RenderPresent(renderer_);
}

void WindowHost::save_screenshot(const Console& console) {
  const TimeUs now = now_us();
  std::error_code error;
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
    const std::filesystem::path path = screenshot_dir_ / name;
    if (std::filesystem::exists(path, error)) continue;
    try {
      write_png(rasterize(console, PresentSchedule::blink_on(now), PresentSchedule::cursor_on(now)),
                path);
      show_title_notice("screenshot saved in " + path.string());
    } catch (const std::exception& e) {
      show_title_notice(std::string("no screenshot: ") + e.what());
    }
    return;
  }
  show_title_notice("no screenshot: 9999 are there already in " + screenshot_dir_.string());
}

void WindowHost::show_title_notice(const std::string& text) {
  constexpr TimeUs notice_us = 4'000'000;
  SDL_SetWindowTitle(window_, ("Tarnwick - " + text).c_str());
  title_reset_us_ = now_us() + notice_us;
}

void WindowHost::handle_event(Console& console, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw SessionEnded{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw SessionEnded{};
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED)
        layout_dirty_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED)
        force_present_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      layout_dirty_ = true;
      force_present_ = true;
      break;
    case SDL_TEXTINPUT:
      // Typed characters, in the user's keyboard layout; those code page 437 lacks are dropped.
      if (const auto bytes = utf8_to_cp437(event.text.text)) {
        for (char ch : *bytes) console.keyboard().push(std::string(1, ch));
      }
      break;
    case SDL_KEYDOWN: handle_key(console, event.key); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        push_mouse(console, MouseAction::click, event.button.x, event.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      int turn = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      if (turn != 0)
        push_mouse(console, turn > 0 ? MouseAction::wheel_up : MouseAction::wheel_down, x, y);
      break;
    }
    default: break;
  }
}

void WindowHost::push_mouse(Console& console, MouseAction action, int x, int y) {
  if (!console.mouse().listening()) return;
  if (layout_dirty_) update_layout();
  // Window points to the renderer's pixels (more of them on a high-density display), then to the
  // 640 x 400 screen inside the picture's rectangle.
  int window_w = 1, window_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  if (renderer_ != nullptr)
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  else
    SDL_GetWindowSizeInPixels(window_, &out_w, &out_h);
  const SharpScaler::Rect fitted = scaler_.destination();
  const long px = static_cast<long>(x) * out_w / std::max(window_w, 1) - fitted.x;
  const long py = static_cast<long>(y) * out_h / std::max(window_h, 1) - fitted.y;
  if (px < 0 || py < 0 || px >= fitted.width || py >= fitted.height) return;
  const long screen_x = px * screen_width / fitted.width;
  const long screen_y = py * screen_height / fitted.height;
  const bool text = console.mode() == ScreenMode::text80;
  const int row = static_cast<int>(screen_y / 16) + 1;
  const int column = static_cast<int>(screen_x / (text ? 8 : 16)) + 1;
  console.mouse().push({action, row, column});
}

void WindowHost::handle_key(Console& console, const SDL_KeyboardEvent& key) {
  const Uint16 mod = key.keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  SDL_Keycode sym = key.keysym.sym;
  Keyboard& keys = console.keyboard();

  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
    if (key.repeat) return;
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layout_dirty_ = true;
    force_present_ = true;
    return;
  }
  if (sym == SDLK_F12) {
    if (!key.repeat) save_screenshot(console);
    return;
  }
  if (sym == SDLK_F11) {
    if (key.repeat) return;
    set_muted(!sound_switch_.muted());
    show_title_notice(sound_switch_.muted() ? "sound off (F11 turns it on)" : "sound on");
    return;
  }
  if (!(mod & KMOD_NUM)) {
    for (const auto& [keypad, same] : keypad_keys)
      if (sym == keypad) sym = same;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: keys.push("\r"); return;
    case SDLK_ESCAPE: keys.push("\x1b"); return;
    case SDLK_BACKSPACE: keys.push("\b"); return;
    case SDLK_TAB: keys.push((mod & KMOD_SHIFT) ? extended_key(15) : std::string("\t")); return;
    default: break;
  }
  for (const ExtendedKey& extended : extended_keys) {
    if (sym != extended.key) continue;
    keys.push(extended_key(ctrl && extended.with_ctrl != 0 ? extended.with_ctrl : extended.plain));
    return;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    keys.push(extended_key(static_cast<char>(scan_code::f1 + (sym - SDLK_F1))));
    return;
  }
  // Ctrl and a letter: control codes 1-26. They bring no text event of their own.
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    keys.push(std::string(1, static_cast<char>(sym - SDLK_a + 1)));
    return;
  }
}

}  // namespace tw
