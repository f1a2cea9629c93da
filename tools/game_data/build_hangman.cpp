// The delivered data of LOOK OUT, TOBRIK: HANGMAN.DTA from data/games/hangman/HANGMAN.DTA.txt. The
// picture HANGMAN.PIC is drawn and checked with the other pictures, the instructions with the
// notes.
#include "builders.h"
#include "game_data/hangman_words.h"
#include "games/hangman/hangman_record.h"
#include "picture_language.h"

namespace tw::build {

void build_hangman(const BuildContext& context) {
  const std::filesystem::path source =
      context.game_source(hangman_record.name, hangman::word_list_file);
  const std::vector<HangmanWord> words =
      read_hangman_words(read_source_text(source), source.string());
  write_delivered(context.study_data(), hangman::word_list_file, hangman_data_file(words));
}

}  // namespace tw::build
