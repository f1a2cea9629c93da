// What F9 reads of a game's question: letters before the texts picked by letter, a word being
// guessed letter by letter, and the board game's statement.
#include "games/game_reading.h"

#include <gtest/gtest.h>

#include "console/spoken_text.h"
#include "games/board/board_fixture.h"
#include "support/speech_recorder.h"

namespace tw {
namespace {

TEST(GameReading, TextsPickedByLetterAreReadAfterTheirLetters) {
  struct Case {
    std::vector<std::string> texts;
    std::string said;
  };
  const Case cases[] = {
      {{"Vesk", "Ferrit", "The boss", "Stannet"}, "A. Vesk. B. Ferrit. C. The boss. D. Stannet"},
      {{"Grell offers his savings.", "Tobrik kills his puppy"},
       "A. Grell offers his savings. B. Tobrik kills his puppy"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(spoken_lettered(c.texts), c.said) << c.said;
}

TEST(GameReading, AWordSoFarIsItsGuessedLettersAndBlanks) {
  struct Case {
    const char* word;
    const char* guessed;
    const char* said;
  };
  const Case cases[] = {
      {"RANCH", "", "blank, blank, blank, blank, blank"},
      {"RANCH", "AXH", "blank, A, blank, blank, H"},
      {"LUGER", "LUGER", "L, U, G, E, R"},
      {"BARLEY", "E", "blank, blank, blank, blank, E, blank"},
  };
  for (const Case& c : cases) EXPECT_EQ(spoken_word_so_far(c.word, c.guessed), c.said) << c.guessed;
}

TEST(GameReading, TheBoardGameReadsTheStatementAsked) {
  testing::BoardHarness harness;
  harness.load();
  auto speech = testing::record_speech(harness.console);
  // From 2 a throw of 2 lands on the question on 4.
  ASSERT_TRUE(harness.play_from(2, {2}, " x{F9}{Esc}").returned);
  const std::string& statement =
      harness.visit.data.deck[static_cast<std::size_t>(harness.visit.question_cursor)].text;
  EXPECT_EQ(speech->texts(),
            std::vector<std::string>{join_spoken({"You threw 2", "On square 4 of 47", "A question",
                                                  statement, "True or False, T or F"})});
}

}  // namespace
}  // namespace tw
