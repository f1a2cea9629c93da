/*
 * Ties the board picture to the layout the game uses, in two stages. The first works only on the
 * places declared in the picture's source and turns them into square boxes, so the data builder
 * can take the square centres from it without checking any pixels. The second calls the first,
 * then reads the drawn screen back pixel by pixel: the squares, the start block, the die faces and
 * the areas that must be blank. Nothing is corrected or returned from the pixel checks; the first
 * mismatch throws a BuildError with the place or source and the reason.
 */
#include "board_picture.h"

#include <array>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "games/board/board_rules.h"
#include "host/headless_host.h"

namespace tw::build {

namespace {

using board::PixelBox;

constexpr int journey_stretches = 7;
constexpr int white = 3;
constexpr int pip_colour = 2;

std::string describe(const PixelBox& box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" +
         std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

struct FixedPlace {
  const char* name;
  PixelBox box;
};

// Squares are tested against these boxes by their coordinates alone, whatever is drawn there.
const std::array<FixedPlace, 4> places_kept_clear = {{
    {"the start block", board::start_block},
    {"the die window", board::die_window},
    {"the message box", board::message_box},
    {"the sound indicator",
     board::text_cells(board::sound_row, board::sound_column, board::sound_indicator_length)},
}};

// The table is indexed by the face's own number, so the search starts at 1 and passes over entry
// 0.
bool in_any_face(int x, int y) {
  for (int face = 1; face <= 6; ++face)
    if (board::die_faces[static_cast<std::size_t>(face)].contains(x, y)) return true;
  return false;
}

// Both edges of the box are included, and the first coloured pixel in row order is the one
// reported. With except_faces set, pixels inside a die face are let through, which the prompt
// frame area needs because the die strip lies within it.
void require_blank(const Console& console, const PixelBox& box, const char* what,
                   const std::string& source_name, bool except_faces = false) {
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (console.point(x, y) != 0 && !(except_faces && in_any_face(x, y)))
        throw BuildError(source_name + ": " + what + " " + describe(box) + " is drawn on at (" +
                         std::to_string(x) + ", " + std::to_string(y) + ")");
}

// The separate areas (joined up, down, left or right) of `colour` within `box`.
int areas_of_colour(const Console& console, const PixelBox& box, int colour) {
  std::vector<bool> seen(static_cast<std::size_t>(box.width() * box.height()), false);
  // Flattens a position in the box to one index, row by row from its top left corner; it holds
  // only for points inside the box, so box.contains must be asked first.
  auto index = [&](int x, int y) {
    return static_cast<std::size_t>((y - box.top) * box.width() + (x - box.left));
  };
  int areas = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      if (seen[index(x, y)] || console.point(x, y) != colour) continue;
      ++areas;
      // An explicit stack spreads from the first pixel found to the whole area, so the outer scan
      // counts it once. Pixels are marked when pushed, not when popped, so none is stacked twice.
      // Two pixels that touch only at a corner count as two areas.
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[index(x, y)] = true;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        for (const auto& [nx, ny] :
             {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
          if (box.contains(nx, ny) && !seen[index(nx, ny)] && console.point(nx, ny) == colour) {
            seen[index(nx, ny)] = true;
            stack.push_back({nx, ny});
          }
      }
    }
  return areas;
}

void check_square_drawing(const Console& console, const PixelBox& square, int number,
                          const std::string& where) {
  const std::string name = where + ": square " + std::to_string(number);
  for (int x = square.left; x <= square.right; ++x)
    for (int y : {square.top, square.bottom})
      if (console.point(x, y) != white)
        throw BuildError(name + " has no white outline at its place");
  for (int y = square.top; y <= square.bottom; ++y)
    for (int x : {square.left, square.right})
      if (console.point(x, y) != white)
        throw BuildError(name + " has no white outline at its place");
  // The bottom of the square shows whatever stands on the token.
  const board::SquareKind kind = board::square_kind(number);
  // The finish may look like anything inside, so its outline is all that is checked.
  if (kind == board::SquareKind::finish) return;
  const int expected = kind == board::SquareKind::good_event  ? 1
                       : kind == board::SquareKind::bad_event ? 2
                                                              : 0;
  static const char* const colour_names[] = {"black", "cyan", "magenta", "white"};
  // One pixel, two in from the left and bottom edges, stands for the whole inside: a square from
  // (100, 50) to (119, 69) is read at (102, 67).
  const int shown = console.point(square.left + 2, square.bottom - 2);
  if (shown != expected)
    throw BuildError(name + " is " + colour_names[shown] + " inside, but its kind shows " +
                     colour_names[expected]);
}

void check_start_block(const Console& console, const PixelBox& square_0, const std::string& where) {
  // The game puts the start block over square 0 when the token first leaves it, and draws the
  // token as below on every square it enters: done here to the picture, nothing may change.
  HeadlessHost host;
  // The trial drawing goes on a second console holding a copy of the screen, which leaves the
  // picture itself untouched for the comparison and for the later checks.
  Console scratch(host, FileSystem("."));
  scratch.set_mode(ScreenMode::graphics320);
  scratch.video_memory() = console.video_memory();
  const GraphicsBlock start =
      console.get_block(board::start_block.left, board::start_block.top, board::start_block.right,
                        board::start_block.bottom);
  // The block may end exactly at the screen's right edge but not pass it.
  if (square_0.left + start.width > graphics_width)
    throw BuildError(where + ": the start block does not fit over square 0");
  scratch.put_block(square_0.left, square_0.top, start, PutMode::overwrite);
  const int x = board::centre_x(square_0);
  const int y = board::centre_y(square_0);
  // The outline has to come before the fill, since white is the colour the fill stops at.
  scratch.draw_circle(x, y, board::token_radius, white);
  scratch.flood_fill(x + 1, y + 1, 2, white);
  // The whole screen is compared, so a start block that reaches past square 0, or a fill that
  // leaks, is caught wherever it shows.
  for (int py = 0; py < graphics_height; ++py)
    for (int px = 0; px < graphics_width; ++px)
      if (scratch.point(px, py) != console.point(px, py))
        throw BuildError(where + ": square 0 is not the start block " +
                         describe(board::start_block) + " with the token on it, at (" +
                         std::to_string(px) + ", " + std::to_string(py) + ")");
}

void check_die_faces(const Console& console, const std::string& source_name) {
  for (int face = 1; face <= 6; ++face) {
    const PixelBox& box = board::die_faces[static_cast<std::size_t>(face)];
    const std::string name =
        source_name + ": die face " + std::to_string(face) + " " + describe(box);
    if (box.width() > board::die_window.width() || box.height() > board::die_window.height())
      throw BuildError(name + " is larger than the die window");
    // Pips are counted as separate areas, so two that touch count as one: a six with two pips
    // joined shows 5 and is refused.
    const int pips = areas_of_colour(console, box, pip_colour);
    if (pips != face) throw BuildError(name + " shows " + std::to_string(pips) + " pips");
    if (areas_of_colour(console, box, white) == 0) throw BuildError(name + " has no die");
  }
}

}  // namespace

// The position in the returned list is the square's number, and callers rely on it: entry 0 is the
// square that the start block is tried on.
std::vector<PixelBox> board_squares(const PictureDrawing& drawing, const std::string& source_name) {
  if (drawing.places.size() != static_cast<std::size_t>(board::square_count))
    throw BuildError(source_name + ": " + std::to_string(drawing.places.size()) +
                     " places; the board has " + std::to_string(board::square_count) + " squares");
  std::vector<PixelBox> squares;
  // Holds the stretch of the previous square. Each place may stay in it or move on by one: after
  // stretch 3, a 3 or a 4 passes, while a 2 or a 5 throws.
  int stretch = 0;
  for (std::size_t k = 0; k < drawing.places.size(); ++k) {
    const PicturePlace& place = drawing.places[k];
    const std::string name = place.where + ": square " + std::to_string(k);
    if (place.region != stretch && place.region != stretch + 1)
      throw BuildError(name + " is in stretch " + std::to_string(place.region) + " after stretch " +
                       std::to_string(stretch) + "; the journey runs through stretches 1 to " +
                       std::to_string(journey_stretches) + " in turn");
    stretch = place.region;
    const PixelBox box{place.left, place.top, place.right, place.bottom};
    if (box.width() != board::token_block_size || box.height() != board::token_block_size)
      throw BuildError(name + " is " + std::to_string(box.width()) + " x " +
                       std::to_string(box.height()) + ", not a 20 x 20 token block");
    for (const FixedPlace& fixed : places_kept_clear)
      if (box.overlaps(fixed.box))
        throw BuildError(name + " " + describe(box) + " overlaps " + fixed.name + " " +
                         describe(fixed.box));
    // Comparing with the earlier squares only is enough, as each pair meets once, when its later
    // square arrives.
    for (std::size_t j = 0; j < squares.size(); ++j)
      if (box.overlaps(squares[j]))
        throw BuildError(name + " " + describe(box) + " overlaps square " + std::to_string(j));
    squares.push_back(box);
  }
  // The number can rise only one step at a time, so ending on the last stretch shows that none
  // before it was left out.
  if (stretch != journey_stretches)
    throw BuildError(source_name + ": the journey ends in stretch " + std::to_string(stretch) +
                     ", not " + std::to_string(journey_stretches));
  return squares;
}

void check_board_picture(const Console& console, const PictureDrawing& drawing,
                         const std::string& source_name) {
  // This goes first because it settles the number of places; the loop and the front() calls below
  // depend on there being one box for each place and at least one of them.
  const std::vector<PixelBox> squares = board_squares(drawing, source_name);
  for (std::size_t k = 0; k < squares.size(); ++k)
    check_square_drawing(console, squares[k], static_cast<int>(k), drawing.places[k].where);
  check_start_block(console, squares.front(), drawing.places.front().where);
  check_die_faces(console, source_name);
  require_blank(console, board::die_window, "the die window", source_name);
  require_blank(console, board::prompt_frame, "the prompt frame area", source_name, true);
  require_blank(
      console,
      board::text_cells(board::sound_row, board::sound_column, board::sound_indicator_length),
      "the sound indicator", source_name);
}

}  // namespace tw::build
