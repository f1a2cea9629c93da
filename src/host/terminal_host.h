#pragma once
// The terminal frontend: the console's screen in a text terminal through ncursesw. Code page 437 is
// shown as Unicode, colours as close to the VGA palette as the terminal allows, graphics screens as
// quadrant blocks with their text as characters. Keys are read in raw mode and decoded to PC keys,
// mouse clicks and wheel turns (where the terminal reports them) to the console's mouse. Keys are read in raw mode and decoded to PC keys.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "host/sdl_audio.h"
#include "host/sound_switch.h"
#include "console/host.h"

struct screen;  // ncurses' SCREEN

namespace tw {

class TerminalHost : public Host {
 public:
  // Takes over the terminal on `in` / `out` (standard input and output by default); throws
  // std::runtime_error when they are not a terminal. The terminal is given back on destruction, on
  // SIGINT, SIGTERM and SIGHUP (which then end the program), and on a crash signal. Ctrl+C typed
  // in raw mode ends the session as QUIT does. F11 mutes and unmutes the speaker.
  explicit TerminalHost(std::FILE* in = stdin, std::FILE* out = stdout);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  TimeUs now_us() override;
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override;
  void collect_input(Console& console) override;
  bool paces_animations() const override { return true; }
  SoundSink* sound() override { return audio_.has_device() ? &sound_switch_ : nullptr; }
  // Without an audio device a beep rings the terminal's bell (unless muted).
  void ring_bell() override;
  void set_muted(bool muted);
  // Reading aloud mixes its voice into this audio output and tells in the corner when it cannot.
  SdlAudio& audio() { return audio_; }
  void notify(const std::string& text) { show_notice(text); }

  // Draws the console now if anything changed (the frontend does this itself whenever it waits).
  void present(Console& console);

 private:
  struct Cell {
    char32_t ch = 0;
    int pair = -1;
    unsigned attributes = 0;
    bool operator==(const Cell&) const = default;
  };
  void setup_colours();
  void setup_keys();
  // Reads every pending key; false when the terminal has gone away.
  void read_keys(Console& console);
  void decode_key(Console& console, int status, wint_t key);
  // Mouse reports are asked of the terminal only while a screen takes the mouse, so that
  // elsewhere the terminal's own selection of text keeps working.
  void update_mouse(const Console& console);
  void decode_mouse(Console& console);
  bool too_small() const;
  void show_too_small();
  void wait_for_size(Console& console);
  void draw_text(const Console& console);
  void draw_graphics(const Console& console);
  void put_cell(int y, int x, char32_t ch, int fg, int bg, bool blink);
  int pair_for(int fg, int bg);
  void sleep_for_input(TimeUs timeout_us);
  // Asks the terminal to grow to at least 80 x 25 (the xterm window-size request) and waits a
  // moment for it to do so; true when it fits now.
  bool ask_to_grow();
  // A brief message in the top right corner of the terminal, never in video memory.
  void show_notice(const std::string& text);
  void draw_notice();

  SdlAudio audio_;
  SoundSwitch sound_switch_{&audio_};
  std::FILE* output_ = nullptr;
  bool mouse_on_ = false;
  std::string notice_;
  TimeUs notice_until_us_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  ::screen* screen_ = nullptr;
  int input_fd_ = 0;
  // Terminal colour number of each VGA colour, and whether bright colours need the bold attribute.
  int colour_of_[16] = {};
  bool bold_for_bright_ = false;
  bool has_colour_ = false;
  std::map<int, int> pairs_;  // (fg, bg) terminal colours -> colour pair
  int next_pair_ = 1;
  std::map<int, char> extended_keys_;  // terminal key code -> PC scan code
  std::vector<Cell> drawn_;            // what each terminal cell shows now
  int drawn_lines_ = 0, drawn_columns_ = 0;
  bool presented_ = false;
  std::uint64_t presented_change_ = 0;
  int cursor_mode_ = -1;
  int presented_cursor_key_ = -1;
};

}  // namespace tw
