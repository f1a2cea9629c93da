// LOOK OUT, TOBRIK played through the headless console: guesses, the figure's steps, the word won
// and lost, the choice box, the definition and end screens, the sounds, and bad data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/psf_font.h"
#include "games/game_services.h"
#include "games/hangman/hangman_layout.h"
#include "games/hangman/hangman_record.h"
#include "host/headless_host.h"
#include "support/game_harness.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"

namespace tw::hangman {
namespace {

using testing::error_code_of;
using testing::GameHarness;
using testing::Tone;
using testing_shell::dump_row;
using testing_shell::menu_title;
using testing_shell::Snapshot;
using Words = std::vector<std::pair<std::string, std::string>>;

// The figure's x on a graphics screen: the step place whose pixels are the figure's block of the
// picture in `data`, or -1.
int figure_x_on(const std::filesystem::path& data, const VideoMemory& video) {
  HeadlessHost host;
  Console picture{host, FileSystem(data)};
  picture.set_mode(ScreenMode::graphics320);
  picture.load_picture("HANGMAN.PIC", 0);
  const GraphicsBlock figure = picture.get_block(hangman::figure_left, hangman::figure_top,
                                                 hangman::figure_right, hangman::figure_bottom);
  Console screen{host, FileSystem(data)};
  screen.set_mode(ScreenMode::graphics320);
  screen.video_memory() = video;
  for (int wrong = 0; wrong <= hangman::wrong_guess_limit; ++wrong) {
    const int x = hangman::figure_x(wrong);
    if (screen
            .get_block(x, hangman::figure_top, x + hangman::figure_width - 1,
                       hangman::figure_bottom)
            .pixels == figure.pixels)
      return x;
  }
  return -1;
}

// One game on a fresh headless console, with the delivered picture and instructions and the words
// a test gives.
struct HangmanRun {
  GameHarness h;

  explicit HangmanRun(const Words& words) {
    h.deliver({"HANGMAN.PIC", "HANGMAN.INS"});
    write_words(words);
  }

  void write_words(const Words& words) {
    std::string bytes = write_items({Item{static_cast<float>(words.size())}});
    for (const auto& [word, definition] : words)
      bytes += write_items({Item{word}, Item{definition}});
    std::ofstream(h.data / "HANGMAN.DTA", std::ios::binary) << bytes;
  }

  // Chooses PLAY THE GAME, then types `keys`; true when the game returned.
  bool play(const std::string& keys) { return h.run(hangman_game, "{Enter}" + keys); }

  // The screen that key i of the script after the menu's Enter was typed on.
  const Snapshot& shot(std::size_t i) const { return h.host.snapshots.at(i + 1); }
  const Snapshot& last() const { return h.host.snapshots.back(); }

  int tones_of(double frequency_hz, double min_ticks = 0) const {
    return static_cast<int>(
        std::count_if(h.sound.tones.begin(), h.sound.tones.end(), [&](const Tone& t) {
          return t.frequency_hz == frequency_hz && t.duration_us >= min_ticks / 18.2 * 1e6 - 1;
        }));
  }
  int beeps() const { return tones_of(800); }

  int figure_x_in(const Snapshot& s) const { return figure_x_on(h.data, s.video); }
};

// `length` characters from (row, column) of a snapshot, text or graphics screen, in code page 437.
std::string at(const Snapshot& s, int row, int column, std::size_t length) {
  const std::string bytes = utf8_to_cp437(dump_row(s.text, row)).value_or("");
  return bytes.substr(static_cast<std::size_t>(column - 1), length);
}

// Whether cell (row, column) of the graphics screen holds exactly the 8 x 8 glyph `ch`, in colour 3
// on colour 0.
bool cell_holds_glyph(const VideoMemory& video, int row, int column, std::uint8_t ch) {
  const BitmapFont& font = graphics_font();
  for (int gy = 0; gy < 8; ++gy) {
    const int y = (row - 1) * 8 + gy;
    for (int gx = 0; gx < 8; ++gx) {
      const int x = (column - 1) * 8 + gx;
      const int pixel =
          (video[graphics_row_offset(y) + static_cast<std::size_t>(x / 4)] >> (6 - 2 * (x % 4))) &
          3;
      if (pixel != (font.pixel(ch, gx, gy) ? 3 : 0)) return false;
    }
  }
  return true;
}

const Words one_letter = {{"A", "One letter."}};
const std::string lose_a = "BCDEF{wait 10}";  // five wrong guesses for "A", then the loss plays out

TEST(HangmanGame, ALetterFillsEveryPlaceThatHoldsIt) {
  HangmanRun run(Words{{"LOOK", "A word with a double letter."}});
  run.play("OLK{Esc}");
  EXPECT_EQ(at(run.shot(0), 21, 18, 8), "_ _ _ _ ");
  EXPECT_EQ(at(run.shot(1), 21, 18, 8), "_ O O _ ");  // one guess, both places
  EXPECT_EQ(at(run.shot(2), 21, 18, 8), "L O O _ ");
  EXPECT_EQ(at(run.shot(3), 21, 18, 8), "L O O K ");  // three guesses found the four places
  EXPECT_EQ(at(run.shot(3), 24, 2, 38), "Well done! You have saved Tobrik!     ");
}

TEST(HangmanGame, ANineteenLetterWordFillsTheRowToItsLastColumn) {
  HangmanRun run(Words{{"ABCDEFGHIJKLMNOPQRS", "Nineteen letters."}});
  run.play("SUVWXY{wait 10}{Esc}");
  std::string blanks = "  ";  // columns 1-2, then the row from column 3 to column 40
  for (int place = 0; place < 19; ++place) blanks += "_ ";
  EXPECT_EQ(at(run.shot(0), 21, 1, 40), blanks);
  EXPECT_EQ(at(run.shot(1), 21, 39, 2), "S ");  // place 19, at column 20 - 19 + 38
  EXPECT_EQ(at(run.last(), 21, 1, 40), "  A B C D E F G H I J K L M N O P Q R S ");
}

struct IgnoredKeys {
  const char* name;
  const char* keys;  // after a first wrong guess "C" on the word "AB"
  int beeps;
};

TEST(HangmanGame, RepeatedAndNonLetterGuessesOnlyBeep) {
  const IgnoredKeys cases[] = {
      {"the wrong letter again", "C", 1},   {"the wrong letter in lower case", "c", 1},
      {"a right letter again", "AA", 1},    {"a digit", "7", 1},
      {"punctuation and a blank", "! ", 2}, {"Enter and Backspace", "{Enter}{Bksp}", 2},
  };
  for (const IgnoredKeys& c : cases) {
    SCOPED_TRACE(c.name);
    HangmanRun run(Words{{"AB", "Two letters."}});
    run.play(std::string("C") + c.keys + "{Esc}");
    EXPECT_EQ(run.beeps(), c.beeps);
    EXPECT_EQ(at(run.last(), 4, 36, 1), "C");
    EXPECT_EQ(at(run.last(), 6, 36, 1), " ");  // no second wrong letter
    EXPECT_EQ(run.figure_x_in(run.last()), 166);
  }
}

TEST(HangmanGame, AnExtendedKeyIsItsScanCodeLetter) {
  HangmanRun run(Words{{"AB", "Two letters."}});
  run.play("{Up}{Esc}");  // the Up arrow arrives as "H"
  EXPECT_EQ(at(run.last(), 4, 36, 1), "H");
}

TEST(HangmanGame, CtrlSTogglesTheIndicatorWithoutCountingAGuess) {
  HangmanRun run(Words{{"AB", "Two letters."}});
  run.h.session.games.sound = false;  // the menu turns the sound on, whatever it was
  run.play("{Ctrl+S}{Ctrl+S}{Ctrl+S}A{Esc}");
  EXPECT_EQ(at(run.shot(0), 15, 36, 3), "ON ");
  EXPECT_EQ(at(run.shot(1), 15, 36, 3), "OFF");
  EXPECT_EQ(at(run.shot(2), 15, 36, 3), "ON ");
  EXPECT_EQ(at(run.shot(3), 15, 36, 3), "OFF");
  EXPECT_EQ(at(run.shot(3), 4, 36, 1), " ");
  EXPECT_EQ(at(run.shot(3), 21, 20, 4), "_ _ ");
  EXPECT_EQ(run.beeps(), 0);
  EXPECT_EQ(at(run.shot(4), 21, 20, 4), "A _ ");  // the next key is the first guess
  EXPECT_EQ(run.tones_of(440), 0);                // and with the sound off, no tune
}

TEST(HangmanGame, EachWrongGuessMovesTheFigureOneStepAndTheFifthLosesTheWord) {
  HangmanRun run(one_letter);
  run.play(lose_a + "{Esc}");
  EXPECT_EQ(run.figure_x_in(run.shot(0)), 194);
  const int expected_x[] = {166, 138, 110, 82};
  const char* letters[] = {"B", "C", "D", "E"};
  for (int wrong = 1; wrong <= 4; ++wrong) {
    SCOPED_TRACE(wrong);
    const Snapshot& s = run.shot(static_cast<std::size_t>(wrong));
    EXPECT_EQ(run.figure_x_in(s), expected_x[wrong - 1]);
    EXPECT_EQ(at(s, 2 * wrong + 2, 36, 1), letters[wrong - 1]);
  }
  const Snapshot& lost = run.last();    // the choice box (over the figure), after the spelling
  EXPECT_EQ(at(lost, 12, 36, 1), " ");  // the fifth letter is not listed
  EXPECT_EQ(at(lost, 21, 21, 2), "A ");
  EXPECT_EQ(at(lost, 24, 2, 38), "           The correct answer was...  ");
}

TEST(HangmanGame, TheFillAfterEachStepPaintsThePathItLeft) {
  HangmanRun run(one_letter);
  run.play(lose_a + "{Esc}");
  // The stretch of path between the figure's new right edge and its old one is colour 3.
  HeadlessHost host;
  Console screen{host, FileSystem(run.h.data)};
  screen.set_mode(ScreenMode::graphics320);
  for (int wrong = 1; wrong <= 4; ++wrong) {
    SCOPED_TRACE(wrong);
    screen.video_memory() = run.shot(static_cast<std::size_t>(wrong)).video;
    const int painted_x = hangman::figure_x(wrong) + hangman::figure_width;
    EXPECT_EQ(screen.point(painted_x, 30), 3);
    EXPECT_EQ(screen.point(hangman::figure_x(wrong) - 2, 30), 0);  // ahead of him, not yet
  }
}

struct WrongMessage {
  const char* text;
  int column;
};

TEST(HangmanGame, WrongGuessMessagesAreCentred) {
  const WrongMessage messages[] = {{"Dorran, what are you doing?", 6},
                                   {"Uh, oh! Tobrik's in trouble.", 6},
                                   {"Stannet's luger will kill again!", 4},
                                   {"Look out!", 15}};
  const Words words(12, one_letter.front());
  HangmanRun run(words);
  std::string keys;
  for (std::size_t i = 0; i < words.size(); ++i) keys += lose_a + " ";
  run.play(keys);
  std::map<std::string, int> seen;
  for (const Snapshot& s : run.h.host.snapshots) {
    if (s.mode != ScreenMode::graphics320) continue;
    const std::string row = at(s, 24, 1, 40);
    for (const WrongMessage& m : messages) {
      const std::size_t found = row.find(m.text);
      if (found == std::string::npos) continue;
      EXPECT_EQ(static_cast<int>(found) + 1, m.column) << m.text;
      ++seen[m.text];
    }
  }
  for (const WrongMessage& m : messages) EXPECT_GT(seen[m.text], 0) << m.text;
}

struct ChoiceBoxCase {
  const char* name;
  std::string keys;
  std::string first_line;
};

TEST(HangmanGame, TheChoiceBoxLeadsWithTwoBlanksAfterAWinAndThreeAfterALoss) {
  const ChoiceBoxCase cases[] = {
      {"won", "A", "  <D> FOR DEFINITION"},
      {"lost", lose_a, "   <D> FOR DEFINITION"},
  };
  for (const ChoiceBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    HangmanRun run(one_letter);
    run.play(c.keys + "{Esc}");
    const Snapshot& box = run.last();
    EXPECT_EQ(at(box, 4, 10, c.first_line.size() + 1), c.first_line + " ");
    EXPECT_EQ(at(box, 6, 10, 18), "    <Esc> FOR MENU");
    EXPECT_EQ(at(box, 8, 10, 22), " ANY KEY FOR NEXT WORD");
    // The box's corners: line-drawing glyphs, which dumps leave as pixels.
    EXPECT_TRUE(cell_holds_glyph(box.video, 2, 9, 0xC9));
    EXPECT_TRUE(cell_holds_glyph(box.video, 10, 33, 0xBC));
  }
}

TEST(HangmanGame, EscAtAGuessOrInTheChoiceBoxShowsTheMenu) {
  for (const std::string keys : {"{Esc}", "A{Esc}", "AD{Esc}"}) {
    SCOPED_TRACE(keys);
    HangmanRun run(one_letter);
    run.play(keys + "x");
    EXPECT_EQ(menu_title(run.last()), "LOOKOUT TOBRIK MENU");
  }
}

TEST(HangmanGame, TheDefinitionScreenWrapsTheDefinitionInTheBox) {
  const std::string definition =
      "The nearest town, down the road to the south of the ranch. The men spend their pay there "
      "on Saturday night, and Vesk drives Ferrit to the doctor there after the fight.";
  HangmanRun run(Words{{"TARRANDA", definition}});
  run.play("TARNDD{Esc}");
  const Snapshot& s = run.last();
  ASSERT_EQ(s.mode, ScreenMode::text80);
  EXPECT_EQ(s.text_at(1, 29, 27), "LOOKOUT TOBRIK - DEFINITION");
  EXPECT_EQ(s.text_at(7, 36, 10), " TARRANDA ");  // over the top border, centred
  const std::vector<std::string> lines = wrap_text(definition, 52, 6);
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(s.text_at(9 + static_cast<int>(i), 15, 52), lines[i]) << i;
  EXPECT_EQ(s.text_at(13, 15, 52), std::string(52, ' '));
  const std::string bar = "         ANY KEY FOR NEXT WORD" + std::string(25, ' ') +
                          "<ESC> FOR MENU" + std::string(11, ' ');
  EXPECT_EQ(s.row(25), bar);
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(s.attribute(25, column), 0x30) << column;
  EXPECT_EQ(s.attribute(1, 29), 0x03);
}

TEST(HangmanGame, ADefinitionLongerThanTheBoxIsAnError) {
  std::string long_text;  // seven lines of 52 columns
  for (int i = 0; i < 70; ++i) long_text += "word ";
  HangmanRun run(Words{{"A", long_text}});
  EXPECT_EQ(error_code_of([&] { run.play("AD"); }), 9);
}

struct EndCase {
  const char* name;
  Words words;
  std::string keys;  // ending on the end screen
};

TEST(HangmanGame, TheLastWordLeadsToTheEndScreen) {
  const EndCase cases[] = {
      {"no words", {}, ""},
      {"two words won", {{"AB", "x"}, {"BA", "y"}}, "AB AB "},
      {"the last from its definition", {{"AB", "x"}, {"BA", "y"}}, "AB ABD "},
      {"a word lost", one_letter, lose_a + " "},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    HangmanRun run(c.words);
    EXPECT_TRUE(run.play(c.keys + "x{Down}{Down}{Enter}"));  // any key, then RETURN TO GAMES MENU
    const auto is_end = [](const Snapshot& s) {
      return s.mode == ScreenMode::text80 && s.text_at(10, 27, 23) == "That's all the words..." &&
             s.text_at(13, 30, 19) == "Any key for menu...";
    };
    const auto& shots = run.h.host.snapshots;
    const auto found = std::find_if(shots.begin(), shots.end(), is_end);
    ASSERT_NE(found, shots.end());
    EXPECT_EQ(menu_title(*(found + 1)), "LOOKOUT TOBRIK MENU");  // after "x"
    EXPECT_EQ(found->text_at(8, 20, 1), "\xC9");
    EXPECT_EQ(found->text_at(15, 59, 1), "\xBC");
  }
}

struct LostSoundCase {
  const char* name;
  bool sound;
  int slow_tones;  // 45 Hz, the sound flag's
};

TEST(HangmanGame, ALostWordFlashesAndSpellsWithClicksWhateverTheSoundFlag) {
  const LostSoundCase cases[] = {{"sound on", true, 3}, {"sound off", false, 0}};
  for (const LostSoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    HangmanRun run(Words{{"OX", "Two letters."}});
    run.play(std::string(c.sound ? "" : "{Ctrl+S}") + "BCDEF{wait 10}{Esc}");
    EXPECT_EQ(run.tones_of(45), c.slow_tones);
    EXPECT_EQ(run.tones_of(40, 3), 7);   // the seven flashes
    EXPECT_EQ(run.tones_of(65), 2);      // the spelling, one a letter
    EXPECT_EQ(run.tones_of(40), 7 + 2);  // and the two blanks of the row
    EXPECT_EQ(at(run.last(), 21, 20, 4), "O X ");
  }
}

// Records each pause of the graphics screen with its palette, and keeps the screen as it is at the
// first pause in palette 1.
class PaletteWatch : public testing_shell::ScreenRecorder {
 public:
  struct Pause {
    int palette;
    TimeUs length_us;
  };
  std::vector<Pause> pauses;
  std::optional<VideoMemory> mid_flash;
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    const TimeUs start_us = now_us();
    const int palette = console.display().graphics_palette;
    if (!mid_flash && console.mode() == ScreenMode::graphics320 && palette == 1)
      mid_flash = console.video_memory();
    ScreenRecorder::wait_until(console, deadline_us, wake_on_key);
    if (console.mode() == ScreenMode::graphics320 && now_us() > start_us)
      pauses.push_back({palette, now_us() - start_us});
  }
};

TEST(HangmanGame, TheLostWordFlashesBetweenThePalettes) {
  GameHarness h;
  h.deliver({"HANGMAN.PIC"});
  std::ofstream(h.data / "HANGMAN.DTA", std::ios::binary)
      << write_items({Item{1.0f}}) + write_items({Item{std::string("A")}, Item{std::string("x")}});
  PaletteWatch watch;
  Console console{watch, FileSystem(h.home)};
  Session session{console};
  session.config = h.session.config;
  watch.append_script(parse_key_script("{Enter}BCDEF"));
  try {
    hangman_game(session);
  } catch (const SessionEnded&) {
  }
  // Seven pauses of 400 x speed in palette 1, and between them the picture back in palette 0
  // while each click sounds (3 ticks).
  const auto first = std::find_if(watch.pauses.begin(), watch.pauses.end(),
                                  [](const PaletteWatch::Pause& p) { return p.palette == 1; });
  const auto last = std::find_if(watch.pauses.rbegin(), watch.pauses.rend(),
                                 [](const PaletteWatch::Pause& p) { return p.palette == 1; });
  ASSERT_NE(first, watch.pauses.end());
  TimeUs shown_us[2] = {0, 0};
  for (auto p = first; p != last.base(); ++p) shown_us[p->palette] += p->length_us;
  EXPECT_EQ(shown_us[1], 7 * 400L * 10 * Console::delay_step_us);
  EXPECT_GE(shown_us[0], 6 * static_cast<TimeUs>(3 / 18.2 * 1e6));
  // The fifth wrong guess has taken the figure to the end of its path.
  ASSERT_TRUE(watch.mid_flash);
  EXPECT_EQ(figure_x_on(h.data, *watch.mid_flash), 60);
}

TEST(HangmanGame, RightGuessesPlayTheirTuneAndAMessage) {
  HangmanRun run(Words{{"AB", "Two letters."}});
  run.play("A{Esc}");
  const std::string message = at(run.last(), 24, 10, 24);
  const std::string messages[] = {"Good Guess!", "Thanks a lot.", "Keep it up!",
                                  "Saved from danger again!"};
  EXPECT_TRUE(std::any_of(std::begin(messages), std::end(messages), [&](const std::string& m) {
    return message == m + std::string(24 - m.size(), ' ');
  })) << message;
  EXPECT_EQ(run.tones_of(440), 2);  // the tune "agab" and "c" of octave 3
}

TEST(HangmanGame, TheMenuTurnsTheSoundOnAndItsReturnItemsLeave) {
  struct MenuCase {
    const char* keys;
    bool back_to_main;
  };
  for (const MenuCase& c :
       {MenuCase{"{Down}{Down}{Enter}", false}, MenuCase{"{Down}{Down}{Down}{Enter}", true}}) {
    SCOPED_TRACE(c.keys);
    HangmanRun run(one_letter);
    run.h.session.games.sound = false;
    EXPECT_TRUE(run.h.run(hangman_game, c.keys));
    EXPECT_TRUE(run.h.session.games.sound);
    EXPECT_EQ(run.h.session.games.back_to_main, c.back_to_main);
    EXPECT_EQ(menu_title(run.h.host.snapshots.front()), "LOOKOUT TOBRIK MENU");
  }
}

TEST(HangmanGame, InstructionsShowTheirFileAndThenTheMenu) {
  HangmanRun run(one_letter);
  run.h.deliver({}, {"screen.pic"});  // the notes viewer's template
  run.h.run(hangman_game, "{Down}{Enter}{Esc}x");
  const auto& shots = run.h.host.snapshots;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(shots[2].text.find("LOOKOUT TOBRIK INSTRUCTIONS"), std::string::npos);
  EXPECT_NE(shots[2].text.find("A word from the book is hidden"), std::string::npos);
  EXPECT_EQ(menu_title(shots[3]), "LOOKOUT TOBRIK MENU");
}

struct BadData {
  const char* name;
  std::string bytes;  // HANGMAN.DTA, or empty for none
  bool picture;
  int error;
};

TEST(HangmanGame, BadDataFilesRaiseTheirErrors) {
  const std::string twenty = std::string(20, 'A');
  const BadData cases[] = {
      {"a word of 20 letters", "1\r\n\"" + twenty + "\",\"too long\"\r\n", true, 5},
      {"no data file", "", true, 53},
      {"no picture", "1\r\n\"A\",\"x\"\r\n", false, 53},
      {"a short file", "2\r\n\"A\",\"x\"\r\n", true, 62},
      {"a word without its definition", "1\r\n\"A\"\r\n", true, 62},
      {"a negative count", "-1\r\n", true, 9},
  };
  for (const BadData& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    if (c.picture) h.deliver({"HANGMAN.PIC"});
    if (!c.bytes.empty()) std::ofstream(h.data / "HANGMAN.DTA", std::ios::binary) << c.bytes;
    EXPECT_EQ(error_code_of([&] { h.run(hangman_game, "{Enter}AB"); }), c.error);
  }
}

TEST(HangmanGame, AWordWithOtherCharactersIsPlayedAndEscLeavesIt) {
  HangmanRun run(Words{{"Ab-c", "Not only capitals."}});
  EXPECT_TRUE(run.play("ABC{Esc}{Down}{Down}{Enter}"));
  const auto& shots = run.h.host.snapshots;
  EXPECT_EQ(at(shots.at(4), 21, 18, 8), "A _ _ _ ");  // only the capital A can be found
  EXPECT_EQ(at(shots.at(4), 4, 36, 1), "B");          // "b" is not "B"
  EXPECT_EQ(menu_title(shots.at(5)), "LOOKOUT TOBRIK MENU");
}

TEST(HangmanGame, AWholeGameOfTheDeliveredWordsEndsOnTheEndScreen) {
  GameHarness h;
  h.deliver({"HANGMAN.PIC", "HANGMAN.DTA"});
  ItemReader items = open_items(h.console.files(), "DATA\\HANGMAN.DTA");
  const int count = static_cast<int>(items.read_real());
  ASSERT_GE(count, 40);
  std::string keys = "{Enter}";
  for (int i = 0; i < count + 10; ++i) keys += "ETAOINSRHLDCUMFPGWYBVKXJQZ";
  h.run(hangman_game, keys);
  // A word starts with its row all blanks, no wrong letter and "Guess a letter.".
  const auto is_new_word = [](const Snapshot& s) {
    if (s.mode != ScreenMode::graphics320 || at(s, 4, 36, 1) != " ") return false;
    const std::string row = at(s, 21, 1, 40);
    return row.find('_') != std::string::npos && row.find_first_not_of("_ ") == std::string::npos &&
           at(s, 24, 10, 15) == "Guess a letter.";
  };
  int words = 0;
  bool ended = false;
  for (const Snapshot& s : h.host.snapshots) {
    if (is_new_word(s)) ++words;
    if (s.mode == ScreenMode::text80 && s.text_at(10, 27, 23) == "That's all the words...") {
      ended = true;
      break;
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(words, count);
}

}  // namespace
}  // namespace tw::hangman

namespace tw::hangman {
namespace {

// Each word played to its end is one answer to the record, known by the word: found Good, lost
// Again; a word left with Esc is none.
TEST(HangmanGame, EachWordFoundOrLostIsReported) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<record::Grade> grades;
  };
  const Case cases[] = {
      {"found", "A{Esc}", {record::Grade::good}},
      {"lost", lose_a + "{Esc}", {record::Grade::again}},
      {"left", "B{Esc}x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HangmanRun run(one_letter);
    std::vector<record::Answer> answers;
    run.h.session.services.record_answer = [&](Session&, const record::Answer& answer) {
      answers.push_back(answer);
    };
    run.play(c.keys);
    ASSERT_EQ(answers.size(), c.grades.size());
    for (std::size_t k = 0; k < answers.size(); ++k) {
      EXPECT_EQ(answers[k].game, "hangman");
      EXPECT_EQ(answers[k].item, "a");
      EXPECT_EQ(answers[k].grade, c.grades[k]);
    }
  }
}

}  // namespace
}  // namespace tw::hangman
