#pragma once
// The true-or-false statements of the board game, from their readable source
// (data/games/board/BORDATA.DTA.txt): one a line, "T " or "F ", the statement, a bar and the scene
// or "[quotation]" of the story that shows it true or false; "#" lines and blank lines are
// skipped.

#include <string>
#include <string_view>
#include <vector>

#include "notes_quotations.h"
#include "story_timeline.h"

namespace tw::build {

struct BoardStatement {
  std::string text;
  char answer;  // 'T' or 'F'
  // Where the scene or quotation it stands on lies in the book.
  int chapter = 0;
  int page = 0;
};

// Throws BuildError "file:line: reason" for a line that is not "T text | reference" or "F text |
// reference", a reference to no scene of `timeline` or no quotation of `quotations`, a statement
// with blanks at either end, a character other than printable ASCII or a double quote (which would
// end the text early when it is read), a statement twice, or one that does not fit the message
// box's two lines of 32 (cut at a blank with split_line); and "file: reason" unless there are 24
// statements, half true and half false (naming the lines of the kind there are too many of).
std::vector<BoardStatement> read_board_statements(std::string_view source,
                                                  const std::string& source_name,
                                                  const StoryTimeline& timeline,
                                                  const Quotations& quotations);

}  // namespace tw::build
