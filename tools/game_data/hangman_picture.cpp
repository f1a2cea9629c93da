/*
 * Tests whether a hangman picture will stand up to what the game does with it, and throws a
 * BuildError at the first fault. The picture must hold a figure to move and leave blank the cells
 * that the game writes into. The wrong guesses are then replayed on a copy of its video memory:
 * each wipes the figure, fills a region and puts the figure down further on. Every fill must stay
 * inside the place declared for it and leave enough paint in sight, and the cells are checked
 * again at the end. The caller's console is only read.
 */
#include "game_data/hangman_picture.h"

#include "console/console.h"
#include "console/files.h"
#include "games/hangman/hangman_layout.h"
#include "host/headless_host.h"

namespace tw::build {

namespace {

using namespace tw::hangman;

std::string position_text(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Rows and columns count from 1, so the cell at row 3, column 5 covers pixels y 16 to 23 and x 32
// to 39.
struct Cell {
  int row, column;
};

// Every cell of the 40-column screen that the game writes into.
std::vector<Cell> game_text_cells() {
  std::vector<Cell> cells;
  for (int c = 0; c < 3; ++c) cells.push_back({sound_row, sound_column + c});  // "ON " / "OFF"
  // Stops one short of the limit: the last wrong guess has no cell for its letter here.
  for (int wrong = 1; wrong < wrong_guess_limit; ++wrong)
    cells.push_back({wrong_letter_row(wrong), wrong_letter_column});
  // The span is that of the longest word allowed, because the picture cannot know which word will
  // be played.
  for (int c = word_column(max_word_length); c <= 21 + max_word_length; ++c)
    cells.push_back({word_row, c});
  for (int c = message_first_column; c <= message_last_column; ++c)
    cells.push_back({message_row, c});
  return cells;
}

void check_cells_blank(const Console& console, const std::string& source_name) {
  for (const Cell& cell : game_text_cells())
    for (int y = (cell.row - 1) * 8; y < cell.row * 8; ++y)
      for (int x = (cell.column - 1) * 8; x < cell.column * 8; ++x)
        if (console.point(x, y) != 0)
          throw BuildError(source_name + ": the game writes at row " + std::to_string(cell.row) +
                           ", column " + std::to_string(cell.column) + ", but pixel " +
                           position_text(x, y) + " there has colour " +
                           std::to_string(console.point(x, y)));
}

// Keeps looking after a match, so that a region declared twice or out of range is found whichever
// region is asked for. The reference returned points into the drawing and lives no longer than its
// places do.
const PicturePlace& place_of(const PictureDrawing& drawing, int region,
                             const std::string& source_name) {
  const PicturePlace* found = nullptr;
  for (const PicturePlace& place : drawing.places) {
    if (place.region < 1 || place.region > wrong_guess_limit)
      throw BuildError(place.where + ": the hangman picture has fill regions 1-" +
                       std::to_string(wrong_guess_limit) + " only");
    if (place.region != region) continue;
    if (found != nullptr)
      throw BuildError(place.where + ": fill region " + std::to_string(region) +
                       " is declared twice");
    found = &place;
  }
  if (found == nullptr)
    throw BuildError(source_name + ": no place is declared for fill region " +
                     std::to_string(region));
  return *found;
}

bool inside(const PicturePlace& place, int x, int y) {
  return x >= place.left && x <= place.right && y >= place.top && y <= place.bottom;
}

// The right edge is exclusive and the bottom edge inclusive: the figure covers figure_width
// columns starting at figure_at_x.
bool under_figure(int figure_at_x, int x, int y) {
  return x >= figure_at_x && x < figure_at_x + figure_width && y >= figure_top &&
         y <= figure_bottom;
}

// Plays the five steps on a copy of the picture, as the game does.
void check_fills(const Console& picture, const PictureDrawing& drawing,
                 const std::string& source_name) {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  console.set_mode(ScreenMode::graphics320);
  // The mode is set first, so that whatever it does to video memory is replaced by the picture's
  // bytes.
  console.video_memory() = picture.video_memory();
  // Cut out once, before any fill, so that every step moves the same unpainted figure.
  const GraphicsBlock figure =
      console.get_block(figure_left, figure_top, figure_right, figure_bottom);

  for (int wrong = 1; wrong <= wrong_guess_limit; ++wrong) {
    const PicturePlace& place = place_of(drawing, wrong, source_name);
    const int from_x = figure_x(wrong - 1);
    const int to_x = figure_x(wrong);
    // A block XORed onto its own copy gives 0 in every bit, which wipes the figure from the place
    // where the step before left it.
    console.put_block(from_x, figure_top, figure, PutMode::xor_bits);
    // Taken after the wiping, and the second copy before the figure returns, so the two differ
    // only by what the fill painted.
    const VideoMemory before = console.video_memory();
    console.flood_fill(from_x + fill_offset_x, fill_y, fill_colour, fill_colour);
    const VideoMemory painted = console.video_memory();
    console.put_block(to_x, figure_top, figure, PutMode::overwrite);

    // The pixels the fill changed, read back from the two copies of video memory.
    Console view_before{host, FileSystem(".")};
    // Extra consoles are used to read the copies through point(), which spares this code from
    // unpacking pixels out of video memory.
    view_before.set_mode(ScreenMode::graphics320);
    view_before.video_memory() = before;
    Console view_painted{host, FileSystem(".")};
    view_painted.set_mode(ScreenMode::graphics320);
    view_painted.video_memory() = painted;
    int in_sight = 0;
    for (int y = 0; y < graphics_height; ++y)
      for (int x = 0; x < graphics_width; ++x) {
        if (view_before.point(x, y) == view_painted.point(x, y)) continue;
        if (!inside(place, x, y))
          throw BuildError(place.where + ": the fill after wrong guess " + std::to_string(wrong) +
                           " leaks out of its region to " + position_text(x, y));
        // The figure's whole rectangle at its new place counts as hidden, blank corners included.
        if (!under_figure(to_x, x, y)) ++in_sight;
      }
    if (in_sight < min_fill_pixels_in_sight)
      throw BuildError(place.where + ": the fill after wrong guess " + std::to_string(wrong) +
                       " leaves only " + std::to_string(in_sight) + " painted pixels in sight; " +
                       std::to_string(min_fill_pixels_in_sight) + " are needed");
  }
  // Looks at the screen as the last step leaves it, since a fill or the moved figure may have
  // reached a cell that was blank in the picture.
  check_cells_blank(console, source_name + " (after the five steps)");
}

}  // namespace

void check_hangman_picture(const Console& console, const PictureDrawing& drawing,
                           const std::string& source_name) {
  // Each comparison adds 1 for a pixel that is not background, so any colour counts towards the
  // figure.
  int figure_pixels = 0;
  for (int y = figure_top; y <= figure_bottom; ++y)
    for (int x = figure_left; x <= figure_right; ++x) figure_pixels += console.point(x, y) != 0;
  if (figure_pixels < 50)
    throw BuildError(source_name + ": the figure's block " +
                     position_text(figure_left, figure_top) + "-" +
                     position_text(figure_right, figure_bottom) + " holds only " +
                     std::to_string(figure_pixels) + " pixels of a figure");
  // Checking the untouched picture first keeps a drawing fault from being reported as the result
  // of the fills.
  check_cells_blank(console, source_name);
  check_fills(console, drawing, source_name);
}

}  // namespace tw::build
