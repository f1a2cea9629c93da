/*
 * Loads and saves the quiz's clue progress and converts clues between their stored and readable
 * forms. Reading and writing both keep the clues scrambled, so a caller unscrambles just what it
 * shows and can write the record back as it came.
 */
#include "games/quotation_quiz/clue_file.h"

#include "console/errors.h"
#include "console/files.h"
#include "toolkit/items.h"
#include "toolkit/session.h"

namespace tw::quotation_quiz {

namespace {

std::string shifted(std::string_view text, int offset) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(static_cast<unsigned char>(ch) + offset);
  return out;
}

}  // namespace

std::string scramble_clue(std::string_view text) { return shifted(text, -clue_scramble_offset); }

std::string unscramble_clue(std::string_view scrambled) {
  return shifted(scrambled, clue_scramble_offset);
}

ClueFile read_clue_file(const FileSystem& files) {
  ItemReader items = open_items(files, clue_file_name);
  ClueFile file;
  const double count = items.read_real();
  // Put as a negated range test so that a NaN, which fails every comparison, is refused too.
  if (!(count >= 0 && count <= clue_count))
    raise_error(error_code::subscript_out_of_range,
                "the clue file counts " + std::to_string(count));
  file.revealed = as_whole(count);
  for (std::string& clue : file.clues) clue = items.read_string();
  return file;
}

std::string clue_file_bytes(const ClueFile& file) {
  std::string out = write_items({Item{static_cast<float>(file.revealed)}});
  for (const std::string& clue : file.clues) {
    // The test sees the scrambled text: a plus sign (43) is stored as 34, the double quote, so a
    // clue containing one is refused.
    if (clue.find('"') != std::string::npos)
      raise_error(error_code::type_mismatch, "a clue holds a double quote");
    out += write_items({clue});
  }
  return out;
}

void write_clue_file(const FileSystem& files, const ClueFile& file) {
  files.write_file(clue_file_name, clue_file_bytes(file));
}

}  // namespace tw::quotation_quiz
