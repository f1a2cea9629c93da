#pragma once
// The true-or-false statements of the board game, from their readable source
// (data/games/board/BORDATA.DTA.txt): one a line, "T " or "F " and the statement; "#" lines and
// blank lines are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

struct BoardStatement {
  std::string text;
  char answer;  // 'T' or 'F'
};

// Throws BuildError "file:line: reason" for a line that is not "T text" or "F text", a statement
// with blanks at either end, a character other than printable ASCII or a double quote (which would
// end the text early when it is read), a statement twice, or one that does not fit the message
// box's two lines of 32 (cut at a blank with split_line); and "file: reason" unless there are 24
// statements, half true and half false.
std::vector<BoardStatement> read_board_statements(std::string_view source,
                                                  const std::string& source_name);

}  // namespace tw::build
