/*
 * Builds the character and attribute bytes of a text screen from a readable source and refuses a
 * board that does not fit the places the game draws on. read_source gathers the legend and the two
 * grids, match_board_cells joins them cell by cell through the legend, and check_places then looks
 * at the finished bytes. The checks therefore see real attributes, not colour letters. Screen rows
 * and columns count from 1, as the card places do, while the grids read from the source are
 * indexed from 0.
 */
#include "match_maker_board_image.h"

#include <map>
#include <sstream>
#include <vector>

#include "builders.h"
#include "console/cp437.h"
#include "console/video_memory.h"
#include "games/match_maker/match_maker_deal.h"
#include "picture_language.h"
#include "source_lines.h"

namespace tw::build {

using match_maker::card_place;
using match_maker::CardPlace;
using match_maker::match_cards;
namespace {

constexpr int rows = 25, columns = 80;

// Both grids have the same shape: characters[r][c] and colours[r][c] describe one cell, at screen
// row r + 1 and column c + 1.
struct Source {
  std::map<char, std::uint8_t> legend;  // letter -> attribute
  std::vector<std::string> characters;  // 25 rows of 80 code page 437 bytes
  std::vector<std::string> colours;     // 25 rows of 80 legend letters
};

// Reads line by line, with the last heading deciding how a line is understood. The sections may
// come in any order, because colour letters are looked up in the legend only after the whole
// source has been read.
Source read_source(const std::filesystem::path& path) {
  Source source;
  std::istringstream lines(read_source_text(path));
  std::string section, line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path.string() + ":" + std::to_string(number);
    // The bars keep grid rows clear of this test and the next: a row whose first cell is '#' or
    // '[' still begins with '|', and a row of blanks is not an empty line.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    if (section == "[legend]") {
      // "B = 15 on 1"
      int foreground = -1, background = -1;
      char letter = 0;
      std::istringstream fields(line);
      std::string equals, on;
      // The fields are split at blanks, so the blanks around '=' are required: 'B=15 on 1' leaves
      // '=15' in `equals` and is refused. A blank cannot be a legend letter either, since reading
      // a char this way skips it.
      fields >> letter >> equals >> foreground >> on >> background;
      if (!fields || equals != "=" || on != "on" || foreground < 0 || foreground > 15 ||
          background < 0 || background > 7)
        throw BuildError(where + ": expected 'letter = foreground on background' (0-15, 0-7)");
      source.legend[letter] = text_attribute(foreground, background);
    } else if (section == "[characters]" || section == "[colours]") {
      // A lone '|' would count as both the front and the back bar, and the length minus 2 below
      // would then wrap round to a huge number; hence the test for two characters.
      if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        throw BuildError(where + ": a row goes between bars");
      const std::string inside = line.substr(1, line.size() - 2);
      std::string row;
      if (section == "[characters]") {
        const auto bytes = utf8_to_cp437(inside);
        if (!bytes) throw BuildError(where + ": a character without a code page 437 byte");
        row = *bytes;
        source.characters.push_back(row);
      } else {
        row = inside;
        source.colours.push_back(row);
      }
      // The width is measured after the conversion, in code page 437 bytes. A box-drawing
      // character takes three bytes in UTF-8 but is one cell here.
      if (row.size() != columns)
        throw BuildError(where + ": " + std::to_string(row.size()) + " cells; a row has 80");
    } else {
      throw BuildError(where + ": outside [legend], [characters] and [colours]");
    }
  }
  // Each row's width was checked as it was read, so with these counts both grids have a value for
  // every cell. match_board_cells indexes them without further tests and depends on that.
  if (source.characters.size() != rows || source.colours.size() != rows)
    throw BuildError(path.string() + ": needs 25 rows of characters and 25 of colours");
  return source;
}

// One cell is two bytes side by side: the character at its offset, the attribute right after it.
struct Cells {
  std::string bytes;
  std::uint8_t character(int row, int column) const {
    return static_cast<std::uint8_t>(bytes[text_cell_offset(0, row, column)]);
  }
  std::uint8_t attribute(int row, int column) const {
    return static_cast<std::uint8_t>(bytes[text_cell_offset(0, row, column) + 1]);
  }
  // The background sits in bits 4-6. White on blue, 0x1F, gives 1; the mask drops the top bit,
  // which is no part of the background number.
  int background(int row, int column) const { return (attribute(row, column) >> 4) & 7; }
};

// A card's area is the 4 by 4 cells from one before its place to two after it: a place at row 5,
// column 10 covers rows 4-7 and columns 9-12. check_places looks one cell further out on each side
// and uses this to pass over cells that belong to a neighbouring card.
bool on_a_card(int row, int column) {
  for (int card = 1; card <= match_cards; ++card) {
    const CardPlace place = card_place(card);
    if (row >= place.row - 1 && row <= place.row + 2 && column >= place.column - 1 &&
        column <= place.column + 2)
      return true;
  }
  return false;
}

void check_places(const Cells& cells, const std::string& name) {
  const std::uint8_t number_attribute = text_attribute(15, 1);
  for (int card = 1; card <= match_cards; ++card) {
    const CardPlace place = card_place(card);
    std::string number = std::to_string(card);
    // A one-digit number is padded on the right: card 7 must show '7' and then a blank, and the
    // blank has to be white on blue as well.
    number.resize(2, ' ');
    const std::string where = name + ": card " + std::to_string(card);
    for (int k = 0; k < 2; ++k) {
      if (cells.character(place.row, place.column + k) != static_cast<std::uint8_t>(number[k]))
        throw BuildError(where + " does not show '" + number + "' at row " +
                         std::to_string(place.row) + ", column " + std::to_string(place.column));
      // The game writes the number back in white on blue when a pair goes back to the pile.
      if (cells.attribute(place.row, place.column + k) != number_attribute)
        throw BuildError(where + ": its number is not white on blue");
    }
    // Around the card (where no other card lies) the board is blue, as a matched card becomes.
    for (int row = place.row - 2; row <= place.row + 3; ++row)
      for (int column = place.column - 2; column <= place.column + 3; ++column)
        if (row >= 1 && row <= rows && column >= 1 && !on_a_card(row, column) &&
            cells.background(row, column) != 1)
          throw BuildError(where + ": the board around it is not blue at row " +
                           std::to_string(row) + ", column " + std::to_string(column));
  }
  // Row 3 is held against row 11, and so on to row 8 against row 16. Both bytes are compared, so a
  // difference in colour alone fails too.
  for (int row = 3; row <= 8; ++row)
    for (int column = 44; column <= 72; ++column)
      if (cells.character(row, column) != cells.character(row + 8, column) ||
          cells.attribute(row, column) != cells.attribute(row + 8, column))
        throw BuildError(name + ": rows 3-8 and 11-16 differ at row " + std::to_string(row) +
                         ", column " + std::to_string(column) + " of the panels");
  // The inside of a panel is the four rows under its top: 3-6 and 11-14. Only the background
  // counts, so the text and its foreground are free.
  for (int top : {2, 10})
    for (int row = top + 1; row <= top + 4; ++row)
      for (int column = 45; column <= 71; ++column)
        if (cells.background(row, column) != 5)
          throw BuildError(name + ": the panel from row " + std::to_string(top) +
                           " is not magenta inside, as the game clears it");
  for (int row = 17; row <= 23; ++row)
    for (int column = 36; column <= 78; ++column)
      if (cells.background(row, column) != 2)
        throw BuildError(name + ": the prompt area is not green at row " + std::to_string(row) +
                         ", column " + std::to_string(column));
}

}  // namespace

std::string match_board_cells(const std::filesystem::path& path) {
  const Source source = read_source(path);
  Cells cells;
  cells.bytes.assign(text_cells_bytes, '\0');
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) {
      // Screen positions start at 1 and the grids at 0, so row 1, column 1 is [0][0].
      const char letter = source.colours[row - 1][column - 1];
      const auto colour = source.legend.find(letter);
      if (colour == source.legend.end())
        throw BuildError(path.string() + ": colour letter '" + std::string(1, letter) +
                         "' at row " + std::to_string(row) + ", column " + std::to_string(column) +
                         " is not in the legend");
      const std::size_t at = text_cell_offset(0, row, column);
      cells.bytes[at] = source.characters[row - 1][column - 1];
      cells.bytes[at + 1] = static_cast<char>(colour->second);
    }
  // This has to wait until every cell is filled, because the checks compare cells far apart, such
  // as the two panels.
  check_places(cells, path.string());
  return cells.bytes;
}

}  // namespace tw::build
