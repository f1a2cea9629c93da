// curses's functions that the terminal calls, each handed on to the library's own, which is loaded
// when the terminal frontend starts (host/curses_library.h).
#define NCURSES_NOMACROS  // each name below is the library's function, not a macro of the header
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <stdexcept>
#include <string>

#include "host/shared_library.h"

namespace {

// libtinfo, which holds the terminfo functions and the variables, comes with it.
tw::SharedLibrary& curses() {
  // A function-local static is built on the first call of curses(), so the library is not asked
  // for before something here needs it, and later calls share the one object. The 6 is the
  // library's ABI number: the headers this file is compiled with must describe the same ABI,
  // because WINDOW, MEVENT and the signatures below come from them.
  static tw::SharedLibrary library("libncursesw.so.6");
  return library;
}

// Where the library keeps its variable `name`.
template <typename Value>
Value* variable_address(const char* name) {
  // The symbol of a variable is the address of the variable itself, so Value is the variable's own
  // type: for stdscr, a WINDOW*, the result is a WINDOW**. Nothing checks Value against the
  // library, so a wrong type would compile and misread memory.
  return static_cast<Value*>(tw::required_symbol(curses(), name));
}

}  // namespace

namespace tw {

// Must run before the other functions here: the accessors below do not ask available() themselves,
// while this turns a failed load into one readable message.
void open_curses() {
  if (!curses().available())
    throw std::runtime_error("the terminal frontend cannot start: " + curses().error());
}

// Each variable's address is found once; its value is read at every use, as curses changes it.
WINDOW* curses_stdscr() {
  // Keeps the address of the pointer, not the window: set_term switches stdscr to another screen's
  // window, and a kept WINDOW* would go stale.
  static WINDOW** const address = variable_address<WINDOW*>("stdscr");
  return *address;
}
WINDOW* curses_curscr() {
  static WINDOW** const address = variable_address<WINDOW*>("curscr");
  return *address;
}
int curses_columns() {
  static int* const address = variable_address<int>("COLS");
  return *address;
}
int curses_lines() {
  static int* const address = variable_address<int>("LINES");
  return *address;
}
int curses_colours() {
  // COLORS gets its value in start_color(), so the result means nothing before that call.
  static int* const address = variable_address<int>("COLORS");
  return *address;
}

char* curses_tiparm(const char* capability, int first, int second) {
  // tiparm is variadic, and the pointer type keeps the "..." so that the call follows the variadic
  // calling convention. For example, an xterm-style cursor address given 4 and 9 yields row 5,
  // column 10, as the capability itself adds one to both.
  static const auto real =
      reinterpret_cast<char* (*)(const char*, ...)>(required_symbol(curses(), "tiparm"));
  return real(capability, first, second);
}

}  // namespace tw

// These stand outside the namespace because they define the very functions curses.h declares. The
// parameter list and the argument list each have their own parentheses, so their commas do not
// split the macro's arguments. Both must keep the same order: swapping y and x in mvwaddnstr would
// still compile. A curses function newly called elsewhere needs its own entry here.
TW_FORWARD(curses(), int, beep, (void), ())
TW_FORWARD(curses(), bool, can_change_color, (void), ())
TW_FORWARD(curses(), int, clearok, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, curs_set, (int visibility), (visibility))
TW_FORWARD(curses(), int, define_key, (const char* definition, int key), (definition, key))
TW_FORWARD(curses(), void, delscreen, (SCREEN * screen), (screen))
TW_FORWARD(curses(), int, endwin, (void), ())
TW_FORWARD(curses(), int, getmouse, (MEVENT * event), (event))
TW_FORWARD(curses(), bool, has_colors, (void), ())
TW_FORWARD(curses(), int, init_color,
           (NCURSES_COLOR_T colour, NCURSES_COLOR_T red, NCURSES_COLOR_T green,
            NCURSES_COLOR_T blue),
           (colour, red, green, blue))
TW_FORWARD(curses(), int, intrflush, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, key_defined, (const char* definition), (definition))
TW_FORWARD(curses(), int, keypad, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, leaveok, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, meta, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, mouseinterval, (int interval_ms), (interval_ms))
TW_FORWARD(curses(), mmask_t, mousemask, (mmask_t mask, mmask_t* old_mask), (mask, old_mask))
TW_FORWARD(curses(), int, mvwaddnstr, (WINDOW * window, int y, int x, const char* text, int length),
           (window, y, x, text, length))
TW_FORWARD(curses(), SCREEN*, newterm, (const char* type, FILE* out, FILE* in), (type, out, in))
TW_FORWARD(curses(), int, nodelay, (WINDOW * window, bool on), (window, on))
TW_FORWARD(curses(), int, noecho, (void), ())
TW_FORWARD(curses(), int, nonl, (void), ())
TW_FORWARD(curses(), int, raw, (void), ())
TW_FORWARD(curses(), int, set_escdelay, (int delay_ms), (delay_ms))
TW_FORWARD(curses(), SCREEN*, set_term, (SCREEN * screen), (screen))
TW_FORWARD(curses(), int, start_color, (void), ())
TW_FORWARD(curses(), int, tigetflag, (const char* capability), (capability))
TW_FORWARD(curses(), char*, tigetstr, (const char* capability), (capability))
TW_FORWARD(curses(), int, untouchwin, (WINDOW * window), (window))
TW_FORWARD(curses(), int, werase, (WINDOW * window), (window))
TW_FORWARD(curses(), int, wget_wch, (WINDOW * window, wint_t* key), (window, key))
TW_FORWARD(curses(), int, wrefresh, (WINDOW * window), (window))
