// What F9 reads in LOOK OUT, TOBRIK: the word so far while guessing, the word and its definition
// on the definition screen.
#include <gtest/gtest.h>

#include <fstream>

#include "games/hangman/hangman_record.h"
#include "support/game_harness.h"
#include "support/speech_recorder.h"
#include "toolkit/items.h"

namespace tw {
namespace {

TEST(HangmanReading, TheWordSoFarWhileGuessingAndTheDefinitionAfter) {
  testing::GameHarness harness;
  harness.deliver({"HANGMAN.PIC", "HANGMAN.INS"});
  std::ofstream(harness.data / "HANGMAN.DTA", std::ios::binary)
      << write_items({Item{1.0f}, Item{std::string("RANCH")},
                      Item{std::string("*Where the men work the harvest.")}});
  auto speech = testing::record_speech(harness.console);
  speech->saying_us = 0;
  // A right guess shows its message for a while: each next key waits until the word is asked
  // again. After the last letter the choice box takes D for the definition.
  harness.run(hangman_game,
              "{Enter}{wait 2}{F9}A{wait 4}{F9}R{wait 4}N{wait 4}C{wait 4}H{wait 10}D{F9}{Esc}");
  // Reading on, the guess's message and the word asked again; F9 off, and on again on the
  // definition, which Esc leaves for the game's menu.
  EXPECT_EQ(speech->texts(),
            (std::vector<std::string>{
                "Word so far: blank, blank, blank, blank, blank. Wrong letters: none. Guesses "
                "left: 5. Guess a letter.",
                "A is in the word. Saved from danger again!",
                "Word so far: blank, A, blank, blank, blank. Wrong letters: none. Guesses left: "
                "5. Guess a letter.",
                "RANCH. Where the men work the harvest.", "LOOKOUT TOBRIK MENU. PLAY THE GAME"}));
}

}  // namespace
}  // namespace tw
