#pragma once
// The clue file of the competition, "clues" in the program's home directory: how many clues the
// quiz has revealed (0-5), then the five clues, stored scrambled. The quiz reads it and writes it
// back whole at each qualifying score; the data builder prepares it with the same scrambling.

#include <array>
#include <string>
#include <string_view>

namespace tw {
class FileSystem;
}  // namespace tw

namespace tw::quotation_quiz {

inline constexpr std::string_view clue_file_name = "clues";
inline constexpr int clue_count = 5;

// Every character of a clue is stored lowered by this offset and shown with it added back.
inline constexpr int clue_scramble_offset = 9;

// The width the clue screens give a clue, and how many lines of it the five clues may take
// together: with the fifth clue, or all five again, the last of them ends on row 21, above
// "Write the clues down carefully." on row 22.
inline constexpr int clue_width = 60;
inline constexpr int clue_screen_lines = 9;

std::string scramble_clue(std::string_view text);
std::string unscramble_clue(std::string_view scrambled);

struct ClueFile {
  int revealed = 0;                           // clues already shown, 0-5
  std::array<std::string, clue_count> clues;  // scrambled, as stored
};

// Reads the clue file. Raises 53 when it is missing, 62 when it is short, and 9 when its count lies
// outside 0-5 (a hand-edited file): showing that many clues would run past the five.
ClueFile read_clue_file(const FileSystem& files);

// The file's bytes: the count on its own line, then one quoted clue a line. Raises 13 for a clue
// holding a double quote, which the quoted form cannot keep (the file would read back wrong).
std::string clue_file_bytes(const ClueFile& file);

// Replaces the clue file atomically (a temporary file, flushed, renamed over it), so that a crash
// or a full disk leaves the previous file whole; a failing write raises its run-time error.
void write_clue_file(const FileSystem& files, const ClueFile& file);

}  // namespace tw::quotation_quiz
