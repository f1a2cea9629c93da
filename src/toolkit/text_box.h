#pragma once
// Places on the text screen named field by field, for the routines whose long lists of bare
// numbers come in differing orders (clear_box top-bottom-left-right, save_block left-right-top-
// bottom, edit_field column-row): their overloads take these instead, so the order cannot be mixed
// up. Rows and columns count from 1.

namespace tw {

// A rectangle of text cells: rows top to bottom, columns left to right, the border included.
struct TextBox {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
};

// One cell of the text screen.
struct TextPosition {
  int row = 1;
  int column = 1;
};

// The room a screen gives a text that it wraps (split_line at `width`, line after line): the data
// builder holds each text to the same value, so a text too long for its box fails the build.
struct TextArea {
  int width = 80;  // columns a line
  int lines = 1;   // lines at the most
};

}  // namespace tw
