// The missing-words game played through the headless console with small passage files.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/video_memory.h"
#include "games/game_services.h"
#include "games/missing_words/missing_words_record.h"
#include "games/missing_words/passage_fixture.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "support/game_harness.h"
#include "test_directory.h"
#include "toolkit/number_text.h"

namespace tw::missing_words {
namespace {

using testing::FixturePage;
using testing::GameHarness;
using testing::Tone;
using testing_shell::menu_keys;
using testing_shell::menu_title;
using testing_shell::Snapshot;

const std::string slot(9, ' ');
// A text attribute keeps the letter colour in its low four bits and the background above them, so
// yellow on blue is 1 * 16 + 14 = 0x1E.
constexpr std::uint8_t text_colours = 0x1E;      // yellow (14) on blue (1)
// The background has three bits here, so 14 loses its top bit when the colours are swapped: 14 - 8
// = 6, and 6 * 16 + 1 = 0x61.
constexpr std::uint8_t reversed_colours = 0x61;  // blue on 14, shown as brown (6)
constexpr std::uint8_t light_red = 0x0C;
// One tick of the PC timer in microseconds, about 54,945. Tone lengths below are given in ticks
// and compared within 1 us, which leaves room for rounding to whole microseconds.
constexpr double tick_us = 1e6 / 18.2;

// One page of three gaps, one on each row: Velling (7 letters), Dorran (6), Tobrik (6).
const FixturePage three_gaps{
    {"The " + slot + " runs slow and brown.", slot + " came first.", "Then came " + slot + "."},
    {{"Velling", 7, 14}, {"Dorran", 8, 10}, {"Tobrik", 9, 20}}};

// The game over a fixture passage, chosen as the first passage of the menu.
struct Game {
  GameHarness h;

  // Writes the pages as PAGE1.MWD, the file behind the first menu item, so the {Enter} that play()
  // puts in front opens them. Gap records are not derived from the text: a fixture has to give the
  // row and column where its slot really lands.
  explicit Game(const std::vector<FixturePage>& pages = {three_gaps}) {
    h.deliver({"MWords.INS"}, {"screen.pic"});
    testing::write_passage(h.data / "PAGE1.MWD", testing::passage_text(pages));
  }
  // Chooses VELLING RIVER and types `keys`, which end on the score screen; then a key back to the
  // menu and RETURN TO GAMES MENU.
  void play(const std::string& keys) {
    // The added {Enter} is key 0, so the first key of `keys` is key 1. The "x" is meant for the
    // score screen; if `keys` stopped earlier it would be taken as an answer, and the menu keys
    // after it would go astray.
    EXPECT_TRUE(h.run(missing_words_game, "{Enter}" + keys + "x" + menu_keys(6)));
  }
  // The screen on which scripted key `index` was typed (0 is the Enter that starts the passage).
  const Snapshot& at_key(std::size_t index) const { return h.host.snapshots.at(index); }
  // Searches backwards because the number of keys before the score screen differs from test to
  // test. The screen is found through its heading, as it stood when the "x" was typed.
  const Snapshot& score_screen() const {
    for (auto it = h.host.snapshots.rbegin(); it != h.host.snapshots.rend(); ++it)
      if (it->text_at(5, 30, 21) == " MISSING WORDS SCORE ") return *it;
    // ADD_FAILURE marks the test failed but lets it run on, and a reference still has to be
    // returned, so the first snapshot stands in. That needs at least one snapshot to exist.
    ADD_FAILURE() << "no score screen";
    return h.host.snapshots.front();
  }
  // Keeps the order of playing. The exact comparison of doubles works because the frequencies
  // asked for are whole numbers, which a double holds exactly.
  std::vector<Tone> tones_at(double frequency_hz) const {
    std::vector<Tone> out;
    for (const Tone& t : h.sound.tones)
      if (t.frequency_hz == frequency_hz) out.push_back(t);
    return out;
  }
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // Text of blanks alone gives an empty string; without this return, substr would be called with
  // npos and throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct ScoreCase {
  const char* name;
  const char* keys;  // after the passage is chosen, ending on the score screen
  // A gap counts as asked once it is answered or spelled out; one left with Esc does not count.
  // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows as 66, and 0 of 0 shows as 0.
  int asked, right, percentage;
};

// Keys that finish the page need one more key, the final blank, to reach the score. Those ending
// in {Esc} go there directly from the gap being asked.
TEST(MissingWordsGame, ScoresEachWayOfAnswering) {
  const ScoreCase cases[] = {
      {"right at the first try", "v{Esc}", 1, 1, 100},
      {"capital or small letter alike", "V{Esc}", 1, 1, 100},
      {"wrong, then right: one question", "xv{Esc}", 1, 1, 100},
      {"wrong twice", "xy{Esc}", 1, 0, 0},
      {"Esc at the first gap", "{Esc}", 0, 0, 0},
      {"Esc at the second try", "x{Esc}", 0, 0, 0},
      {"two right of three", "vdxy ", 3, 2, 66},
      {"every gap right, then any key", "vdt ", 3, 3, 100},
      {"an arrow key is a wrong answer", "{Up}{Left}{Esc}", 1, 0, 0},
      {"Ctrl+S is no answer", "{Ctrl+S}{Ctrl+S}v{Esc}", 1, 1, 100},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, so that scores, snapshots and the sound switch start afresh.
    Game game;
    game.play(c.keys);
    const Snapshot& score = game.score_screen();
    // number_text puts a blank on both sides of a positive number, so 66 gives "Percentage
    // Correct:  66 %". The three lines stand on rows 7, 9 and 11.
    const std::string lines[] = {"Total Questions: " + number_text(c.asked),
                                 "Questions Correct: " + number_text(c.right),
                                 "Percentage Correct: " + number_text(c.percentage) + "%"};
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(score.text_at(7 + 2 * line, 28, lines[line].size()), lines[line]);
  }
}

TEST(MissingWordsGame, PageShowsTitleNumbersSoundAndTheFirstGapAsked) {
  Game game({three_gaps, three_gaps});
  game.play("{Esc}");
  const Snapshot& page = game.at_key(1);
  EXPECT_EQ(page.visual_page, 0);
  // 33.5 is cut to 33 here. The score screen places its title by another rule, halves to the even
  // number, which would give 34.
  EXPECT_EQ(page.text_at(5, 33, 15), " VELLING RIVER ");  // (80 - 13) / 2
  EXPECT_EQ(page.attribute(5, 33), reversed_colours);
  // Column 70 holds the number of the current page: once the second page is up, it reads 2 there.
  EXPECT_EQ(page.text_at(2, 70, 3), " 1 ");
  EXPECT_EQ(page.text_at(2, 76, 3), " 2 ");
  EXPECT_EQ(page.attribute(2, 71), light_red);
  EXPECT_EQ(page.text_at(3, 65, 11), "Sound   ON ");
  EXPECT_EQ(page.attribute(3, 65), 0x02);
  // The text starts at column 10 and "The " takes four columns, so the slot begins at 10 + 4 = 14,
  // as the gap record says. The placeholder fills all nine columns of it, and the words after it
  // do not move.
  EXPECT_EQ(page.text_at(7, 10, 31), "The _?__?__?_ runs slow and bro");
  EXPECT_EQ(page.attribute(7, 14), text_colours);
  EXPECT_EQ(page.text_at(8, 10, 9), slot);  // later gaps wait as blank slots
  EXPECT_EQ(page.row(24), std::string(80, ' '));
  EXPECT_EQ(page.text_at(25, 23, 33), "GIVE FIRST LETTER OF MISSING WORD");
  EXPECT_EQ(page.attribute(25, 23), reversed_colours);
}

TEST(MissingWordsGame, RightAnswerShowsTheWordReversedInItsSlotWithPraise) {
  Game game;
  game.play("v{Esc}");
  // A snapshot shows the screen as its key is typed, so the result of key 1 is seen at key 2.
  const Snapshot& after = game.at_key(2);
  EXPECT_EQ(after.text_at(7, 14, 9), "Velling  ");
  EXPECT_EQ(after.attribute(7, 14), reversed_colours);
  // "Velling" covers columns 14 to 20; column 21 is the first blank after it and must not be
  // reversed.
  EXPECT_EQ(after.attribute(7, 21), text_colours);  // the rest of the slot in the text colours
  const std::string praise = trimmed(after.text_at(23, 21, 36));
  EXPECT_TRUE(praise == "EXCELLENT" || praise == "GOOD GUESS" ||
              praise == "WELL DONE! KEEP IT UP." || praise == "YOU'RE DOING JUST FINE.")
      << praise;
  EXPECT_EQ(after.attribute(23, 21), reversed_colours);
  EXPECT_EQ(after.text_at(8, 10, 9), "_?__?__?_");  // the next gap is asked
  const std::vector<double> fanfare{64, 64, 99, 128};
  // Compares the whole list of tones, so the Esc and the score screen must add no sound of their
  // own.
  EXPECT_EQ(game.h.sound.frequencies(), fanfare);
}

TEST(MissingWordsGame, PraiseIsDrawnFromAllFour) {
  std::set<std::string> seen;
  const std::string row(9, ' ');
  FixturePage many{{}, {}};
  // One gap on each of the rows 7 to 20 gives 14 right answers on a single page, enough draws for
  // all four praises to turn up.
  for (int r = 7; r <= 20; ++r) {
    many.items.push_back(row);
    many.gaps.push_back({"Velling", static_cast<double>(r), 10});
  }
  Game game({many});
  game.play(std::string(14, 'v') + " ");
  // Key 1 is typed before anything has been answered, so the praise is read from key 2 on. Keys 2
  // to 14 show the praise for the first 13 answers.
  for (std::size_t key = 2; key <= 14; ++key)
    seen.insert(trimmed(game.at_key(key).text_at(23, 21, 36)));
  EXPECT_EQ(seen.size(), 4u);
}

TEST(MissingWordsGame, FirstWrongTryAsksAgain) {
  Game game;
  game.play("xv{Esc}");
  const Snapshot& again = game.at_key(2);
  EXPECT_EQ(again.text_at(23, 22, 38), std::string(13, ' ') + "TRY AGAIN" + std::string(16, ' '));
  EXPECT_EQ(again.attribute(23, 22), reversed_colours);
  EXPECT_EQ(again.text_at(7, 14, 9), "_?__?__?_");  // the same gap
  // The right answer that follows also plays 64 Hz tones, so the first one in the list is the buzz
  // of the wrong try. Its 20 ticks are about 1.1 seconds.
  const std::vector<Tone> buzz = game.tones_at(64);
  ASSERT_FALSE(buzz.empty());
  EXPECT_NEAR(static_cast<double>(buzz.front().duration_us), 20 * tick_us, 1);
}

TEST(MissingWordsGame, SecondWrongTrySpellsTheWordTwiceWithClicksEvenWithSoundOff) {
  Game game;
  game.play("{Ctrl+S}xy{Esc}");
  const std::vector<Tone> clicks = game.tones_at(200);
  // Equal counts mean that every tone played was a 200 Hz click. With sound on this would fail,
  // because the second wrong try has another 200 Hz tone among its own.
  EXPECT_EQ(game.h.sound.tones.size(), clicks.size());  // sound off: nothing else
  ASSERT_EQ(clicks.size(), 14u);                        // "Velling", twice
  for (const Tone& click : clicks)
    EXPECT_NEAR(static_cast<double>(click.duration_us), 0.25 * tick_us, 1);
  // Ctrl+S takes a key number though it is no answer: 1 is Ctrl+S, 2 and 3 are the wrong tries,
  // and 4 is the Esc typed at the next gap.
  const Snapshot& after = game.at_key(4);
  EXPECT_EQ(after.text_at(23, 23, 33), "     OOPS! STILL NOT CORRECT!    ");
  EXPECT_EQ(after.text_at(7, 14, 9), "Velling  ");
  EXPECT_EQ(after.attribute(7, 14), reversed_colours);
  EXPECT_EQ(after.text_at(8, 10, 9), "_?__?__?_");
}

TEST(MissingWordsGame, SecondWrongTryWithSoundOnPlaysItsTonesBeforeTheClicks) {
  Game game;
  game.play("xy{Esc}");
  // The first three are the tones that switching the sound off silences. The fourteen 200s after
  // the 75 are the clicks, one for each of the 7 letters, twice over.
  const std::vector<double> expected{64,  200, 75,  200, 200, 200, 200, 200, 200,
                                     200, 200, 200, 200, 200, 200, 200, 200};
  EXPECT_EQ(game.h.sound.frequencies(), expected);
}

TEST(MissingWordsGame, CtrlSWhileBlinkingSwitchesTheIndicator) {
  Game game;
  game.play("{Ctrl+S}{Ctrl+S}v{Esc}");
  // The key's own screen still shows the state before it takes effect, so the first Ctrl+S sees ON
  // and the second sees OFF. The blank in "ON " covers the last letter of OFF.
  EXPECT_EQ(game.at_key(1).text_at(3, 73, 3), "ON ");
  EXPECT_EQ(game.at_key(2).text_at(3, 73, 3), "OFF");
  EXPECT_EQ(game.at_key(2).attribute(3, 73), light_red);
  EXPECT_EQ(game.at_key(2).text_at(7, 14, 9), "_?__?__?_");  // still the first gap
  EXPECT_EQ(game.at_key(3).text_at(3, 73, 3), "ON ");
}

TEST(MissingWordsGame, SoundOffStaysOffForLaterPagesAndIsOnAgainAtTheMenu) {
  Game game({three_gaps, three_gaps});
  game.play("{Ctrl+S}vdt x{Esc}");
  // Keys 2 to 4 fill the first page, key 5 leaves it, and key 6 is the "x" typed on the second
  // page.
  EXPECT_EQ(game.at_key(6).text_at(2, 70, 3), " 2 ");
  EXPECT_EQ(game.at_key(6).text_at(3, 73, 3), "OFF");
  EXPECT_TRUE(game.h.session.games.sound);
}

TEST(MissingWordsGame, AfterEachPageAnyKeyToContinue) {
  Game game({three_gaps, three_gaps});
  game.play("vdt v{Esc}");
  const Snapshot& end_of_page = game.at_key(4);
  EXPECT_EQ(end_of_page.text_at(25, 23, 33), "      ANY KEY TO CONTINUE        ");
  EXPECT_EQ(end_of_page.text_at(2, 70, 3), " 1 ");
  const Snapshot& next_page = game.at_key(5);
  EXPECT_EQ(next_page.text_at(2, 70, 3), " 2 ");
  EXPECT_EQ(next_page.text_at(7, 14, 9), "_?__?__?_");
  // Three gaps on the first page and one on the second; the gap left with Esc is not counted.
  EXPECT_EQ(game.score_screen().text_at(7, 28, 19), "Total Questions:  4");
}

// Every wait of the game while the first gap is asked: how long it took, whether a key could end
// it, and what the gap's slot showed meanwhile.
struct Wait {
  TimeUs from_us, until_us;
  bool ends_on_key;
  std::string slot;
  bool gap_asked;  // the prompt on row 25
};

// Passes each wait on to the headless host and notes the screen and the clock around it. Reading
// the slot at every wait shows how the placeholder blinks between keys, which snapshots taken at
// keys cannot show.
class WaitRecorder : public HeadlessHost {
 public:
  std::vector<Wait> waits;
  // Typed ahead, as fast fingers would, during the pause after the first gap is answered.
  std::vector<std::string> type_ahead;

  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    auto text_at = [&](int row, int column, int length) {
      std::string text;
      for (int c = column; c < column + length; ++c)
        text.push_back(static_cast<char>(
            console.video_memory()[text_cell_offset(console.visual_page(), row, c)]));
      return text;
    };
    // Read before the wait is passed on, so the record holds what was visible while it lasted.
    // This local name hides the blank slot constant of the same name.
    const std::string slot = text_at(7, 14, 9);
    const bool asked = text_at(25, 23, 33) == "GIVE FIRST LETTER OF MISSING WORD";
    // A wait that no key can end, with the word already in the slot, is the pause after the right
    // answer. The list is cleared once pushed, so later waits of that pause add no more keys.
    if (!wake_on_key && slot == "Velling  ") {
      for (const std::string& key : type_ahead) console.keyboard().push(key);
      type_ahead.clear();
    }
    const TimeUs from_us = now_us();
    HeadlessHost::wait_until(console, deadline_us, wake_on_key);
    // Reached only when the wait returns normally; a wait left by an exception adds no record.
    waits.push_back({from_us, now_us(), wake_on_key, slot, asked});
  }
};

// The game over the three-gap page with a host that records every wait.
struct RecordedGame {
  // Members are built in the order they are declared: the console needs the directory and the
  // host, and the session needs the console. Moving one of them up would hand it something not yet
  // built.
  std::filesystem::path home = testing::fresh_test_directory();
  WaitRecorder host;
  Console console{host, FileSystem(home)};
  Session session{console};

  // Sets by hand what the game needs from its surroundings: the picture, the passage under DATA,
  // and a configuration whose path and colours fit them. `speed` scales the length of the blink
  // phases.
  explicit RecordedGame(int speed) {
    std::filesystem::create_directories(home / "DATA");
    std::filesystem::copy_file(std::filesystem::path(TARNWICK_DELIVERED_DIR) / "screen.pic",
                               home / "screen.pic");
    testing::write_passage(home / "DATA" / "PAGE1.MWD", testing::passage_text({three_gaps}));
    session.config.title = "TARNWICK";
    session.config.speed = static_cast<float>(speed);
    session.config.text_foreground = 14;
    session.config.text_background = 1;
    session.config.menu_colour = 11;
    session.config.data_directory.path = "DATA\\";
  }
  // Chooses the passage and types `keys`; the run ends when they are used up.
  void play(const std::string& keys) {
    // No keys are added to leave the score screen. The run ends there with SessionEnded, which is
    // caught so that the waits and the last screen can still be read.
    host.append_script(parse_key_script("{Enter}" + keys));
    try {
      missing_words_game(session);
    } catch (const SessionEnded&) {
    }
  }
  // The waits while the first gap was asked (with the prompt on row 25).
  std::vector<Wait> waits_while_asked() const {
    // The prompt alone decides, so `keys` should leave at the first gap; waits at later gaps under
    // the same prompt would be taken in as well.
    std::vector<Wait> out;
    for (const Wait& wait : host.waits)
      if (wait.gap_asked) out.push_back(wait);
    return out;
  }
  std::string row(int row) const {
    std::string text;
    for (int c = 1; c <= text_columns; ++c)
      text.push_back(static_cast<char>(console.video_memory()[text_cell_offset(0, row, c)]));
    return text;
  }
};

// The waits while the first gap is asked, played at `speed` with `keys`, which end with Esc.
std::vector<Wait> waits_at_first_gap(int speed, const std::string& keys) {
  RecordedGame game(speed);
  game.play(keys);
  return game.waits_while_asked();
}

TEST(MissingWordsGame, KeysTypedAheadAreDiscardedBeforeTheNextGapIsAsked) {
  RecordedGame game(10);
  game.host.type_ahead = {"y", "y"};  // would be two wrong tries at the second gap
  game.play("v{Esc}");
  // Were the two keys kept, the second gap would count as asked and wrong, and the total would be
  // 2.
  EXPECT_NE(game.row(7).find("Total Questions:  1 "), std::string::npos) << game.row(7);
  EXPECT_NE(game.row(9).find("Questions Correct:  1 "), std::string::npos) << game.row(9);
}

TEST(MissingWordsGame, PlaceholderIsDrawnOnceAtSpeedZeroAndTheGameSleepsUntilTheKey) {
  const std::vector<Wait> waits = waits_at_first_gap(0, "{wait 5}{Esc}");
  ASSERT_FALSE(waits.empty());
  for (const Wait& wait : waits) EXPECT_EQ(wait.slot, "_?__?__?_");
  // The five seconds pass in one wait for a key (the {wait} of the script comes first).
  EXPECT_LE(waits.size(), 2u);
  // Measured from the start of the first wait to the end of the last, so it also covers any time
  // between them. The headless clock makes an exact figure possible.
  EXPECT_EQ(waits.back().until_us - waits.front().from_us, 5'000'000);
}

TEST(MissingWordsGame, PlaceholderBlinksSeventyStepsBlankAndThirtyPollsShownPerSpeed) {
  for (const int speed : {1, 2, 10}) {
    SCOPED_TRACE(speed);
    const std::vector<Wait> waits = waits_at_first_gap(speed, "{wait 3}{Esc}");
    // Blank phases are pauses no key ends; shown phases are waits for a key, a few a period.
    std::vector<TimeUs> blank_us, shown_us;
    for (std::size_t i = 0; i < waits.size(); ++i) {
      const bool blank = waits[i].slot == slot;
      std::vector<TimeUs>& phases = blank ? blank_us : shown_us;
      // Neighbouring waits with the same slot text add up to one phase, and a change of text opens
      // a new one. Blank, shown, shown, blank gives two blank phases and one shown phase. The
      // first wait always opens a phase, so back() has an entry to add to.
      if (i == 0 || waits[i - 1].slot != waits[i].slot) phases.push_back(0);
      phases.back() += waits[i].until_us - waits[i].from_us;
      EXPECT_EQ(waits[i].ends_on_key, !blank);
    }
    ASSERT_GE(blank_us.size(), 3u);
    const TimeUs step_us = Console::delay_step_us;
    // At speed 2 a blank phase is 140 steps and a shown one 60. No key can cut a blank phase
    // short, so the last one is checked too.
    for (const TimeUs blank : blank_us) EXPECT_EQ(blank, 70 * speed * step_us);
    // Every shown phase but the one the key ends.
    for (std::size_t i = 0; i + 1 < shown_us.size(); ++i)
      EXPECT_EQ(shown_us[i], 30 * speed * step_us);
    // Waits, not thousands of polls: at most a few a period.
    EXPECT_LE(waits.size(), 4 * blank_us.size() + 4);
  }
}

TEST(MissingWordsGame, AFilledWordTakesTheCaseItsPlaceInTheSentenceNeeds) {
  struct Case {
    const char* name;
    FixturePage page;
    const char* keys;    // ending on the page with the words filled
    std::size_t screen;  // the key on whose screen the row is read
    std::string row;     // row 7 from column 10
  };
  // The gap columns follow from these lengths: 10 + 15 = 25 for the first slot, then 25 + 9 + 16 =
  // 50 for the second. A change to either text needs new columns in the record.
  const std::string before = "First came the ";
  const std::string between = ", then the cow. ";
  const Case cases[] = {
      {"a small letter inside the sentence, a capital where one starts",
       {{before + slot + between + slot + " came next."}, {{"orchard", 7, 25}, {"hens", 7, 50}}},
       "oH",
       3,
       before + "orchard  " + between + "  Hens   " + " came next."},
      {"a name inside the sentence keeps its capital",
       {{"They left " + slot + " at night."}, {{"Dunmere", 7, 20}}},
       "d",
       2,
       "They left Dunmere   at night."},
      {"after an opening quote",
       {{"'" + slot + " the hens.'"}, {{"feed", 7, 11}}},
       "f",
       2,
       "'  Feed    the hens.'"},
      {"spelled out after two wrong tries",
       {{slot + " came first."}, {{"orchard", 7, 10}}},
       "xy",
       3,
       "Orchard   came first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game({c.page});
    game.play(std::string(c.keys) + "{Esc}");
    EXPECT_EQ(game.at_key(c.screen).text_at(7, 10, c.row.size()), c.row);
  }
}

TEST(MissingWordsGame, WordColumnInsideTheSlotDependsOnItsLength) {
  struct Case {
    const char* word;
    int column;  // of a slot at column 30
  };
  // Short words are set in from the left of the slot: 3 or 4 letters by two columns, 5 or 6 by
  // one, and 7 to 9 not at all.
  const Case cases[] = {{"Tom", 32},     {"Vesk", 32},     {"Grell", 31},    {"Ferrit", 31},
                        {"Stannet", 30}, {"Tarranda", 30}, {"Tarranda9", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Game game({FixturePage{{std::string(40, ' ')}, {{c.word, 12, 30}}}});
    game.play(std::string(1, static_cast<char>(std::tolower(c.word[0]))) + " ");
    const Snapshot& shown = game.at_key(2);
    const std::string word = c.word;
    const std::string expected = std::string(static_cast<std::size_t>(c.column - 30), ' ') + word;
    EXPECT_EQ(shown.text_at(12, 30, 9), expected + std::string(9 - expected.size(), ' '));
    EXPECT_EQ(shown.attribute(12, c.column), reversed_colours);
    // Without an indent, column 30 holds the first letter and is reversed, so there is no leading
    // blank to check.
    if (c.column > 30) {
      EXPECT_EQ(shown.attribute(12, 30), text_colours);
    }
  }
}

TEST(MissingWordsGame, ScoreScreenCentresTheTitleHalvesToEven) {
  struct Case {
    const char* title;
    int column;
  };
  // (80 - length) / 2: 8 gives 36, 7 gives 36.5 -> 36, 9 gives 35.5 -> 36, 11 gives 34.5 -> 34.
  for (const Case c : {Case{"TARNWICK", 36}, Case{"TARNWIC", 36}, Case{"TARNWICKS", 36},
                       Case{"TARNWICK II", 34}, Case{"", 40}}) {
    SCOPED_TRACE(c.title);
    Game game;
    // The title is read from the session's configuration, so it has to be set before play() starts
    // the game.
    game.h.session.config.title = c.title;
    game.play("{Esc}");
    const Snapshot& score = game.score_screen();
    const std::string shown = " " + std::string(c.title) + " ";
    EXPECT_EQ(score.text_at(1, c.column, shown.size()), shown);
    EXPECT_EQ(score.attribute(1, c.column), reversed_colours);
    EXPECT_EQ(score.text_at(1, c.column - 1, 1), " ");
    EXPECT_EQ(score.text_at(15, 31, 18), " ANY KEY FOR MENU ");
  }
}

TEST(MissingWordsGame, MenuShowsItsItemsAndInstructionsAndReturnsToTheMainMenu) {
  Game game;
  // Runs without the {Enter} of play(), so key 0 is the first menu key. Five keys choose
  // INSTRUCTIONS, which makes the Esc that leaves them key 5.
  EXPECT_TRUE(game.h.run(missing_words_game, menu_keys(5) + "{Esc}" + menu_keys(7)));
  const Snapshot& menu = game.at_key(0);
  EXPECT_EQ(menu_title(menu), "MISSING WORDS MENU");
  const char* const labels[] = {
      "VELLING RIVER", "THE DREAM FARM",       "TOBRIK KILLS FERRIT'S WIFE", "THE DEATH OF TOBRIK",
      "INSTRUCTIONS",  "RETURN TO GAMES MENU", "RETURN TO MAIN MENU"};
  for (int item = 1; item <= 7; ++item)
    EXPECT_EQ(trimmed(menu.text_at(2 * item + 3, 27, 40)), labels[item - 1]);
  const Snapshot& instructions = game.at_key(5);
  EXPECT_NE(instructions.row(5).find(" MISSING WORDS INSTRUCTIONS "), std::string::npos);
  EXPECT_TRUE(game.h.session.games.back_to_main);
  EXPECT_TRUE(game.h.session.games.sound);
}

struct BadFileCase {
  const char* name;
  std::string bytes;  // of PAGE1.MWD; empty for no file
  int error;
};

// An error may sit anywhere in the file, even on its last page, and still has to come up while the
// menu is showing. So the whole passage must be read and checked before the first page is drawn.
TEST(MissingWordsGame, BadPassageFilesRaiseTheirErrorBeforeAPageIsDrawn) {
  const std::string item = "\"Text.\"\r\n";
  const std::string gap = "\"Velling\",7,14\r\n";
  const std::string items_of = [&] {
    std::string out;
    for (int i = 0; i < 21; ++i) out += item;
    return out;
  }();
  std::string gaps_of;
  for (int i = 0; i < 21; ++i) gaps_of += gap;
  // An empty string means no file, so the empty file is written as one blank. A slot at column 73
  // would end at 73 + 8 = 81. At column 72 the slot just fits, but the 11 letters of "Tarrandaxyz"
  // would run to column 82.
  const BadFileCase cases[] = {
      {"no file", "", error_code::file_not_found},
      {"an empty file", " ", error_code::input_past_end},
      {"ends inside a gap record", "1\r\n1\r\n1\r\n" + item + "\"Velling\",7\r\n",
       error_code::input_past_end},
      {"a second page missing", "2\r\n1\r\n1\r\n" + item + gap, error_code::input_past_end},
      {"7 pages", "7\r\n", error_code::subscript_out_of_range},
      {"21 items", "1\r\n21\r\n0\r\n" + items_of, error_code::subscript_out_of_range},
      {"21 gaps", "1\r\n1\r\n21\r\n" + item + gaps_of, error_code::subscript_out_of_range},
      {"an item of 21 lines", "1\r\n1\r\n0\r\n\"" + std::string(21 * 62, 'x') + "\"\r\n",
       error_code::subscript_out_of_range},
      {"a negative count", "1\r\n-1\r\n0\r\n", error_code::subscript_out_of_range},
      {"a gap below the screen", "1\r\n1\r\n1\r\n" + item + "\"Velling\",26,14\r\n",
       error_code::illegal_function_call},
      {"a gap on row 0", "1\r\n1\r\n1\r\n" + item + "\"Velling\",0,14\r\n",
       error_code::illegal_function_call},
      {"a slot past column 80", "1\r\n1\r\n1\r\n" + item + "\"Velling\",7,73\r\n",
       error_code::illegal_function_call},
      {"a word past column 80", "1\r\n1\r\n1\r\n" + item + "\"Tarrandaxyz\",7,72\r\n",
       error_code::illegal_function_call},
      {"a gap off the screen on the last page",
       "2\r\n1\r\n1\r\n" + item + gap + "1\r\n1\r\n" + item + "\"Velling\",7,-3\r\n",
       error_code::illegal_function_call},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.deliver({}, {"screen.pic"});
    if (!c.bytes.empty()) testing::write_passage(h.data / "PAGE1.MWD", c.bytes);
    EXPECT_EQ(testing::error_code_of([&] { h.run(missing_words_game, "{Enter}"); }), c.error);
    // Page 0 still holds the menu: nothing of the passage was drawn.
    std::string row2;
    for (int column = 1; column <= 80; ++column)
      row2.push_back(static_cast<char>(h.console.video_memory()[text_cell_offset(0, 2, column)]));
    EXPECT_NE(row2.find("MISSING WORDS MENU"), std::string::npos);
    EXPECT_EQ(h.console.visual_page(), 0);
  }
}

}  // namespace
}  // namespace tw::missing_words

namespace tw::missing_words {
namespace {

// Each gap answered is one answer to the record, by its passage and number in the delivered
// index: right at once Good, after a wrong try Hard, given after two Again; a gap left with Esc is
// none.
TEST(MissingWordsGame, EachGapAnsweredIsReportedByItsIdWithItsGrade) {
  Game game;
  std::string index = "# Tarnwick items 1\n";
  // Builds one index line for each gap, numbered from 1 as in the ids the answers must carry. The
  // file has to be in place before the game is played.
  for (int gap = 1; gap <= 3; ++gap)
    index += "missing_words\tPAGE1.MWD:" + std::to_string(gap) +
             "\tPAGE1.MWD:" + std::to_string(gap) + "\t1\t2\tA sentence.\n";
  tw::testing::write_file(game.h.data / "ITEMS.IDX", index);
  std::vector<record::Answer> answers;
  game.h.session.services.record_answer = [&](Session&, const record::Answer& answer) {
    answers.push_back(answer);
  };
  // "v" is right at once, "xd" right at the second try, and "xy" wrong twice, which gives the
  // three grades in order. The final blank leaves the finished page.
  game.play("vxdxy ");
  // Stops the test on a wrong count, since the loop below indexes three answers.
  ASSERT_EQ(answers.size(), 3u);
  const record::Grade grades[] = {record::Grade::good, record::Grade::hard, record::Grade::again};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(answers[k].game, "missing_words");
    EXPECT_EQ(answers[k].item, "PAGE1.MWD:" + std::to_string(k + 1));
    EXPECT_EQ(answers[k].grade, grades[k]) << k;
    EXPECT_EQ(answers[k].chapter, 1);
  }
}

}  // namespace
}  // namespace tw::missing_words
