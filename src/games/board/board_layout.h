#pragma once
// Where things are on the board's graphics screen (320 x 200 pixels, text on a 40 x 25 grid): the
// token block around a square's centre, and the places of the picture that the game cuts out,
// blanks and draws over. The data builder checks the picture against the same places.

#include <array>

#include "toolkit/text_box.h"

namespace tw::board {

// A rectangle of pixels, both corners included.
struct PixelBox {
  int left, top, right, bottom;
  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }
  constexpr bool contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  constexpr bool overlaps(const PixelBox& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};

// The token on the square centred at (x, y): a circle of radius 9 (7 pixel rows up and down on the
// screen's tall pixels), inside the 20 x 20 block that is saved and restored around it.
inline constexpr int token_radius = 9;
constexpr PixelBox token_block(int x, int y) { return {x - 9, y - 7, x + 10, y + 12}; }
// The centre of the square whose token block is `block`.
constexpr int centre_x(const PixelBox& block) { return block.left + 9; }
constexpr int centre_y(const PixelBox& block) { return block.top + 7; }
inline constexpr int token_block_size = 20;

// Square 0 as it looks without the token, taken from the picture and blanked when a game starts.
inline constexpr PixelBox start_block{0, 149, 22, 168};

// The six die faces side by side in the strip, each up to 25 x 26 pixels.
inline constexpr int die_strip_top = 105;
inline constexpr int die_strip_bottom = 130;
inline constexpr std::array<PixelBox, 7> die_faces = {{
    {0, 0, 0, 0},  // no face 0
    {76, die_strip_top, 90, die_strip_bottom},
    {91, die_strip_top, 113, die_strip_bottom},
    {114, die_strip_top, 133, die_strip_bottom},
    {134, die_strip_top, 155, die_strip_bottom},
    {156, die_strip_top, 179, die_strip_bottom},
    {180, die_strip_top, 204, die_strip_bottom},
}};

// Where thrown faces appear.
inline constexpr PixelBox die_window{7, 62, 31, 87};

// The prompt's dashed frame, which covers the strip, and the area inside it that is cleared.
inline constexpr PixelBox prompt_frame{76, 104, 224, 130};
inline constexpr PixelBox prompt_area{77, 105, 223, 129};

// The message box: the board under it is saved first and put back when it closes.
inline constexpr PixelBox message_box{27, 96, 292, 130};
inline constexpr PixelBox message_frame{29, 98, 290, 128};

// An event's text in the message box, on the text grid: cut once at 32 columns, the rest on the
// next row.
inline constexpr TextPosition event_text_at{14, 5};
inline constexpr TextArea event_text_area{32, 2};

// The sound indicator, on the text grid: "SOUND ON", "SOUND: OFF", "SOUND: ON ".
inline constexpr int sound_row = 22;
inline constexpr int sound_column = 21;
inline constexpr int sound_indicator_length = 10;

// A cell of the 40 x 25 text grid of the graphics screen, as pixels.
constexpr PixelBox text_cells(int row, int column, int length) {
  return {8 * (column - 1), 8 * (row - 1), 8 * (column - 1 + length) - 1, 8 * row - 1};
}

}  // namespace tw::board
