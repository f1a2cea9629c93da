#pragma once
// The places of the ranch map: which description a cursor position shows, and the fixed places of
// the map screen that the ranch picture must fit around. Shared by the ranch map screen and the
// data builder, which checks the ranch picture against the same table.

#include <string>

namespace tw {

inline constexpr int ranch_region_count = 7;   // descriptions 1-7 of RANCH.NTS
inline constexpr int ranch_fields_region = 7;  // everything outside the six places

// The description region under the map cursor whose top-left corner is at pixel (x, y).
int ranch_region(int x, int y);

// Where in its place that position lies, for reading aloud: "top middle", "centre", "bottom
// left"; empty in the fields, which have no bounds.
std::string ranch_region_part(int x, int y);

// The map cursor: a block of 11 x 13 pixels captured from the picture at its start position, moved
// in steps of 4 pixels across and 2 down over x 2..202 and y 1..187.
inline constexpr int ranch_cursor_width = 11;
inline constexpr int ranch_cursor_height = 13;
inline constexpr int ranch_cursor_start_x = 82;
inline constexpr int ranch_cursor_start_y = 117;
inline constexpr int ranch_cursor_step_x = 4;
inline constexpr int ranch_cursor_step_y = 2;
inline constexpr int ranch_cursor_min_x = 2;
inline constexpr int ranch_cursor_max_x = 202;
inline constexpr int ranch_cursor_min_y = 1;
inline constexpr int ranch_cursor_max_y = 187;

// The panel on the right where descriptions and the search are written (cleared to colour 0).
inline constexpr int ranch_panel_left = 208;
inline constexpr int ranch_panel_top = 5;
inline constexpr int ranch_panel_right = 315;
inline constexpr int ranch_panel_bottom = 148;

// A description is written in the panel in lines of 13 characters, line k at text row k + 2 of
// column 27 (the 40-column grid of 8 x 8 cells); the lines that fit the panel are rows 3 to 18.
inline constexpr int ranch_description_width = 13;
inline constexpr int ranch_description_column = 27;
inline constexpr int ranch_description_first_row = 3;
inline constexpr int ranch_description_max_lines = (ranch_panel_bottom + 1) / 8 - 2;

// The treasure lies at this cursor position; a search within 16 pixels each way finds it.
inline constexpr int ranch_treasure_x = 147;
inline constexpr int ranch_treasure_y = 119;
inline constexpr int ranch_treasure_reach = 16;

}  // namespace tw
