#pragma once
// The terminal's curses, loaded when the terminal frontend starts rather than at the program's
// start (host/shared_library.h): a headless run or the window never loads it. curses_library.cpp
// hands each curses function the terminal calls on to the library's own.
//
// curses keeps its screen and the terminal's size in variables of its own (stdscr, COLS, ...),
// which a program not linked with it cannot name; after this header those names read the loaded
// library's variables instead.
#include <ncursesw/curses.h>

namespace tw {

// Loads curses; throws std::runtime_error naming the library when it cannot be loaded.
void open_curses();

WINDOW* curses_stdscr();
WINDOW* curses_curscr();
int curses_columns();
int curses_lines();
int curses_colours();
// A terminfo string with two numbers filled in (tiparm, whose parameters vary in number).
char* curses_tiparm(const char* capability, int first, int second);

}  // namespace tw

#undef stdscr
#undef curscr
#undef COLS
#undef LINES
#undef COLORS
#define stdscr (::tw::curses_stdscr())
#define curscr (::tw::curses_curscr())
#define COLS (::tw::curses_columns())
#define LINES (::tw::curses_lines())
#define COLORS (::tw::curses_colours())
