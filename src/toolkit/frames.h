#pragma once
// Frames and text routines of the text screen: boxes, framed windows with a shadow, screen fills, a
// fixed-width field editor, centring, box clearing, saving and restoring rectangles of screen
// memory and the wipe-in of a stored screen image. The routines that address screen memory directly
// (the shadows, the blocks, the image reveal, cell_colour) work on the cell bytes of page 0.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/session.h"
#include "toolkit/text_box.h"

namespace tw {

// Shadow kinds of draw_window: 0-15 a solid shadow in that colour, 16 grey, 17 darkened.
inline constexpr int shadow_grey = 16;
inline constexpr int shadow_darkened = 17;
// Expansion codes of draw_window: 0 draws the window at once, 2 grows it from the middle.
inline constexpr int expand_none = 0;
inline constexpr int expand_from_middle = 2;

// A window for draw_window, described field by field; the defaults are those
// every window of the program uses (a darkened shadow, grown from the middle).
struct WindowDescription {
  TextBox box;
  int foreground = 7;
  int background = 0;
  int shadow_kind = shadow_darkened;  // a shadow kind above, or another value for none
  int expansion_code = expand_from_middle;
  std::string title = "";
};

// A single-line window over the box with a blank interior, drawn on the active page in its
// foreground on its background, with its shadow and, when the title is not empty, the title in
// brackets over the top border. Leaves the colours at the window's.
void draw_window(Session& session, const WindowDescription& window);

// A double-line box with blank interior in the current colours on the active page; hides the
// cursor.
void draw_box(Session& session, int top, int left, int bottom, int right);
inline void draw_box(Session& session, const TextBox& box) {
  draw_box(session, box.top, box.left, box.bottom, box.right);
}

// Writes `text` centred in the gap between columns left and right of `row`; nothing when it does
// not fit. The cursor's visibility is not changed.
void centre_between(Session& session, std::string_view text, int row, int left, int right);

// Blanks the interior of the box (rows top+1..bottom-1, columns left+1..right-1) in `background`,
// keeping the foreground; the cursor is hidden.
void clear_box(Session& session, int top, int bottom, int left, int right, int background);
inline void clear_box(Session& session, const TextBox& box, int background) {
  clear_box(session, box.top, box.bottom, box.left, box.right, background);
}

// Covers the whole screen with `fill` (its first character) in the current colours: pattern 0
// middle out, pattern 10 an inward spiral, any other nothing. The cursor ends hidden at 1,1.
void fill_screen(Session& session, int pattern, std::string_view fill);

// Lets the user edit `field` in place at (row, column) until Enter (keeps the edit) or Esc
// (restores the text on entry). The field keeps its length.
void edit_field(Session& session, std::string& field, int column, int row, int foreground,
                int background);
inline void edit_field(Session& session, std::string& field, TextPosition at, int foreground,
                       int background) {
  edit_field(session, field, at.column, at.row, foreground, background);
}

// The number of buffer elements save_block needs for the rectangle.
int block_size(int left, int right, int top, int bottom);
inline int block_size(const TextBox& box) {
  return block_size(box.left, box.right, box.top, box.bottom);
}

// Copies the rectangle's cell bytes (character, attribute, left to right, rows top down) from page
// 0 of screen memory into `buffer`, one byte per element. Raises 9 when the buffer is too small and
// 5 when the rectangle leaves the screen.
void save_block(Session& session, int left, int right, int top, int bottom,
                std::span<std::int16_t> buffer);
inline void save_block(Session& session, const TextBox& box, std::span<std::int16_t> buffer) {
  save_block(session, box.left, box.right, box.top, box.bottom, buffer);
}
// Writes a buffer filled by save_block back into the same rectangle of page 0.
void restore_block(Session& session, int left, int right, int top, int bottom,
                   std::span<const std::int16_t> buffer);
inline void restore_block(Session& session, const TextBox& box,
                          std::span<const std::int16_t> buffer) {
  restore_block(session, box.left, box.right, box.top, box.bottom, buffer);
}

// Loads the text-screen image file `file_name` (a picture file of one 80 x 25 page) and, for effect
// 9, wipes it onto page 0: the top half in from the left, the bottom half in from the right. Any
// other effect shows nothing.
void reveal_screen_image(Session& session, std::string_view file_name, int effect);

// The foreground code of cell (row, column) of page 0: 0-15, plus 16 when it blinks.
int cell_colour(const Session& session, int row, int column);

// The segment of text screen memory. The emulated machine has a colour adapter.
std::uint16_t video_segment();

}  // namespace tw
