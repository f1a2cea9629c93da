#pragma once
// The virtual PC console: text and graphics screens over emulated video memory, the keyboard, the
// speaker, the printer port, the clock and the random generator, and DOS file names. Every screen
// of the program is written against this class; a frontend (Host) shows it and feeds it keys.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/keyboard.h"
#include "console/mouse.h"
#include "console/printer.h"
#include "console/reading_aloud.h"
#include "console/speaker.h"
#include "console/speech.h"
#include "console/video_memory.h"

namespace tw {

// The file layer (console/files.h) and the random generator are the console's own, but held apart
// so that the screens including this header do not compile <filesystem> and <random> with it.
class FileSystem;
struct RandomGenerator;

enum class ScreenMode { text80, graphics320 };
enum class LineShape { line, box, filled_box };
enum class PutMode { or_bits = 0, and_bits = 1, inverted = 2, overwrite = 3, xor_bits = 4 };

// A rectangle of graphics pixels taken by get_block: `pixels` holds width x height colour values
// (0-3), row by row.
struct GraphicsBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// A rectangle of graphics pixels, inclusive of its left and top, `width` x `height`.
struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct CursorState {
  int row = 1;     // 1-25
  int column = 1;  // 1-80 (1-40 in graphics mode)
  bool visible = false;
  int first_scan_line = 6;  // shape, scan lines 0-7 of a cell
  int last_scan_line = 7;
};

// Everything a frontend needs to draw the visible screen.
struct DisplayState {
  ScreenMode mode = ScreenMode::text80;
  int visual_page = 0;
  CursorState cursor;
  int graphics_background = 0;  // 0-15
  int graphics_palette = 1;     // 0 or 1
};

class Console {
 public:
  Console(Host& host, FileSystem files);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- screen modes and pages
  void set_mode(ScreenMode mode);  // clears video memory, page 0, cursor 1,1
  ScreenMode mode() const { return display_.mode; }
  void set_pages(int active, int visual);  // text pages 0-3; raises 5 outside
  int active_page() const { return active_page_; }
  int visual_page() const { return display_.visual_page; }
  void copy_page(int from, int to);
  void clear_screen();  // active page in the current background; cursor to 1,1

  // ---- text output
  void locate(int row, int column);  // raises 5 outside the screen
  void locate(int row, int column, bool cursor_visible);
  void locate(int row, int column, bool cursor_visible, int first_scan_line, int last_scan_line);
  void show_cursor(bool visible) { display_.cursor.visible = visible; }
  // Text mode: foreground 0-31 (16-31 blink), background 0-7; a background of 8-15 (the text
  // colours of the configuration reach 15) shows as background - 8. Raises 5 outside 0-31 and 0-15.
  void set_colour(int foreground, int background);
  void set_background(int background) { set_colour(foreground_, background); }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  // Graphics mode: background colour 0-15 and palette 0 or 1.
  void set_graphics_colour(int background, int palette);
  // Writes code page 437 bytes at the cursor, wrapping past the last column; with `line_end` the
  // cursor then goes to column 1 of the next row, and a line end on row 24 scrolls rows 1-24.
  void put_text(std::string_view text, bool line_end = false);
  void put_line(std::string_view text) { put_text(text, true); }
  void put_text_at(int row, int column, std::string_view text) {
    locate(row, column);
    put_text(text);
  }
  int cursor_row() const { return display_.cursor.row; }
  int cursor_column() const { return display_.cursor.column; }
  // Echoed line input at the cursor: Backspace edits, Enter ends (the line end is echoed). The line
  // is at most as long as the row has room for, less one column.
  std::string read_line();

  // ---- keyboard
  // Empty when no key is waiting, else one character or NUL + scan code. A look that finds no key
  // takes one delay step (less when a key comes), so polling loops sleep rather than spin.
  std::string poll_key();
  // Waits (without spinning) until a key is there and returns it.
  std::string read_key();
  void flush_keys();
  // Waits `seconds`; a key ends the wait early and stays unread.
  void wait_seconds(double seconds);
  // Waits n delay steps (an animation pause); keys stay queued.
  void delay_steps(long steps);
  static constexpr TimeUs delay_step_us = 200;
  // Blinks until a key comes and returns it: again and again, `shown_steps` delay steps, then
  // draw(false) (the hidden phase), `hidden_steps` more, draw(true), and a look for a key as
  // poll_key takes it. A frontend that would never show the hidden phase (Host::shows_screen_for)
  // is not woken for it: the screen stays as it is until a key, which is taken where the blinking
  // would have looked for it.
  std::string blink_until_key(long shown_steps, long hidden_steps,
                              const std::function<void(bool shown)>& draw);
  // A pause between the steps of an animation that the program leaves unpaced: a few milliseconds
  // in the window and terminal, nothing in headless runs.
  void animation_pause();
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  const Mouse& mouse() const { return mouse_; }
  // Waits (without spinning) until a key or a mouse event is there, and leaves it queued.
  void wait_for_input();
  // What ends a wait for a key: a key, or in wait_for_input a mouse event as well. Frontends wake
  // the program on it.
  bool input_ready() const { return !keyboard_.empty() || (waiting_for_mouse_ && !mouse_.empty()); }

  // ---- video memory and pictures
  // Writable access marks the screen changed, so a routine that writes cells directly cannot
  // leave the window or terminal showing an old picture. Take it afresh after each wait: writes
  // through a reference kept across a wait are not marked. Readers use the const form.
  VideoMemory& video_memory() {
    mark_changed();
    return video_;
  }
  const VideoMemory& video_memory() const { return video_; }
  // The characters that the 40 x 25 grid of the graphics screen shows, row by row, read back from
  // its pixels (a blank where a cell holds none): see console/graphics_text.h.
  std::array<char, graphics_text_columns * graphics_text_rows> graphics_text() const;
  // A picture file (7-byte header, then the bytes) into video memory at `offset`.
  void load_picture(std::string_view file_name, std::size_t offset);
  void save_picture(std::string_view file_name, std::size_t offset, std::size_t length);
  // The picture bytes of a file, checked, without loading them anywhere.
  std::string read_picture_data(std::string_view file_name);

  // ---- graphics (320 x 200, colours 0-3)
  int point(int x, int y) const;        // -1 off the screen
  void pset(int x, int y, int colour);  // clipped
  void draw_line(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::line,
                 std::optional<std::uint16_t> dash_pattern = std::nullopt);
  void draw_circle(int x, int y, int radius, int colour = 3);
  void flood_fill(int x, int y, int paint_colour, int border_colour);
  GraphicsBlock get_block(int x1, int y1, int x2, int y2) const;
  void put_block(int x, int y, const GraphicsBlock& block, PutMode mode);
  // Where XOR puts have drawn a block over the picture that no second XOR put at the same place has
  // taken away yet: the movable cursors of the graphics screen, which a coarse frontend marks so
  // they stay visible. An XOR put on blank ground (a plain drawing) or one that leaves its place
  // blank (a block put over itself to erase it) is no cursor. Emptied with the screen (a mode, a
  // clear, a picture load); a block drawn over whole (a filled box, another put) is forgotten.
  const std::vector<PixelRect>& xor_blocks() const { return xor_blocks_; }

  // ---- speaker
  void play_tune(std::string_view macro);
  void sound_tone(double frequency_hz, double duration_ticks);
  void beep();
  const Speaker& speaker() const { return speaker_; }

  // ---- printer
  PrinterPort& printer() { return printer_; }
  void printer_write(std::string_view text, bool line_end = true) {
    printer_.write(text, line_end);
  }

  // ---- reading aloud: F9 reads the screen, F9 during the saying stops it (keyboard intake)
  SpeechPort& speech() { return speech_; }
  const SpeechPort& speech() const { return speech_; }
  // What F9 reads of the screen as drawn now (code page 437, one line). Once a key or click has
  // changed the screen it no longer holds, and F9 reads the screen's text rows instead.
  void set_reading(std::string text) { reading_.publish(*this, std::move(text)); }
  // The screen moved its focus (a menu's bar): `text` is what F9 now reads, and when the reading
  // was started on this screen, `focus` is said at once.
  void move_reading(std::string text, std::string_view focus) {
    reading_.move_focus(*this, std::move(text), focus);
  }
  // The same screen told again after it redrew itself unchanged (a menu after a key it refuses):
  // what F9 reads stays what it told, and a reading started on it keeps following it.
  void renew_reading(std::string text) { reading_.renew(*this, std::move(text)); }
  // A framed box just drawn on the active page over the screen (rows and columns of its frame):
  // while it stays, it is read alone and first, and F9 again reads the screen under it.
  void set_reading_box(int top, int left, int bottom, int right) {
    reading_.note_box({active_page_, top, left, bottom, right});
  }
  // Reading aloud on from the start, `notice` said before the first screen.
  void start_reading(std::string notice) { reading_.start(std::move(notice)); }
  // While the reading is on, `text` is said before the next reading (a result the screen that
  // follows does not show).
  void announce_reading(std::string text) { reading_.announce(std::move(text)); }
  bool reading_on() const { return reading_.on(); }
  // The screen's text rows, the box on top first (for a page's copy of the screen in text).
  std::vector<std::string> reading_rows() const { return reading_.rows_box_first(*this); }
  // The one short tone of F9 where there is no voice; it waits for nothing.
  void alert_tone();

  // ---- the focus: where the student's attention is (a menu's bar, a chosen box) while the cursor
  // is hidden, for the hosts that put their cursor there for screen readers and braille displays.
  // Rows and columns of the text screen, or of the graphics screen's 40 x 25 grid; the screen's
  // own cursor, when shown, is the focus instead. Forgotten with the screen (a mode, a clear).
  struct FocusCell {
    int row = 1;
    int column = 1;
    friend bool operator==(const FocusCell&, const FocusCell&) = default;
  };
  void set_focus(int row, int column) { focus_ = FocusCell{row, column}; }
  const std::optional<FocusCell>& focus() const { return focus_; }

  // ---- clock and random numbers
  double clock_seconds();  // seconds since midnight
  // The day on the student's calendar, in whole days since 1970-01-01: the origin day, plus the
  // days the clock has run past midnight since (a headless script's {wait 86400} is a day).
  std::int64_t calendar_day();
  TimeUs now_us() { return host_.now_us(); }
  double random_unit();  // [0, 1)
  // Seeds from the clock, or from the fixed seed when one was set.
  void randomize();
  void set_fixed_seed(std::uint32_t seed) { fixed_seed_ = seed; }

  // ---- files
  FileSystem& files() { return *files_; }

  // ---- for frontends
  const DisplayState& display() const { return display_; }
  Host& host() { return host_; }
  // Bumped whenever video memory or the display state may have changed, so a frontend can skip
  // repainting an unchanged screen.
  std::uint64_t change_count() const { return change_count_; }
  void mark_changed() { ++change_count_; }
  // Epoch offset of the clock for clock_seconds: the wall-clock seconds since midnight at time 0.
  void set_clock_origin(double seconds_since_midnight) { clock_origin_s_ = seconds_since_midnight; }
  // The calendar day (days since 1970-01-01) of the clock's time 0.
  void set_calendar_origin(std::int64_t day) { calendar_origin_day_ = day; }

 private:
  void check_text_position(int row, int column) const;
  void scroll_text_window();
  void put_text_char(std::uint8_t ch);
  void put_graphics_char(std::uint8_t ch);
  void advance_line();
  void scroll_graphics_text_window();
  // A filled box or a put that covers an XOR block whole has drawn over that cursor.
  void forget_xor_blocks_within(const PixelRect& covered);
  // Lets time pass until `deadline_us`; keys stay queued.
  void pause_until(TimeUs deadline_us);
  // The same, ended early by a key.
  void pause_until_key(TimeUs deadline_us);
  // The host's wait and input intake, after the reading aloud has seen whether the screen changed.
  void host_wait_until(TimeUs deadline_us, bool wake_on_key);
  void host_collect_input();
  // A key or click taken by the program.
  void input_taken() { reading_.input_taken(change_count_); }

  Host& host_;
  std::unique_ptr<FileSystem> files_;
  VideoMemory video_{};
  // What graphics_text() last read: each cell's bytes (two on each of its eight pixel rows) and the
  // character they made.
  struct GraphicsTextCache {
    static constexpr std::size_t cell_bytes = 16;
    static constexpr std::size_t cells = graphics_text_columns * graphics_text_rows;
    std::array<std::array<std::uint8_t, cell_bytes>, cells> bytes{};
    std::array<char, cells> text{};
    bool filled = false;
  };
  mutable GraphicsTextCache graphics_text_cache_;
  DisplayState display_;
  std::vector<PixelRect> xor_blocks_;
  int active_page_ = 0;
  int foreground_ = 7;
  int background_ = 0;
  bool wrap_pending_ = false;  // the last column was written; the next character wraps
  Keyboard keyboard_;
  Mouse mouse_;
  bool waiting_for_mouse_ = false;
  Speaker speaker_;
  PrinterPort printer_;
  SpeechPort speech_;
  ReadingAloud reading_;
  std::unique_ptr<RandomGenerator> random_;
  std::optional<std::uint32_t> fixed_seed_;
  std::optional<FocusCell> focus_;
  double clock_origin_s_ = 0;
  std::int64_t calendar_origin_day_ = 0;
  std::uint64_t change_count_ = 0;
};

}  // namespace tw
