#pragma once
// The clue file of the competition, "clues", from data/games/quotation_quiz/clues.txt: five clues
// scrambled as the quotation quiz unscrambles them, checked against the ranch map they lead to.

#include <filesystem>
#include <string>
#include <vector>

namespace tw::build {

struct ClueSource {
  int place = 0;                 // the ranch map region of the treasure
  std::string place_word;        // the word its description names it by
  int spot_x = -1, spot_y = -1;  // a cursor position on the place from which a search finds it
  struct Clue {
    std::string text;         // code page 437
    std::vector<int> leaves;  // the regions still possible after this clue
    int line = 0;             // in the source
  };
  std::vector<Clue> clues;
};

ClueSource read_clue_source(const std::filesystem::path& source);

// Throws BuildError "source:line: reason" when the clues do not lead to the treasure:
// * five clues, none starting with "*" (the clue screen would show it in white), the five taking
//   at most clue_screen_lines lines of clue_width, so the clue screens keep them above row 22;
// * the scrambled form of every character a byte the clue file keeps: not below 0, not a double
//   quote, and not NUL, a line end or Ctrl-Z, which the item reader drops or stops at;
// * no clue names the place by its word, and the word is in the place's map description;
// * no clue alone leaves one region; all together leave exactly the place;
// * the spot is a position the map cursor reaches, is described as the place, and lies within the
//   search's reach of the treasure.
void check_clues(const ClueSource& clues, const std::vector<std::string>& descriptions,
                 const std::string& source_name);

// "clues": the count 0, then the five clues scrambled, one quoted item a line.
std::string clue_file_text(const ClueSource& clues);

}  // namespace tw::build
