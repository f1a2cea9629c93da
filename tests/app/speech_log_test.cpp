// Reading aloud in headless runs of the program: what F9 says on each kind of screen, one line per
// utterance in the speech log, and the screens left exactly as they are without F9.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;

// The program's games menu, from the title.
const std::string games = "{Esc}{Down}{Enter}";
// Goes after `games` and a run of {Down} keys, whose number picks the game: plot swap has none,
// match maker one, hangman five.
const std::string start_game = "{Enter}{Enter}{wait 5}";  // PLAY from the game's menu, past loading

// The rows below fill these members by position and may leave off the last ones, so a new member
// belongs at the end with a default.
struct Case {
  const char* screen;
  // Passed to the shell inside single quotes, which keep the braces as they are; a script
  // therefore cannot hold a single quote itself.
  std::string keys;
  // Each utterance's text, in order (a regular expression for the whole text).
  std::vector<std::string> said;
  // Given to both runs of a case, so the two final screens differ by the F9 keys alone.
  const char* options = "";
  // A blinking screen ends the run in another phase of its blink when the script has one key
  // fewer, so its final screen is not compared.
  bool static_screen = true;
};

// The arguments are shell text: a caller must quote whatever the shell would act on. The result is
// the exit status, or -1 when the shell did not exit normally, a value that no test here expects.
int run_program(const std::string& arguments) {
  // Standard output is redirected first, so that 2>&1 sends the errors to the same place.
  const std::string command = std::string(TARNWICK_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The texts of the log's lines, each checked for its start in virtual seconds.
std::vector<std::string> logged_texts(const std::string& log) {
  // Six decimals are required. From "12.500000 NOTES" the second group takes "NOTES", everything
  // after the one space.
  static const std::regex line(R"(([0-9]+\.[0-9]{6}) (.*))");
  std::vector<std::string> texts;
  std::istringstream in(log);
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this function
    // returns one.
    EXPECT_TRUE(std::regex_match(text, match, line)) << text;
    // A failed match leaves `match` empty. The whole line is then kept, so the count of utterances
    // stays right and the odd line shows up in the caller's comparison.
    texts.push_back(match.size() > 2 ? match[2].str() : text);
  }
  return texts;
}

std::string without_f9(std::string keys) {
  // Erases the four characters of "{F9}" and searches again until none is left:
  // "{Esc}{F9}{F9}{Down}" becomes "{Esc}{Down}".
  for (std::size_t at; (at = keys.find("{F9}")) != std::string::npos;) keys.erase(at, 4);
  return keys;
}

// Each case runs the program twice: once as written, with a speech log, and once without its F9
// keys. The log is matched against the expected texts, and the two final screens show whether
// reading aloud changed what is drawn.
TEST(SpeechLog, F9ReadsWhatTheStudentIsReadingOnEachScreen) {
  // A negative lookahead: it takes up no text and fails if one of these phrases stands anywhere
  // ahead, so it must come first in a pattern. What follows it still has to match the whole
  // utterance.
  const std::string not_a_fallback = "(?!.*(Card No|press <Enter>|GIVE FIRST|_\\?_))";
  // Each entry in a row's list stands for exactly one utterance, so unwanted speech fails a case
  // just as missing speech does. In "F9 again" the second F9 turns reading off, and the {Down}
  // after it must add nothing to the one text expected.
  const Case cases[] = {
      {"a menu: its title and the bar", "{Esc}{F9}", {"MAIN MENU\\. INTRODUCTION"}},
      {"a menu read as the bar moves",
       "{Esc}{F9}{Down}{Down}{Up}",
       {"MAIN MENU\\. INTRODUCTION", "QUIZZES AND GAMES", "NOTES", "QUIZZES AND GAMES"}},
      {"a menu after keys it refuses: still its title and the bar",
       "{Esc}x{Esc}{F9}{Down}",
       {"MAIN MENU\\. INTRODUCTION", "QUIZZES AND GAMES"}},
      {"F9 again: the bar moves unread", "{Esc}{F9}{F9}{Down}", {"MAIN MENU\\. INTRODUCTION"}},
      {"a menu chosen: the new menu read, then its bar as it moves",
       "{Esc}{Down}{F9}{Enter}{Down}",
       {"MAIN MENU\\. QUIZZES AND GAMES", "QUIZZES AND GAMES MENU\\. PLOT SWAP", "MATCH MAKER"}},
      {"the sound muted: still read", "{Esc}{F9}", {"MAIN MENU\\. INTRODUCTION"}, "--mute"},
      {"the menu's help box: the box alone",
       "{Esc}H{F9}",
       {"MENU HELP\\. You are at the MAIN MENU\\. Select the option you want by using the arrow "
        "keys to move .* Any Key to continue\\."}},
      {"a notes page: its text, not its frame",
       "{Esc}{Enter}{F9}",
       {"Page 1 of 8\\. (?!.*(Study Notes|PgDn|Esc Exit|Tarnwick - Introduction))[A-Z].{200,}"}},
      {"PgDn and PgUp read the new page",
       "{Esc}{Enter}{F9}{PgDn}{PgUp}",
       {"Page 1 of 8\\. .{200,}", "Page 2 of 8\\. .{200,}", "Page 1 of 8\\. .{200,}"}},
      {"a wrapped notes line joined, a heading heard apart",
       "{Esc}{Enter}{F9}",
       {"Page 1 of 8\\. Welcome to Tarnwick\\. This program .* each of its six chapters.*"}},
      {"the menu's help box alone, then on F9 the menu under it",
       "{Esc}{F9}H{F9}",
       {"MAIN MENU\\. INTRODUCTION",
        "MENU HELP\\. You are at the MAIN MENU\\. (?!.*(COMPETITION|<Enter>)).* press Enter to go "
        "to that option\\. Any Key to continue\\.",
        "MAIN MENU\\. INTRODUCTION"}},
      {"a graphics screen: its words from the pixels",
       "{Esc}{Down}{Down}{Down}{Enter}{Down}{Enter}{F9}",
       {"THE VALLEY OF THE VELLING.* Press any key.*"}},
      {"plot swap: the twelve events with their letters",
       games + start_game + "{F9}",
       {"Correct so far: [0-9]+ of 12\\. Swaps: 0\\. .* A\\. .+\\. B\\. .+\\. C\\. .+ K\\. .+\\. "
        "L\\. .+"}},
      {"match maker: the first card",
       games + "{Down}" + start_game + "1{Enter}{F9}",
       {"First card, 1: [^0-9]+\\. Second Card No\\. Now choose a second card"}},
      {"match maker: the two cards",
       games + "{Down}" + start_game + "1{Enter}2{Enter}{F9}",
       {not_a_fallback + ".+[.!?] .+"}},
      {"quotation quiz: the quotation and its four names",
       games + "{Down}{Down}" + start_game + "{F9}",
       {"Question 1 of [0-9]+\\. Score 0 of 0\\. .+[.!?'\"] A\\. [^.]+\\. B\\. [^.]+\\. C\\. "
        "[^.]+\\. D\\. [^.]+"}},
      {"quotation quiz: a wrong answer, then the right name after the second",
       games + "{Down}{Down}" + start_game + "{F9}B{wait 1}C{wait 1}",
       {"Question 1 of [0-9]+\\. .*", "B, [A-Z][a-z' ]+: not correct\\. Try again",
        "C, [A-Z][a-z' ]+: still not correct\\. The answer was A, Ferrit\\. Score 0 of 1\\. .*"}},
      {"missing words: the page, its gaps read as blank",
       games + "{Down}{Down}{Down}" + start_game + "{F9}",
       {not_a_fallback + ".* blank[ .,;:].*"},
       "",
       false},
      {"the board game before a question: the screen's words",
       games + "{Down}{Down}{Down}{Down}" + start_game + "{F9}",
       {"(?!.*_).*Press Space to roll the dice.*"}},
      {"hangman: the word so far",
       games + "{Down}{Down}{Down}{Down}{Down}" + start_game + "{F9}",
       {"Word so far: (blank, )+blank\\. Wrong letters: none\\. Guesses left: 5\\. Guess a "
        "letter\\."}},
      {"hangman: a letter found",
       games + "{Down}{Down}{Down}{Down}{Down}" + start_game + "E{wait 5}{F9}",
       {"Word so far: ((blank|[A-Z])(, (blank|[A-Z]))*, E(, (blank|[A-Z]))*|E(, "
        "(blank|[A-Z]))+)\\. "
        "Wrong letters: none\\. Guesses left: 5\\. Guess a letter\\."}},
  };
  const fs::path dir = tw::testing::fresh_test_directory();
  int n = 0;
  for (const Case& c : cases) {
    // Every case gets a numbered folder of its own, starting at 1, for its two homes, its log and
    // its screens.
    const fs::path run = dir / std::to_string(++n);
    fs::create_directories(run);
    // The fixed seed gives both runs the same game, and the quotation quiz row relies on it for
    // its answer, "A, Ferrit". The string ends in "--home " because each run appends its own path
    // next.
    const std::string common = "--headless --seed 3 " + std::string(c.options) + " --home ";
    ASSERT_EQ(run_program(common + (run / "home").string() + " --keys '" + c.keys +
                          "' --speech-log " + (run / "speech.txt").string() + " --dump-cells " +
                          (run / "read.cells").string()),
              0)
        << c.screen;
    // A separate home, so nothing the first run may have saved there can affect this one.
    ASSERT_EQ(run_program(common + (run / "quiet").string() + " --keys '" + without_f9(c.keys) +
                          "' --dump-cells " + (run / "unread.cells").string()),
              0)
        << c.screen;
    const std::vector<std::string> said = logged_texts(read_file(run / "speech.txt"));
    // Must be fatal: the loop below uses the index of `said` for `c.said` too, and would run past
    // the end if more was said than expected.
    ASSERT_EQ(said.size(), c.said.size()) << c.screen << "\n" << read_file(run / "speech.txt");
    for (std::size_t i = 0; i < said.size(); ++i) {
      EXPECT_TRUE(std::regex_match(said[i], std::regex(c.said[i]))) << c.screen << "\n" << said[i];
      // Each F9 after a page turn or a bar move says something new.
      if (i > 0) {
        EXPECT_NE(said[i], said[i - 1]) << c.screen;
      }
    }
    if (c.static_screen) {
      // Compares the screens at the end of the scripts only; what was drawn on the way is not seen
      // here.
      EXPECT_EQ(read_file(run / "read.cells"), read_file(run / "unread.cells")) << c.screen;
    }
  }
}

// No F9 is among the keys, so all the speech here comes from the setting in the home folder.
TEST(SpeechLog, TheSettingStartsTheProgramReadingAndTheTitleSaysHowToTurnItOff) {
  const fs::path dir = tw::testing::fresh_test_directory();
  fs::create_directories(dir / "home");
  // Has to be in place before the program starts, in the same folder that --home names.
  tw::testing::write_file(dir / "home" / "tarnwick.ini", "read_aloud = yes\n");
  ASSERT_EQ(run_program("--headless --seed 3 --home " + (dir / "home").string() +
                        " --keys '{Esc}{Down}' --speech-log " + (dir / "s.txt").string()),
            0);
  const std::vector<std::string> said = logged_texts(read_file(dir / "s.txt"));
  // One utterance for the title, one for the menu that {Esc} opens and one for the bar moved by
  // {Down}.
  ASSERT_EQ(said.size(), 3u) << read_file(dir / "s.txt");
  EXPECT_TRUE(std::regex_match(said[0], std::regex("Reading aloud is on\\. F9 turns it off.*")))
      << said[0];
  // Compared as plain text, so the full stop needs no escape, unlike in the patterns above.
  EXPECT_EQ(said[1], "MAIN MENU. INTRODUCTION");
  EXPECT_EQ(said[2], "QUIZZES AND GAMES");
}

TEST(SpeechLog, IsForHeadlessRunsAndAnUnwritableLogIsAFault) {
  const fs::path dir = tw::testing::fresh_test_directory();
  // Status 2 is for a log asked of the terminal frontend; status 1, below, is for a headless run
  // whose log cannot be opened.
  EXPECT_EQ(run_program("--frontend terminal --speech-log " + (dir / "s.txt").string()), 2);
  // The folder "no-such-dir" is never created, so the log file has nowhere to go.
  EXPECT_EQ(run_program("--headless --keys x --home " + (dir / "home").string() + " --speech-log " +
                        (dir / "no-such-dir" / "s.txt").string()),
            1);
  // Without F9 a log is written, and empty.
  ASSERT_EQ(run_program("--headless --keys '{Esc}' --home " + (dir / "home").string() +
                        " --speech-log " + (dir / "s.txt").string()),
            0);
  EXPECT_EQ(read_file(dir / "s.txt"), "");
}

}  // namespace
