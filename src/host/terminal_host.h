#pragma once
// The terminal frontend: the console's screen in a text terminal through ncursesw. Code page 437 is
// shown as Unicode, colours as close to the VGA palette as the terminal allows, graphics screens as
// quadrant blocks with their text as characters. Keys are read in raw mode and decoded to PC keys,
// mouse clicks and wheel turns (where the terminal reports them) to the console's mouse.
//
// curses reads the keys and sets the terminal up; the screen is written by this frontend itself,
// cell by cell where it changed, with the terminal's own sequences (terminfo), so that a change
// costs only its cells: the attributes are not reset after each picture and a hidden cursor stays
// where the last cell left it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "host/sdl_audio.h"
#include "host/sound_switch.h"
#include "host/stderr_capture.h"

struct screen;  // ncurses' SCREEN

namespace tw {

class TerminalHost : public Host {
 public:
  // Takes over the terminal on `in` / `out` (standard input and output by default); throws
  // std::runtime_error when they are not a terminal. The terminal is given back on destruction, on
  // SIGINT, SIGTERM and SIGHUP (which then end the program), and on a crash signal. Ctrl+C typed
  // in raw mode ends the session as QUIT does. F11 mutes and unmutes the speaker. What is written
  // on the standard error meanwhile never reaches the screen: its lines are shown in the corner,
  // and written out once the terminal is given back.
  explicit TerminalHost(std::FILE* in = stdin, std::FILE* out = stdout);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  TimeUs now_us() override;
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override;
  void collect_input(Console& console) override;
  bool paces_animations() const override { return true; }
  bool shows_screen_for(TimeUs duration_us) const override {
    return duration_us >= shortest_shown_us;
  }
  // The audio device is looked for at the first tone (or F9, or the bell), not at the start: a
  // silent run, or one muted throughout, loads no audio library.
  SoundSink* sound() override;
  // Without an audio device a beep rings the terminal's bell (unless muted).
  void ring_bell() override;
  void set_muted(bool muted);
  // Reading aloud mixes its voice into this audio output and tells in the corner when it cannot.
  SdlAudio& audio() { return audio_; }
  void notify(const std::string& text) override { show_notice(text); }

  // Draws the console now if anything changed (the frontend does this itself whenever the program
  // looks for a key or waits for shortest_shown_us or longer).
  void present(Console& console);

  // A screen that the program replaces sooner than this is not sent: a terminal shows a few dozen
  // frames a second at best (fewer over a remote link), and the next screen follows at once. So
  // the board token's 20 ms wink between its 200 ms showings costs the terminal nothing: the
  // program does not even wake for it (Console::blink_until_key).
  static constexpr TimeUs shortest_shown_us = 25'000;

 private:
  // One terminal cell: its character, its colours (VGA numbers, -1 where the terminal has none;
  // a blank's foreground is its background) and the attributes it needs.
  struct Cell {
    char32_t ch = 0;
    int foreground = -1, background = -1;
    unsigned attributes = 0;
    bool operator==(const Cell&) const = default;
  };
  // What the terminal was last told: the cursor's place (-1 when unknown) and the colours and
  // attributes that the next character is written in (-1 when unknown).
  struct Pen {
    int y = -1, x = -1;
    int foreground = -1, background = -1;
    unsigned attributes = 0;
    bool known = false;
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
  // Blanks every cell outside the rectangle that the page or picture covers now.
  // The terminal cell (line, column) of the console's focus, or no_focus.
  static constexpr std::pair<int, int> no_focus{-1, -1};
  std::pair<int, int> focus_place(const Console& console) const;
  void blank_around(int top, int left, int rows, int columns);
  void draw_text(const Console& console);
  void draw_graphics(const Console& console);
  void put_cell(int y, int x, char32_t ch, int fg, int bg, bool blink);
  // Adds the sequences that write `cell` at (y, x) to frame_.
  void write_cell(int y, int x, const Cell& cell);
  void move_to(int y, int x);
  void set_pen(const Cell& cell);
  // Sends frame_ to the terminal.
  void send_frame();
  // Blanks the terminal in its default colours; nothing is known of the pen after it.
  void clear_terminal();
  void sleep_for_input(TimeUs timeout_us);
  // Asks the terminal to grow to at least 80 x 25 (the xterm window-size request) and waits a
  // moment for it to do so; true when it fits now.
  bool ask_to_grow();
  // A brief message in the top right corner of the terminal, never in video memory.
  void show_notice(const std::string& text);
  void draw_notice();
  // The first line of what was written on the standard error since the last look, in the corner
  // unless a message of the program's own is there.
  void show_captured_errors();

  // First: it captures the standard error before the audio device is looked for, and gives it
  // back after everything else has gone.
  StderrCapture stderr_capture_;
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
  // The terminal's sequences: colours by VGA number, the attributes, moves and clearing.
  std::string foreground_sgr_[16], background_sgr_[16];
  std::string reset_sgr_, bold_sgr_, blink_sgr_, reverse_sgr_;
  std::string cursor_address_, column_address_, cursor_right_, clear_sequence_;
  // Whether writing the last cell of the last row would scroll the screen.
  bool last_cell_scrolls_ = false;
  Pen pen_;
  std::string frame_;                  // the sequences of the picture being drawn
  std::map<int, char> extended_keys_;  // terminal key code -> PC scan code
  std::vector<Cell> drawn_;            // what each terminal cell shows now
  int drawn_lines_ = 0, drawn_columns_ = 0;
  bool presented_ = false;
  std::uint64_t presented_change_ = 0;
  int cursor_mode_ = -1;
  int presented_cursor_key_ = -1;
};

}  // namespace tw
