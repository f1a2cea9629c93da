#pragma once
// A printout laid out in full before its first byte goes to the printer, so that a text that does
// not fit the layout stops the printing before anything is printed, and the wrapping of text into
// printed lines.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Console;

// The most lines one item or paragraph may wrap into on paper.
inline constexpr int max_printed_lines = 20;

class Printout {
 public:
  // Bytes with no line end.
  void text(std::string_view bytes) { writes_.push_back({std::string(bytes), false}); }
  // Bytes followed by CR LF.
  void line(std::string_view bytes) { writes_.push_back({std::string(bytes), true}); }
  // A lone carriage return: the printer port adds the line feed, so it is one empty line.
  void empty_line() { text("\r"); }

  // Sends everything to the printer as one job named `job_name`. A printer fault raises its error
  // (25 or 27) and leaves the job open for the error handler to abort.
  void send(Console& console, const std::string& job_name) const;

 private:
  struct Write {
    std::string bytes;
    bool line_end = false;
  };
  std::vector<Write> writes_;
};

// `count` blanks; a negative count raises 5 (illegal function call).
std::string blanks(int count);

// (80 - length) / 2 rounded down: the column offset that centres a text on an 80-column line.
int centring_offset(std::string_view text);

// The lines of `text` wrapped with split_line at `width`, each exactly `width` characters:
// `before_each_split` is put in front of the remaining text before every split. Always at least one
// line (an empty text gives a line of blanks). More than max_printed_lines lines raise 9.
std::vector<std::string> printed_lines(std::string text, int width,
                                       std::string_view before_each_split = {});

}  // namespace tw
