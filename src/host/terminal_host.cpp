#include "host/terminal_host.h"

#define NCURSES_NOMACROS
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "host/curses_library.h"
#include "host/raster.h"
#include "host/terminal_picture.h"

namespace tw {

namespace {

constexpr int page_columns = 80;
constexpr int page_rows = 25;
// VGA numbers colours blue-green-red from bit 0, curses red-green-blue: 1 and 4, 3 and 6 swap.
constexpr int vga_to_curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr char ctrl_c = 3;
constexpr TimeUs notice_us = 2'000'000;
// How long a terminal may take to honour the request to grow.
constexpr TimeUs grow_wait_us = 400'000;
// Our own codes for keys that terminfo names but curses has no code for.
constexpr int first_own_key_code = KEY_MAX + 1;

// The terminal to give back when a signal ends the program, and what to write to it first: the
// screen is written past curses, so curses knows neither the attributes nor the cursor's place.
volatile std::sig_atomic_t terminal_taken = 0;
int restore_fd = -1;
// The real standard error, put back so that what a crash or a signal makes the program say reaches
// the terminal once it is given back.
int real_stderr_fd = -1;
char restore_sequence[64] = {};
std::size_t restore_length = 0;

void restore_terminal() {
  if (terminal_taken) {
    terminal_taken = 0;
    if (restore_fd >= 0 && restore_length > 0 &&
        write(restore_fd, restore_sequence, restore_length) < 0) {
      // nothing more can be done for a terminal that is gone
    }
    endwin();
  }
  if (real_stderr_fd >= 0) dup2(real_stderr_fd, 2);
}

// Cell attributes.
constexpr unsigned bold_attribute = 1, blink_attribute = 2, reverse_attribute = 4;

// The quadrant characters (U+2596-U+259F and the halves), each with the mask of its set quarters
// (upper left 1, upper right 2, lower left 4, lower right 8): a quadrant in one pair of colours
// is its complement in the pair swapped.
constexpr std::pair<char32_t, int> quadrant_masks[] = {
    {U'\u2598', 1},  {U'\u259D', 2},  {U'\u2580', 3},  {U'\u2596', 4},  {U'\u258C', 5},
    {U'\u259E', 6},  {U'\u259B', 7},  {U'\u2597', 8},  {U'\u259A', 9},  {U'\u2590', 10},
    {U'\u259C', 11}, {U'\u2584', 12}, {U'\u2599', 13}, {U'\u259F', 14},
};

char32_t quadrant_complement(char32_t ch) {
  for (const auto& [quadrant, mask] : quadrant_masks)
    if (quadrant == ch)
      for (const auto& [other, other_mask] : quadrant_masks)
        if (other_mask == 15 - mask) return other;
  return 0;
}

// Two SGR sequences (CSI ... m) as one.
std::string joined_sgr(const std::string& first, const std::string& second) {
  const auto is_sgr = [](const std::string& s) {
    return s.size() > 3 && s.compare(0, 2, "\x1b[") == 0 && s.back() == 'm' &&
           s.find_first_not_of("0123456789;", 2) == s.size() - 1;
  };
  if (!is_sgr(first) || !is_sgr(second)) return first + second;
  return first.substr(0, first.size() - 1) + ";" + second.substr(2);
}

extern "C" void on_exit_signal(int signal_number) {
  restore_terminal();
  _exit(128 + signal_number);
}

extern "C" void on_crash_signal(int signal_number) {
  restore_terminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

constexpr int exit_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The index of the 256-colour palette nearest to 0xRRGGBB, from its 6 x 6 x 6 cube (whose colours
// do not depend on the user's theme, unlike the first 16).
int nearest_256_colour(std::uint32_t rgb) {
  static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  auto level = [](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
    return best;
  };
  const int r = level(static_cast<int>(rgb >> 16 & 0xFF));
  const int g = level(static_cast<int>(rgb >> 8 & 0xFF));
  const int b = level(static_cast<int>(rgb & 0xFF));
  return 16 + 36 * r + 6 * g + b;
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string terminfo_string(const char* capability) {
  const char* value = tigetstr(const_cast<char*>(capability));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// A terminfo string with its parameters filled in, or "" when the terminal has none.
std::string terminfo_with(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) return {};
  const char* value = curses_tiparm(capability.c_str(), first, second);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

TerminalHost::TerminalHost(std::FILE* in, std::FILE* out)
    : audio_([this] { return now_us(); }, false) {
  if (!isatty(fileno(in)) || !isatty(fileno(out)))
    throw std::runtime_error("the terminal frontend needs a terminal (or use --headless)");
  std::setlocale(LC_CTYPE, "");
  if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  input_fd_ = fileno(in);
  output_ = out;
  open_curses();
  set_escdelay(25);  // Esc alone must not wait a second for a key sequence that never comes
  screen_ = newterm(nullptr, out, in);
  if (screen_ == nullptr) throw std::runtime_error("cannot use this terminal (check $TERM)");
  set_term(screen_);
  terminal_taken = 1;
  for (int signal_number : exit_signals) std::signal(signal_number, on_exit_signal);
  for (int signal_number : crash_signals) std::signal(signal_number, on_crash_signal);
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Y, ... reach the program as keys
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  setup_colours();
  setup_keys();
  mouseinterval(0);  // a press is a click at once: no wait to tell clicks from drags
  curs_set(0);
  cursor_mode_ = 0;
  reset_sgr_ = terminfo_string("sgr0");
  bold_sgr_ = terminfo_string("bold");
  blink_sgr_ = terminfo_string("blink");
  reverse_sgr_ = terminfo_string("rev");
  cursor_address_ = terminfo_string("cup");
  column_address_ = terminfo_string("hpa");
  cursor_right_ = terminfo_string("cuf");
  clear_sequence_ = terminfo_string("clear");
  if (clear_sequence_.empty()) clear_sequence_ = "\x1b[H\x1b[2J";
  last_cell_scrolls_ =
      tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
  const std::string goodbye = reset_sgr_ + terminfo_with(cursor_address_, LINES - 1, 0);
  restore_length = std::min(goodbye.size(), sizeof restore_sequence);
  std::memcpy(restore_sequence, goodbye.data(), restore_length);
  restore_fd = fileno(out);
  real_stderr_fd = stderr_capture_.real_stderr();
  // curses sends what setting up wrote, and clears the screen, once; it draws nothing after that
  // but the message of a terminal too small.
  wrefresh(stdscr);
}

TerminalHost::~TerminalHost() {
  if (screen_ == nullptr) return;
  if (mouse_on_) mousemask(0, nullptr);
  curs_set(1);
  restore_terminal();
  for (int signal_number : exit_signals) std::signal(signal_number, SIG_DFL);
  for (int signal_number : crash_signals) std::signal(signal_number, SIG_DFL);
  real_stderr_fd = -1;
  delscreen(screen_);
}

TimeUs TerminalHost::now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void TerminalHost::setup_colours() {
  has_colour_ = has_colors();
  if (!has_colour_) return;
  start_color();
  if (COLORS >= 256 && can_change_color()) {
    // Colours 16-31 become the exact VGA palette; the terminal's own 16 are left alone.
    for (int i = 0; i < 16; ++i) {
      const std::uint32_t rgb = vga_colour(i);
      auto scale = [](std::uint32_t v) { return static_cast<short>((v & 0xFF) * 1000 / 255); };
      init_color(static_cast<short>(16 + i), scale(rgb >> 16), scale(rgb >> 8), scale(rgb));
      colour_of_[i] = 16 + i;
    }
  } else if (COLORS >= 256) {
    for (int i = 0; i < 16; ++i) colour_of_[i] = nearest_256_colour(vga_colour(i));
  } else {
    for (int i = 0; i < 16; ++i)
      colour_of_[i] = vga_to_curses[i & 7] + (COLORS >= 16 && i >= 8 ? 8 : 0);
    bold_for_bright_ = COLORS < 16;
  }
  const std::string set_foreground = terminfo_string("setaf");
  const std::string set_background = terminfo_string("setab");
  for (int i = 0; i < 16; ++i) {
    foreground_sgr_[i] = terminfo_with(set_foreground, colour_of_[i]);
    background_sgr_[i] = terminfo_with(set_background, colour_of_[i]);
  }
}

void TerminalHost::setup_keys() {
  // Ctrl with the cursor keys: the terminal's own sequences, as terminfo names them.
  struct Named {
    const char* capability;
    char scan;
  };
  static constexpr Named named[] = {
      {"kLFT5", scan_code::ctrl_left},
      {"kRIT5", scan_code::ctrl_right},
      {"kHOM5", 119},
      {"kEND5", 117},
      {"kPRV5", static_cast<char>(132)},
      {"kNXT5", 118},
  };
  int own_code = first_own_key_code;
  for (const Named& key : named) {
    const std::string sequence = terminfo_string(key.capability);
    if (sequence.empty()) continue;
    int code = key_defined(sequence.c_str());
    if (code <= 0) {
      code = own_code++;
      define_key(sequence.c_str(), code);
    }
    extended_keys_[code] = key.scan;
  }
}

void TerminalHost::put_cell(int y, int x, char32_t ch, int fg, int bg, bool blink) {
  if (bold_for_bright_ && bg >= 8) bg -= 8;
  Cell cell{ch, fg, bg, 0};
  if (bold_for_bright_ && fg >= 8) cell.attributes |= bold_attribute;
  if (blink) cell.attributes |= blink_attribute;
  if (!has_colour_) {
    if (bg != 0) cell.attributes |= reverse_attribute;
    cell.foreground = cell.background = -1;
  }
  if (ch == U' ' && !(cell.attributes & reverse_attribute)) cell.foreground = cell.background;
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn_columns_) +
                         static_cast<std::size_t>(x);
  if (at < drawn_.size() && drawn_[at] == cell) return;
  if (at < drawn_.size()) drawn_[at] = cell;
  write_cell(y, x, cell);
}

void TerminalHost::write_cell(int y, int x, const Cell& cell) {
  if (last_cell_scrolls_ && y == LINES - 1 && x == COLS - 1) return;
  Cell shown = cell;
  if (cell.attributes == 0 && pen_.known) {
    // A quadrant may be written as its complement in the colours swapped, whichever needs fewer
    // colour changes from the pen.
    const char32_t complement = quadrant_complement(cell.ch);
    const auto changes = [&](int fg, int bg) {
      return (fg != pen_.foreground) + (bg != pen_.background);
    };
    if (complement != 0 &&
        changes(cell.background, cell.foreground) < changes(cell.foreground, cell.background))
      shown = {complement, cell.background, cell.foreground, 0};
  }
  move_to(y, x);
  set_pen(shown);
  frame_ += utf8_of(shown.ch);
  ++pen_.x;
  if (pen_.x >= COLS) pen_.x = pen_.y = -1;  // at the margin terminals differ
}

void TerminalHost::move_to(int y, int x) {
  if (pen_.y == y && pen_.x == x) return;
  std::string move = terminfo_with(cursor_address_, y, x);
  if (pen_.y == y && pen_.x >= 0) {
    // Along the row a column address or a move right may be shorter.
    for (std::string shorter :
         {terminfo_with(column_address_, x),
          x > pen_.x ? terminfo_with(cursor_right_, x - pen_.x) : std::string()})
      if (!shorter.empty() && shorter.size() < move.size()) move = shorter;
  }
  frame_ += move;
  pen_.y = y;
  pen_.x = x;
}

void TerminalHost::set_pen(const Cell& cell) {
  // A blank shows its background only.
  const bool needs_foreground = cell.ch != U' ' || (cell.attributes & reverse_attribute);
  if (!pen_.known || (pen_.attributes & ~cell.attributes) != 0 ||
      (cell.background < 0 && pen_.background >= 0) ||
      (needs_foreground && cell.foreground < 0 && pen_.foreground >= 0)) {
    // An attribute, or a colour back to the terminal's own, ends only with all of them.
    frame_ += reset_sgr_;
    pen_.known = true;
    pen_.attributes = 0;
    pen_.foreground = pen_.background = -1;
  }
  const unsigned added = cell.attributes & ~pen_.attributes;
  if (added & bold_attribute) frame_ += bold_sgr_;
  if (added & blink_attribute) frame_ += blink_sgr_;
  if (added & reverse_attribute) frame_ += reverse_sgr_;
  pen_.attributes = cell.attributes;
  std::string colours;
  if (cell.foreground >= 0 && needs_foreground && cell.foreground != pen_.foreground) {
    colours = foreground_sgr_[cell.foreground & 15];
    pen_.foreground = cell.foreground;
  }
  if (cell.background >= 0 && cell.background != pen_.background) {
    colours = joined_sgr(colours, background_sgr_[cell.background & 15]);
    pen_.background = cell.background;
  }
  frame_ += colours;
}

void TerminalHost::send_frame() {
  std::size_t sent = 0;
  const int fd = fileno(output_);
  while (sent < frame_.size()) {
    const ssize_t wrote = write(fd, frame_.data() + sent, frame_.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && errno == EAGAIN) {
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, 100);
      continue;
    }
    if (wrote <= 0) throw SessionEnded{};  // the terminal is gone
    sent += static_cast<std::size_t>(wrote);
  }
  frame_.clear();
}

void TerminalHost::clear_terminal() {
  frame_ += reset_sgr_ + clear_sequence_;
  pen_ = Pen{0, 0, -1, -1, 0, true};
}

bool TerminalHost::too_small() const { return COLS < page_columns || LINES < page_rows; }

void TerminalHost::show_too_small() {
  // curses draws the message over the whole terminal, in its default colours.
  frame_ += reset_sgr_;
  send_frame();
  pen_ = Pen{};
  clearok(curscr, TRUE);
  werase(stdscr);
  drawn_.assign(drawn_.size(), Cell{});
  const std::string lines[] = {
      "Tarnwick needs a terminal of at least 80 x 25.",
      "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
      "Please make it larger.",
  };
  const int top = std::max(0, LINES / 2 - 1);
  for (int i = 0; i < 3; ++i) {
    const int length = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + i, std::max(0, (COLS - length) / 2), lines[i].c_str(), COLS);
  }
  curs_set(0);
  cursor_mode_ = 0;
  wrefresh(stdscr);
}

bool TerminalHost::ask_to_grow() {
  std::fprintf(output_, "\x1b[8;%d;%dt", std::max(LINES, page_rows), std::max(COLS, page_columns));
  std::fflush(output_);
  const TimeUs until = now_us() + grow_wait_us;
  while (too_small() && now_us() < until) {
    sleep_for_input(std::min<TimeUs>(50'000, until - now_us()));
    wint_t key = 0;
    int status;
    while ((status = wget_wch(stdscr, &key)) != ERR) {
      if (status != KEY_CODE_YES && key == static_cast<wint_t>(ctrl_c)) throw SessionEnded{};
    }
  }
  return !too_small();
}

void TerminalHost::wait_for_size(Console& console) {
  // Most terminals open at 80 x 24: ask for one row more before giving the message.
  if (!ask_to_grow()) {
    // The program is held until the screen fits; keys typed meanwhile are not for it (Ctrl+C
    // still ends it).
    show_too_small();
    while (too_small()) {
      sleep_for_input(forever_us);
      wint_t key = 0;
      int status;
      while ((status = wget_wch(stdscr, &key)) != ERR) {
        if (status == KEY_CODE_YES && key == KEY_RESIZE) show_too_small();
        if (status != KEY_CODE_YES && key == static_cast<wint_t>(ctrl_c)) throw SessionEnded{};
      }
    }
  }
  presented_ = false;
  present(console);
}

void TerminalHost::present(Console& console) {
  update_mouse(console);
  if (too_small()) return;
  const CursorState& cursor = console.display().cursor;
  const bool text = console.mode() == ScreenMode::text80;
  // Where the hidden cursor goes so that screen readers and braille displays follow the focus.
  const std::pair<int, int> focus = text && cursor.visible ? no_focus : focus_place(console);
  const int cursor_key =
      text && cursor.visible
          ? ((cursor.row * 100 + cursor.column) * 8 + (cursor.first_scan_line & 7)) * 8 +
                (cursor.last_scan_line & 7)
      : focus != no_focus ? -1 - (focus.first * 1000 + focus.second)
                          : 0;
  if (!notice_.empty() && now_us() >= notice_until_us_) {
    notice_.clear();
    presented_ = false;  // repaint what the notice covered
  }
  if (presented_ && presented_change_ == console.change_count() &&
      presented_cursor_key_ == cursor_key)
    return;
  if (drawn_lines_ != LINES || drawn_columns_ != COLS || !presented_) {
    // A new size, or the first picture: start from a blank terminal.
    drawn_lines_ = LINES;
    drawn_columns_ = COLS;
    drawn_.assign(static_cast<std::size_t>(LINES) * static_cast<std::size_t>(COLS),
                  Cell{U' ', -1, -1, 0});
    clear_terminal();
  }
  presented_ = true;
  presented_change_ = console.change_count();
  presented_cursor_key_ = cursor_key;
  if (text)
    draw_text(console);
  else
    draw_graphics(console);
  draw_notice();
  int wanted_mode = 0;
  if (text && cursor.visible) {
    const int lines = (cursor.last_scan_line & 7) - (cursor.first_scan_line & 7);
    wanted_mode = lines >= 3 || lines < 0 ? 2 : 1;
    move_to((LINES - page_rows) / 2 + cursor.row - 1,
            (COLS - page_columns) / 2 + cursor.column - 1);
  } else if (focus != no_focus) {
    move_to(focus.first, focus.second);
  }
  // A hidden cursor stays wherever the last cell left it. It is hidden before the cells are
  // drawn, and shown after, at its place.
  if (wanted_mode == 0 && cursor_mode_ != 0) {
    curs_set(0);
    cursor_mode_ = 0;
  }
  send_frame();
  if (wanted_mode != cursor_mode_) {
    curs_set(wanted_mode);
    cursor_mode_ = wanted_mode;
  }
}

std::pair<int, int> TerminalHost::focus_place(const Console& console) const {
  if (console.mode() == ScreenMode::text80) {
    if (!console.focus()) return no_focus;
    return std::pair{(LINES - page_rows) / 2 + console.focus()->row - 1,
                     (COLS - page_columns) / 2 + console.focus()->column - 1};
  }
  // On a graphics screen the focus is a cell of the 40 x 25 grid, two columns wide a scale step.
  const int scale = std::max(1, std::min(COLS / page_columns, LINES / page_rows));
  const int top = (LINES - page_rows * scale) / 2, left = (COLS - page_columns * scale) / 2;
  if (!console.focus()) return no_focus;
  return std::pair{top + (console.focus()->row - 1) * scale,
                   left + (console.focus()->column - 1) * 2 * scale};
}

void TerminalHost::blank_around(int top, int left, int rows, int columns) {
  // What a cleared terminal shows, in its default colours.
  const Cell blank{U' ', -1, -1, 0};
  for (int y = 0; y < LINES; ++y)
    for (int x = 0; x < COLS; ++x) {
      if (y >= top && y < top + rows && x >= left && x < left + columns) continue;
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn_columns_) +
          static_cast<std::size_t>(x);
      if (at >= drawn_.size() || drawn_[at] == blank) continue;
      drawn_[at] = blank;
      write_cell(y, x, blank);
    }
}

void TerminalHost::draw_text(const Console& console) {
  const int top = (LINES - page_rows) / 2;
  const int left = (COLS - page_columns) / 2;
  blank_around(top, left, page_rows, page_columns);
  const auto& video = console.video_memory();
  for (int row = 1; row <= page_rows; ++row) {
    for (int column = 1; column <= page_columns; ++column) {
      const std::size_t at = text_cell_offset(console.visual_page(), row, column);
      const std::uint8_t attribute = video[at + 1];
      put_cell(top + row - 1, left + column - 1, cp437_to_unicode(video[at]), attribute & 15,
               (attribute >> 4) & 7, (attribute & 0x80) != 0);
    }
  }
}

void TerminalHost::draw_graphics(const Console& console) {
  // The 320 x 200 screen at a whole multiple of 80 x 25 cells, centred.
  const int scale = std::max(1, std::min(COLS / page_columns, LINES / page_rows));
  const int columns = page_columns * scale;
  const int rows = page_rows * scale;
  const int top = (LINES - rows) / 2;
  const int left = (COLS - columns) / 2;
  blank_around(top, left, rows, columns);
  const std::vector<TerminalCell> cells = graphics_cells(console, scale);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const TerminalCell& cell = cells[static_cast<std::size_t>(row * columns + column)];
      put_cell(top + row, left + column, cell.ch, cell.foreground, cell.background, false);
    }
}

void TerminalHost::sleep_for_input(TimeUs timeout_us) {
  pollfd watched[2] = {{input_fd_, POLLIN, 0}, {stderr_capture_.wake_fd(), POLLIN, 0}};
  const pollfd& input = watched[0];
  timespec timeout{};
  if (timeout_us != forever_us) {
    timeout.tv_sec = static_cast<time_t>(timeout_us / 1'000'000);
    timeout.tv_nsec = static_cast<long>(timeout_us % 1'000'000) * 1000;
  }
  // A signal (a resize) ends the wait early; the caller looks at the input either way.
  const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  const int ready = ppoll(watched, count, timeout_us == forever_us ? nullptr : &timeout, nullptr);
  if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(input.revents & POLLIN))
    throw SessionEnded{};  // the terminal is gone
}

void TerminalHost::decode_key(Console& console, int status, wint_t key) {
  Keyboard& keys = console.keyboard();
  if (status == KEY_CODE_YES) {
    switch (key) {
      case KEY_RESIZE:
        untouchwin(stdscr);  // curses has nothing of ours to draw
        presented_ = false;
        return;
      case KEY_MOUSE: decode_mouse(console); return;
      case KEY_UP: keys.push(extended_key(scan_code::up)); return;
      case KEY_DOWN: keys.push(extended_key(scan_code::down)); return;
      case KEY_LEFT: keys.push(extended_key(scan_code::left)); return;
      case KEY_RIGHT: keys.push(extended_key(scan_code::right)); return;
      case KEY_PPAGE: keys.push(extended_key(scan_code::page_up)); return;
      case KEY_NPAGE: keys.push(extended_key(scan_code::page_down)); return;
      case KEY_HOME:
      case KEY_A1: keys.push(extended_key(scan_code::home)); return;
      case KEY_END:
      case KEY_C1: keys.push(extended_key(scan_code::end)); return;
      case KEY_IC: keys.push(extended_key(scan_code::insert)); return;
      case KEY_DC: keys.push(extended_key(scan_code::del)); return;
      case KEY_BTAB: keys.push(extended_key(15)); return;
      case KEY_BACKSPACE: keys.push("\b"); return;
      case KEY_ENTER: keys.push("\r"); return;
      default: break;
    }
    if (key == static_cast<wint_t>(KEY_F(11))) {
      set_muted(!sound_switch_.muted());
      show_notice(sound_switch_.muted() ? "Sound off (F11)" : "Sound on (F11)");
      return;
    }
    if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10))) {
      keys.push(extended_key(static_cast<char>(scan_code::f1 + (key - KEY_F(1)))));
      return;
    }
    const auto found = extended_keys_.find(static_cast<int>(key));
    if (found != extended_keys_.end()) keys.push(extended_key(found->second));
    return;
  }
  switch (key) {
    case 127:
    case 8: keys.push("\b"); return;
    case 0: return;                     // Ctrl+Space: no PC key
    case ctrl_c: throw SessionEnded{};  // ends the program as in every terminal program
    default: break;
  }
  if (key < 32) {  // Enter 13, Tab 9, Esc 27 and the Ctrl letters come as they are
    keys.push(std::string(1, static_cast<char>(key)));
    return;
  }
  if (const auto byte = unicode_to_cp437(static_cast<char32_t>(key)))
    keys.push(std::string(1, static_cast<char>(*byte)));
}

void TerminalHost::update_mouse(const Console& console) {
  const bool wanted = console.mouse().listening();
  if (wanted == mouse_on_) return;
  mousemask(wanted ? static_cast<mmask_t>(BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED) : 0,
            nullptr);
  mouse_on_ = wanted;
}

void TerminalHost::decode_mouse(Console& console) {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  MouseAction action;
  if (event.bstate & BUTTON1_PRESSED)
    action = MouseAction::click;
  else if (event.bstate & BUTTON4_PRESSED)
    action = MouseAction::wheel_up;
  else if (event.bstate & BUTTON5_PRESSED)
    action = MouseAction::wheel_down;
  else
    return;
  // Terminal cell to text cell: the page is centred; a graphics screen's 40 x 25 grid covers
  // 2 x 1 cells at each step of its scale.
  int row = 0, column = 0;
  if (console.mode() == ScreenMode::text80) {
    row = event.y - (LINES - page_rows) / 2 + 1;
    column = event.x - (COLS - page_columns) / 2 + 1;
  } else {
    const int scale = std::max(1, std::min(COLS / page_columns, LINES / page_rows));
    const int top = (LINES - page_rows * scale) / 2, left = (COLS - page_columns * scale) / 2;
    if (event.y < top || event.x < left) return;
    row = (event.y - top) / scale + 1;
    column = (event.x - left) / (2 * scale) + 1;
  }
  const int columns = console.mode() == ScreenMode::text80 ? page_columns : graphics_text_columns;
  if (row < 1 || row > page_rows || column < 1 || column > columns) return;
  console.mouse().push({action, row, column});
}

void TerminalHost::read_keys(Console& console) {
  wint_t key = 0;
  int status;
  while ((status = wget_wch(stdscr, &key)) != ERR) decode_key(console, status, key);
}

void TerminalHost::collect_input(Console& console) {
  read_keys(console);
  show_captured_errors();
  if (too_small()) wait_for_size(console);
  present(console);
}

void TerminalHost::wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) {
  for (;;) {
    read_keys(console);
    show_captured_errors();
    if (too_small()) wait_for_size(console);
    const TimeUs now = now_us();
    if (deadline_us == forever_us || deadline_us - now >= shortest_shown_us) present(console);
    if (wake_on_key && console.input_ready()) return;
    if (now >= deadline_us) return;
    const TimeUs wake = notice_.empty() ? deadline_us : std::min(deadline_us, notice_until_us_);
    sleep_for_input(wake == forever_us ? forever_us : std::max<TimeUs>(0, wake - now));
  }
}

SoundSink* TerminalHost::sound() {
  // Muted, the switch drops the tones: the device is not needed yet.
  if (sound_switch_.muted() && !audio_.started()) return &sound_switch_;
  return audio_.has_device() ? &sound_switch_ : nullptr;
}

void TerminalHost::ring_bell() {
  if (!sound_switch_.muted() && !audio_.has_device()) ::beep();
}

void TerminalHost::set_muted(bool muted) { sound_switch_.set_muted(muted, now_us()); }

void TerminalHost::show_notice(const std::string& text) {
  // One row at most: a longer message is cut, and says so.
  const std::size_t width = static_cast<std::size_t>(std::max(COLS - 2, 10));
  notice_ = " " + (text.size() > width ? text.substr(0, width - 3) + "..." : text) + " ";
  notice_until_us_ = now_us() + notice_us;
  presented_ = false;
}

void TerminalHost::show_captured_errors() {
  const std::vector<std::string> lines = stderr_capture_.take_lines();
  if (!notice_.empty()) return;  // the program's own message first; the lines are kept for after
  for (const std::string& line : lines) {
    // One row of plain characters: the corner takes code page 437 bytes, not UTF-8.
    std::string shown;
    for (char c : line) shown += (c >= 32 && c < 127) ? c : (c == '\t' ? ' ' : '?');
    const auto first = shown.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    show_notice(shown.substr(first));
    return;
  }
}

void TerminalHost::draw_notice() {
  if (notice_.empty()) return;
  const int width = static_cast<int>(notice_.size());
  const int x = std::max(0, COLS - width);
  for (int i = 0; i < width && x + i < COLS; ++i)
    put_cell(0, x + i, static_cast<unsigned char>(notice_[static_cast<std::size_t>(i)]), 0, 15,
             false);
}

}  // namespace tw
