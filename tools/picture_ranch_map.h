#pragma once
// The checks that tie the ranch picture (FARM.PIC) to the ranch map screen: the places the picture
// declares are described as the right region wherever the cursor stands on them, the panel the
// screen writes into is blank, and the cursor captured from the picture shows.

#include <string>
#include <string_view>
#include <vector>

#include "picture_language.h"

namespace tw {
class Console;
}

namespace tw::build {

// Throws BuildError naming the place (file:line) or the picture when a check fails:
// * every region 1-7 has at least one place;
// * a place is reachable: the centre of the map cursor can stand on it at some cursor position;
// * at every cursor position whose centre lies on a place, the region table gives that place;
// * the panel rectangle is colour 0 throughout;
// * the cursor rectangle holds pixels other than colour 3 (the cursor is their inverse, XOR-drawn,
//   so a rectangle all in colour 3 would make it invisible).
void check_ranch_map(const Console& console, const PictureDrawing& drawing,
                     const std::string& source_name);

// The descriptions source: a line "= N place" starts the text of region N (1, 2, ... in order, one
// for each region of the map); the lines below it, up to the next heading, are joined with single
// blanks; "#" lines are comments. Throws BuildError "file:line: reason" for a heading out of order,
// a missing or empty description, a character other than printable ASCII or a double quote (which
// would end the text early when it is read), a word longer than a panel line, or a text that wraps
// to more lines than the panel holds.
std::vector<std::string> read_ranch_descriptions(std::string_view source,
                                                 const std::string& source_name);

// RANCH.NTS: the count, then each description as a quoted text, one item a line, CR LF.
std::string ranch_descriptions_file(const std::vector<std::string>& descriptions);

}  // namespace tw::build
