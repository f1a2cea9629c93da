// One game on the board: the set-up, the turns with their throws, the moves square by square, the
// chains of events and questions, the sound switch, the blinking token and the end screen, each
// started from the square that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/video_memory.h"
#include "games/board/board_fixture.h"
#include "games/board/board_layout.h"
#include "games/board/board_rules.h"
#include "host/headless_host.h"
#include "host/screen_dump.h"
#include "support/error_helpers.h"
#include "support/screen_recorder.h"
#include "toolkit/number_text.h"
#include "toolkit/wrap_text.h"

namespace tw::board {
namespace {

using testing::BoardHarness;
using testing_shell::dump_row;
using testing_shell::Snapshot;

// The deck is shuffled, so a case can't spell out the statement it will meet and names only the
// kind of message.
constexpr const char* question_marker = "QUESTION";

// `expected` appears in `messages` in order, other messages between them; "QUESTION" stands for
// any statement put as a question.
bool shows_in_order(const std::vector<std::string>& messages,
                    const std::vector<std::string>& expected) {
  // Index of the entry still looked for. A message moves it on by at most one, so one message
  // can't satisfy two entries, and an empty `expected` matches at once.
  std::size_t next = 0;
  for (const std::string& m : messages) {
    if (next == expected.size()) break;
    const bool is_question = m.size() > 20 && m.ends_with("| True or False (T/F)?");
    // Both sides of the first comparison are compared by content. For the marker the message only
    // has to end in the true-or-false prompt; every other entry must equal the message exactly,
    // joined rows included.
    if (expected[next] == question_marker ? is_question : m == expected[next]) ++next;
  }
  return next == expected.size();
}

// Lists the messages for a failure report, one to a line in brackets so that empty or blank rows
// can be seen.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  [" + line + "]\n";
  return out;
}

// One game from a chosen square and what must come of it. `messages` need not be complete, but
// `keys` must be exactly as many as the game takes: too few and it never returns, too many and the
// script isn't used up.
struct Case {
  const char* name;
  int start;
  std::vector<int> dice;
  // Typed in turn; R and W stand for the right and the wrong answer to the next question.
  std::string keys;
  std::vector<std::string> messages;
  board::GameEnd end;
  int position;
  // Counts throws of the die, refused ones too; the moves made by events and answers add nothing.
  int throws;
};

// The keys of a case with its answers filled in from the deck, slot after slot.
std::string with_answers(const std::string& keys, const board::BoardVisit& visit) {
  // The deck must be loaded before this is called. Every capital R or W is replaced, even inside a
  // key name in braces, so such names can't be used in a case.
  std::string out;
  // A copy of the cursor, so working out the answers doesn't use up the questions the game is
  // about to ask.
  int slot = visit.question_cursor;
  for (const char ch : keys) {
    if (ch != 'R' && ch != 'W') {
      out += ch;
      continue;
    }
    // Steps to the next slot before reading it, as the deck is used from 1 to 24: a cursor of 0
    // gives slot 1, 23 gives 24, and 24 gives 24 % 24 + 1 = 1.
    slot = slot % board::statement_count + 1;
    const std::string& answer = visit.data.deck[static_cast<std::size_t>(slot)].answer;
    out += ch == 'R' ? answer : (answer == "T" ? "F" : "T");
  }
  return out;
}

// In the keys, the space throws the die and the next key stops it. An R or W then answers a
// question, and the last key either leaves with Esc or closes the end screen. The longest chain
// runs 14 + 3 = 17, on 3 to the question on 20, right to 22, on 3 to the question on 25, where Esc
// leaves: three moves after the throw, yet one throw counted.
TEST(BoardPlay, EventsAndQuestionsResolveAgainAfterEveryMove) {
  const Case cases[] = {
      {"a throw past the finish from 43 is refused and counted",
       43,
       {5},
       " x{Esc}",
       {"You must throw the exact number. |  | Try again!"},
       board::GameEnd::abandoned,
       43,
       1},
      {"square 46 goes to the finish",
       43,
       {3},
       " xx",
       {"Dorran promises you there will | be no more trouble | Go to the Finish!"},
       board::GameEnd::finished,
       47,
       1},
      {"24 sends the token to 21, and 21 to 18",
       18,
       {6},
       " x{Esc}",
       {"Quarle decides not to help you | on your new farm | Go back  3  spaces.",
        "Ferrit attacks you and you | mangle his hand | Go back  3  spaces."},
       board::GameEnd::abandoned,
       18,
       1},
      {"44 sends the token back 15 to the question on 29",
       40,
       {4},
       " xR{Esc}",
       {"Ferrit's wife is dead. Dorran | will be mad! | Go back  15  spaces.", question_marker,
        "CORRECT!! |  | Move ahead 2 spaces."},
       board::GameEnd::abandoned,
       31,
       1},
      {"17 to the question on 20, right to 22, on to the question on 25",
       14,
       {3},
       " xR{Esc}",
       {"Vesk gives you a puppy. What | joy! | Go forward  3  spaces.", question_marker,
        "CORRECT!! |  | Move ahead 2 spaces.",
        "Grell agrees to help buy your | dream farm | Go forward  3  spaces.", question_marker},
       board::GameEnd::abandoned,
       25,
       1},
      {"a wrong answer goes back two squares",
       2,
       {2},
       " xW{Esc}",
       {question_marker, "WRONG! |  | Go back 2 spaces."},
       board::GameEnd::abandoned,
       2,
       1},
      {"a right answer on 45 reaches the finish",
       43,
       {2},
       " xRx",
       {question_marker, "CORRECT!! |  | Move ahead 2 spaces."},
       board::GameEnd::finished,
       47,
       1},
      {"a refused throw, then an exact one",
       43,
       {6, 4},
       " x xx",
       {"You must throw the exact number. |  | Try again!"},
       board::GameEnd::finished,
       47,
       2},
  };
  for (const Case& c : cases) {
    BoardHarness harness;
    harness.load();
    // The answers come from the deck and cursor as they stand after loading, so this has to follow
    // load() and come before the game moves the cursor.
    const auto played = harness.play_from(c.start, c.dice, with_answers(c.keys, harness.visit));
    ASSERT_TRUE(played.returned) << c.name << "\n" << join(harness.host.messages);
    EXPECT_EQ(played.end, c.end) << c.name;
    EXPECT_EQ(played.position, c.position) << c.name;
    EXPECT_EQ(played.throws, c.throws) << c.name;
    EXPECT_TRUE(shows_in_order(harness.host.messages, c.messages)) << c.name << "\n"
                                                                   << join(harness.host.messages);
    // With `returned` above, this pins the number of keys: the game neither waited for one more
    // nor left one untyped.
    EXPECT_TRUE(harness.host.script_used_up()) << c.name;
  }
}

// Builds the game itself instead of using play_from, which clears the tones of the set-up before
// play begins.
TEST(BoardPlay, SetUpErasesTheStripWithItsTonesWhateverTheSoundAndPutsTheTokenOnSquare0) {
  BoardHarness harness;
  harness.load();
  // Switched off first to show that the set-up sounds its tones regardless and leaves the sound
  // on.
  harness.session.games.sound = false;
  board::BoardPlay play(harness.session, harness.visit);
  play.set_up();
  const std::vector<double> strip = {100, 110, 120, 130, 140};
  EXPECT_EQ(harness.sound.frequencies(), strip);
  // 1 tick of each tone, then 10 ticks of silence.
  const TimeUs tick_us = harness.sound.tones[0].duration_us;
  // One second divided by 18.2, in whole microseconds. Eleven such ticks make 604,395 us where the
  // exact figure is nearer 604,396, hence the tolerance of 1 in the spacing below.
  EXPECT_EQ(tick_us, 54945);
  for (std::size_t i = 1; i < harness.sound.tones.size(); ++i)
    EXPECT_NEAR(harness.sound.tones[i].start_us - harness.sound.tones[i - 1].start_us, 11 * tick_us,
                1);
  EXPECT_TRUE(harness.session.games.sound);
  const Console& console = harness.console;
  EXPECT_EQ(dump_row(dump_text(console), 22).substr(20, 10), "SOUND ON  ");
  // Both areas must be wholly background once the set-up is done; the first pixel that isn't ends
  // the test, so a failure doesn't report hundreds of them.
  for (const board::PixelBox& box : {board::prompt_frame, board::start_block})
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x)
        ASSERT_EQ(console.point(x, y), 0) << x << "," << y;
  const board::SquareCentre start = harness.centre(0);
  EXPECT_EQ(console.point(start.x + 1, start.y + 1), 2);  // the token's fill
  EXPECT_EQ(console.point(start.x + 9, start.y), 3);      // its rim
}

TEST(BoardPlay, ThePromptFrameAlternatesMagentaAndCyanDashes) {
  BoardHarness harness;
  harness.load();
  // No dice are needed, as Esc leaves at the throw; with an empty list the seed search accepts its
  // first seed.
  harness.play_from(0, {}, "{Esc}");
  const Snapshot& shot = harness.host.snapshots.back();
  HeadlessHost host;
  // The snapshot holds only raw video memory, so it is put into a second console in the same mode,
  // whose point() can then read its pixels.
  Console screen(host, FileSystem(harness.home));
  screen.set_mode(ScreenMode::graphics320);
  screen.video_memory() = shot.video;
  const board::PixelBox& frame = board::prompt_frame;
  for (int x = frame.left; x <= frame.right; ++x) {
    // The dash pattern is 16 pixels long, read from the highest bit down. 0xEDDB is 1110 1101 1101
    // 1011, so from the left edge come 3 magenta, 1 cyan, 2 magenta, 1 cyan, 3 magenta, 1 cyan, 2
    // magenta, 1 cyan, 2 magenta, and then the pattern repeats.
    const bool magenta = (0xEDDB >> (15 - (x - frame.left) % 16)) & 1;
    ASSERT_EQ(screen.point(x, frame.top), magenta ? 2 : 1) << x;
  }
  EXPECT_EQ(dump_row(shot.text, 15).substr(14, 11), "Press Space");
  EXPECT_EQ(dump_row(shot.text, 16).substr(11, 17), "to roll the dice.");
}

TEST(BoardPlay, CtrlSAlternatesTheSoundIndicatorAndIsNoThrow) {
  BoardHarness harness;
  harness.load();
  const auto played = harness.play_from(0, {}, "{Ctrl+S}{Ctrl+S}{Ctrl+S}{Esc}");
  ASSERT_TRUE(played.returned);
  EXPECT_EQ(played.throws, 0);
  // Each snapshot shows the screen as its key arrives, before the key acts, so four keys give the
  // state at the start and after each of the first two switches and the third. The text of the
  // set-up has no colon, the switched ones do; all are ten characters wide, so each covers the one
  // before.
  const std::vector<std::string> indicators = {"SOUND ON  ", "SOUND: OFF", "SOUND: ON ",
                                               "SOUND: OFF"};
  ASSERT_EQ(harness.host.snapshots.size(), indicators.size());
  for (std::size_t i = 0; i < indicators.size(); ++i)
    EXPECT_EQ(dump_row(harness.host.snapshots[i].text, 22).substr(20, 10), indicators[i]) << i;
  // Three switches from on end at off.
  EXPECT_FALSE(harness.session.games.sound);
}

TEST(BoardPlay, WithTheSoundOffMovesAndEventsAreSilentButTheDieAndTheFinishTuneSound) {
  // From 43 a throw of 3 reaches the good event on 46 and goes on to the finish.
  struct SoundCase {
    const char* keys;
    bool effects;
  };
  // The sound is switched off by a key during play, because the set-up inside play_from turns it
  // on again and would undo a setting made beforehand.
  for (const SoundCase& c : {SoundCase{" xx", true}, SoundCase{"{Ctrl+S} xx", false}}) {
    BoardHarness harness;
    harness.load();
    ASSERT_TRUE(harness.play_from(43, {3}, c.keys).returned) << c.keys;
    const std::vector<double> heard = harness.sound.frequencies();
    auto count = [&](double hz) { return std::count(heard.begin(), heard.end(), hz); };
    // One tone for each square stepped onto, the event's extra step from 46 to 47 included.
    EXPECT_EQ(count(200), c.effects ? 4 : 0) << c.keys;  // 44, 45, 46 and 47
    EXPECT_EQ(count(59), c.effects ? 1 : 0) << c.keys;   // the good event's rising run
    EXPECT_EQ(count(98), c.effects ? 1 : 0) << c.keys;
    EXPECT_EQ(count(40), 1) << c.keys;  // the die's click
    // The 250 Hz limit parts the tune from the lower tones of the steps and the die. The same 25
    // with and without effects also shows that the event's run stays under it.
    const auto tune = std::count_if(heard.begin(), heard.end(), [](double hz) { return hz > 250; });
    EXPECT_EQ(tune, 25) << c.keys;  // the finish tune's notes
  }
}

TEST(BoardPlay, MovesGoSquareBySquareWithTheirTonesAndPauses) {
  // 24 -> 21 -> 18, each step back a tone of 5 x square + 35 Hz for 2 ticks, 70 x speed apart;
  // the steps forward from 18 to 24 a tone of 200 Hz for 1 tick, 65 x speed apart.
  BoardHarness harness;
  harness.load();
  ASSERT_TRUE(harness.play_from(18, {6}, " x{Esc}").returned);
  std::vector<testing::Tone> forward, backward;
  // Sorts the tones by pitch alone. The six steps back enter squares 23 down to 18, which gives 5
  // x 23 + 35 = 150 Hz down to 5 x 18 + 35 = 125 Hz, well clear of the 200 Hz of a step forward.
  for (const testing::Tone& tone : harness.sound.tones) {
    if (tone.frequency_hz == 200) forward.push_back(tone);
    if (tone.frequency_hz >= 125 && tone.frequency_hz <= 150) backward.push_back(tone);
  }
  ASSERT_EQ(forward.size(), 6u);
  // Measured from the start of one tone to the start of the next, with 10 as the speed in force.
  for (std::size_t i = 1; i < forward.size(); ++i)
    EXPECT_EQ(forward[i].start_us - forward[i - 1].start_us, 65 * 10 * Console::delay_step_us);
  ASSERT_EQ(backward.size(), 6u);
  for (std::size_t i = 0; i < backward.size(); ++i) {
    const int square = 23 - static_cast<int>(i);
    EXPECT_EQ(backward[i].frequency_hz, 5.0 * square + 35);
    EXPECT_EQ(backward[i].duration_us, 2 * forward[0].duration_us);
  }
  // Only the first gap back is measured here. The one between the third and fourth steps also
  // holds the event on 21, with its message and its wait for a key.
  EXPECT_EQ(backward[1].start_us - backward[0].start_us, 70 * 10 * Console::delay_step_us);
  // The token ends on 18, and the squares it crossed are as the picture shows them.
  const board::SquareCentre at = harness.centre(18);
  EXPECT_EQ(harness.console.point(at.x + 1, at.y + 1), 2);
  HeadlessHost host;
  // A freshly loaded picture with no token on it, to compare with the board after play.
  Console picture(host, FileSystem(harness.home));
  picture.set_mode(ScreenMode::graphics320);
  picture.load_picture("DATA\\Board.PIC", 0);
  // Starts at 19 because the token now stands on 18. Each of these squares was entered and left,
  // so a step that failed to put back what lay under the token would show here.
  for (int k = 19; k <= 24; ++k) {
    const board::SquareCentre c = harness.centre(k);
    const board::PixelBox block = board::token_block(c.x, c.y);
    for (int y = block.top; y <= block.bottom; ++y)
      for (int x = block.left; x <= block.right; ++x)
        ASSERT_EQ(harness.console.point(x, y), picture.point(x, y)) << k << ": " << x << "," << y;
  }
}

TEST(BoardPlay, TheMessageBoxPutsBackTheBoardItCovered) {
  BoardHarness harness;
  harness.load();
  // 43 + 6 = 49 is past the finish on 47, so the throw is refused and the token stays put. The
  // first and the last snapshot are then both taken at the throw prompt with nothing moved between
  // them.
  ASSERT_TRUE(harness.play_from(43, {6}, " x{Esc}").returned);
  const auto& shots = harness.host.snapshots;
  ASSERT_EQ(shots.size(), 3u);  // the throw, the stop, the next turn
  HeadlessHost host;
  Console before(host, FileSystem(harness.home)), after(host, FileSystem(harness.home));
  before.set_mode(ScreenMode::graphics320);
  after.set_mode(ScreenMode::graphics320);
  before.video_memory() = shots[0].video;
  after.video_memory() = shots[2].video;
  const board::PixelBox& box = board::message_box;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      ASSERT_EQ(before.point(x, y), after.point(x, y)) << x << "," << y;
  // Proves that the box really covered the board; without it the comparison would also pass if no
  // box had been drawn.
  EXPECT_TRUE(harness.host.showed("You must throw the exact number. |  | Try again!"));
}

// How much longer the token on `square` stays shown than hidden while `message` is on the board:
// the phases between the token's changes, taken from its state at each wait, the first and the
// last left out as they may be cut short.
double shown_to_hidden(BoardHarness& harness, int square, const std::string& message, int start,
                       const std::vector<int>& dice, const std::string& keys) {
  struct Phase {
    bool shown;
    TimeUs start_us;
  };
  std::vector<Phase> phases;
  TimeUs end_us = 0;
  // Runs at the start of each wait. Waits under other messages are skipped, and a phase is added
  // only when the token's centre pixel differs from the state last seen, so many waits in one
  // state make one phase.
  harness.host.on_wait = [&](const Console& console, TimeUs now) {
    if (testing::board_message(console).find(message) == std::string::npos) return;
    const board::SquareCentre c = harness.centre(square);
    const bool shown = console.point(c.x + 1, c.y + 1) == 2;
    if (phases.empty() || phases.back().shown != shown) phases.push_back({shown, now});
    end_us = now;
  };
  harness.play_from(start, dice, keys);
  // The hook refers to local variables of this function, and the harness outlives them, so it has
  // to be taken off before returning.
  harness.host.on_wait = nullptr;
  TimeUs totals[2] = {0, 0};
  int counts[2] = {0, 0};
  // A phase lasts until the next one starts. With 6 phases, numbers 1 to 3 are measured. Adding 2
  // to `i`, not subtracting it from the unsigned size, keeps the loop from running when there are
  // fewer than two phases.
  for (std::size_t i = 1; i + 2 < phases.size(); ++i) {
    // `shown` serves as the index: 0 gathers the hidden phases, 1 the shown ones.
    totals[phases[i].shown] += phases[i + 1].start_us - phases[i].start_us;
    ++counts[phases[i].shown];
  }
  // Avoids dividing by zero when one kind was never measured; 0 is far from either expected ratio,
  // so the test fails.
  if (counts[0] == 0 || counts[1] == 0) return 0;
  const double mean_shown = static_cast<double>(totals[1]) / counts[1];
  return mean_shown / (static_cast<double>(totals[0]) / counts[0]);
}

TEST(BoardPlay, TheTokenBlinksShownTenTimesAsLongAsHiddenAndEvenlyAtAQuestion) {
  struct Blink {
    int square;
    const char* message;
    int start;
    std::vector<int> dice;
    const char* keys;
    double ratio;
  };
  // The {wait 5} holds the game at the message long enough for a number of complete blinks before
  // Esc. The ratio may be off by 1 percent, so 9.9 to 10.1 at the throw and 0.99 to 1.01 at the
  // question.
  const Blink blinks[] = {
      {0, "Press Space", 0, {}, "{wait 5}{Esc}", 10.0},
      // From 2 a throw of 2 lands on the question on 4.
      {4, "True or False", 2, {2}, " x{wait 5}{Esc}", 1.0},
  };
  for (const Blink& b : blinks) {
    BoardHarness harness;
    harness.load();
    EXPECT_NEAR(shown_to_hidden(harness, b.square, b.message, b.start, b.dice, b.keys), b.ratio,
                b.ratio * 0.01)
        << b.message;
  }
}

TEST(BoardPlay, TheQuestionCursorRunsThroughAll24SlotsThenStartsAgain) {
  BoardHarness harness;
  harness.load();
  std::vector<std::string> asked;
  // Every round is a new game on the same visit, loaded once, so the deck stays as it is and the
  // cursor carries over from one game to the next.
  for (int game = 1; game <= 25; ++game) {
    // From 2 a throw of 2 lands on the question on 4, where Esc ends the game.
    ASSERT_TRUE(harness.play_from(2, {2}, " x{Esc}").returned) << game;
    for (const std::string& m : harness.host.messages)
      if (m.ends_with("| True or False (T/F)?")) {
        asked.push_back(m);
        // One entry per game is enough; play_from empties the messages each time, so this is the
        // question of the current game.
        break;
      }
  }
  ASSERT_EQ(asked.size(), 25u);
  for (int slot = 1; slot <= 24; ++slot) {
    std::string first = harness.visit.data.deck[static_cast<std::size_t>(slot)].text, rest;
    split_line(first, rest, 32);
    // The board's rows were trimmed when recorded, so the blanks that end the split line go too.
    // The separator added below makes the whole first row match, not just its beginning.
    const std::string expected_start = first.substr(0, first.find_last_not_of(' ') + 1);
    EXPECT_TRUE(asked[static_cast<std::size_t>(slot - 1)].starts_with(expected_start + " | "))
        << slot << ": " << asked[static_cast<std::size_t>(slot - 1)];
  }
  // The 25th game wraps from slot 24 to slot 1 and asks the first statement again.
  EXPECT_EQ(asked[24], asked[0]);
  EXPECT_EQ(harness.visit.question_cursor, 1);
}

TEST(BoardPlay, TheEndScreenShowsTheThrowsAndTheirRating) {
  struct Rating {
    int throws;
    const char* word;
  };
  // Both sides of each limit: 16 and 17, 32 and 33, 48 and 49.
  const Rating ratings[] = {{16, "EXCELLENT"}, {17, "GOOD"},      {32, "GOOD"},
                            {33, "PROMISING"}, {48, "PROMISING"}, {49, "NOVICE"}};
  for (const Rating& r : ratings) {
    BoardHarness harness;
    harness.load();
    // From 43 a throw of 3 goes to 46 and on to the finish: one more throw.
    const auto played = harness.play_from(43, {3}, " xx", r.throws - 1);
    ASSERT_TRUE(played.returned) << r.throws;
    EXPECT_EQ(played.end, board::GameEnd::finished);
    const Snapshot& end = harness.host.snapshots.back();
    ASSERT_EQ(end.mode, ScreenMode::text80);
    // The number is written with a blank before and after it, so two digits take 4 columns after
    // the 13 of the label, 17 in all. A count of one or three digits would need another width.
    EXPECT_EQ(end.text_at(10, 25, 17), "MOVES TAKEN: " + number_text(r.throws)) << r.throws;
    EXPECT_EQ(end.text_at(14, 25, 8), "RATING: ");
    EXPECT_EQ(end.text_at(14, 34, std::string(r.word).size()), r.word) << r.throws;
    EXPECT_EQ(end.text_at(25, 26, 27), " PRESS ANY KEY TO CONTINUE ");
    // In the text colours reversed (yellow on blue reversed: blue on brown), inside two boxes.
    EXPECT_EQ(end.attribute(10, 25), text_attribute(1, 14 & 7));
    // The top left corner of a double-lined box in the PC character set. The inner box starts one
    // row lower and two columns further in.
    EXPECT_EQ(end.text_at(7, 18, 1), "\xC9");
    EXPECT_EQ(end.text_at(8, 20, 1), "\xC9");
  }
}

TEST(BoardPlay, ASquareWhoseTokenBlockLeavesTheScreenIsARunTimeError) {
  BoardHarness harness;
  harness.load();
  // Changed after load(), which would overwrite it. The token's rim reaches at least 9 pixels
  // right of its centre, and 315 + 9 = 324 is beyond the last column, 319.
  harness.visit.data.centres[2] = {315, 100};
  // The throw of 2 leads from 0 onto the altered square. play_from catches only the end of the
  // session, so the run-time error gets through to error_code_of.
  EXPECT_EQ(testing::error_code_of([&] { harness.play_from(0, {2}, " x"); }), 5);
}

}  // namespace
}  // namespace tw::board

namespace tw::board {
namespace {

// Each statement answered is one answer to the record, by its id in the delivered index (its
// place in BORDATA.DTA, whatever slot of the shuffled deck it lies in): right Good, wrong Again.
TEST(BoardPlay, EachStatementAnsweredIsReportedByItsIdRightOrWrong) {
  for (const char key : {'t', 'f'}) {
    testing::BoardHarness harness;
    harness.deliver({"ITEMS.IDX"});
    harness.load();
    harness.visit.items = read_item_index(harness.session, "board");
    std::vector<record::Answer> answers;
    harness.session.services.record_answer = [&](Session&, const record::Answer& answer) {
      answers.push_back(answer);
    };
    // From 2 a throw of 2 (a blank rolls, any key stops) lands on the question on 4; Esc at the
    // next throw ends the game.
    ASSERT_TRUE(harness.play_from(2, {2}, std::string(" x") + key + "{Esc}").returned);
    const Statement& asked = harness.visit.data.deck[1];
    const record::IndexedItem* item =
        harness.visit.items.at(record::item_place(board_data_file, asked.number));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(answers.size(), 1u) << key;
    EXPECT_EQ(answers[0].game, "board");
    EXPECT_EQ(answers[0].item, record::item_slug(asked.text));
    EXPECT_EQ(answers[0].item, item->id);
    EXPECT_EQ(answers[0].chapter, item->chapter);
    EXPECT_NE(answers[0].chapter, 0);
    const bool right = asked.answer == std::string(1, static_cast<char>(key - 'a' + 'A'));
    EXPECT_EQ(answers[0].grade, right ? record::Grade::good : record::Grade::again) << key;
  }
}

}  // namespace
}  // namespace tw::board
