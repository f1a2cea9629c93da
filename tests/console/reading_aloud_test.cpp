// Reading aloud on the console: F9 taken before any screen sees it, what it reads of the screen,
// what a screen tells it to read, and what stops the reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "support/speech_recorder.h"

namespace tw {
namespace {

using testing::record_speech;
using Texts = std::vector<std::string>;

// Joins a console to a scripted keyboard. The host is declared first because the console is built
// on it, and members are constructed in order of declaration.
struct KeyedConsole {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  explicit KeyedConsole(const std::string& keys) : host(parse_key_script(keys)) {}

  // A screen that takes every key and answers it with `on_key`, until the script is used up.
  std::vector<std::string> take_keys(const std::function<void(const std::string&)>& on_key = {}) {
    // Declared outside the try so that the keys taken before the script ran out survive the
    // exception.
    std::vector<std::string> keys;
    try {
      // The way out is read_key throwing SessionEnded. That last look for a key still counts for
      // the reading: what the final key drew is said there, so a script such as "{F9}x" needs
      // nothing after the x.
      for (;;) {
        keys.push_back(console.read_key());
        if (on_key) on_key(keys.back());
      }
    } catch (const SessionEnded&) {
    }
    return keys;
  }
};

// A help box over the middle of the screen, rows 10-14 from column 20, read as the box on top.
void show_help_box(Console& console) {
  // Each row is 12 characters, so from column 20 the box ends at column 31, the right edge given
  // to set_reading_box below. A wider box needs that edge changed too, and the blanks that wipe it
  // in the test of the box on top.
  console.put_text_at(10, 20, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  console.put_text_at(11, 20, "\xB3   HELP   \xB3");
  console.put_text_at(12, 20, "\xB3 Press a  \xB3");
  console.put_text_at(13, 20, "\xB3 key.     \xB3");
  console.put_text_at(14, 20, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  console.set_reading_box(10, 20, 14, 31);
}

TEST(ReadingAloud, F9ReadsTheVisibleRowsWithoutTheirBoxDrawing) {
  struct Case {
    const char* name;
    Texts rows;  // written from row 1 down
    std::string said;
  };
  const Case cases[] = {
      {"a framed title",
       {"\xC9\xCD\xCD\xCD\xBB", "\xBA TITLE \xBA", "\xC8\xCD\xCD\xCD\xBC"},
       "TITLE"},
      {"rows apart",
       {"MAIN MENU", "", "NOTES", "Press H for Help"},
       "MAIN MENU. NOTES. Press H for Help"},
      {"a sentence over two rows",
       {"Select the option you want", "with the arrow keys."},
       "Select the option you want with the arrow keys."},
      {"shades and blocks", {"\xB0\xB1\xB2 SCORE \xDB\xDC\xDF", "\xC4\xC4 5 \xC4\xC4"}, "SCORE. 5"},
      {"a blank screen", {}, ""},
  };
  for (const Case& c : cases) {
    KeyedConsole run("{F9}");
    auto speech = record_speech(run.console);
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      run.console.put_text_at(static_cast<int>(row) + 1, 3, c.rows[row]);
    // The screen has to be complete by now: F9 is answered inside read_key, from what stands on
    // the screen at that moment.
    run.take_keys();
    // A blank screen must bring no text to the sink at all, which is not the same as one empty
    // text.
    if (c.said.empty()) {
      EXPECT_TRUE(speech->said.empty()) << c.name;
    } else {
      EXPECT_EQ(speech->texts(), Texts{c.said}) << c.name;
    }
  }
}

TEST(ReadingAloud, ReadsTheVisiblePageAndAGraphicsScreensWordsFromItsPixels) {
  KeyedConsole text("{F9}");
  auto speech = record_speech(text.console);
  text.console.put_text_at(1, 1, "SHOWN");
  text.console.set_pages(1, 0);  // drawing ahead on a hidden page
  // Goes to the same cells as SHOWN, so reading the page being drawn instead of the one on view
  // would say this.
  text.console.put_text_at(1, 1, "HIDDEN");
  text.take_keys();
  EXPECT_EQ(speech->texts(), Texts{"SHOWN"});

  KeyedConsole graphics("{F9}");
  speech = record_speech(graphics.console);
  graphics.console.set_mode(ScreenMode::graphics320);
  graphics.console.put_text_at(3, 5, "VALLEY OF THE VELLING");
  // The box fills pixel rows 150 to 199, well below the text in row 3, so it can add false words
  // but not cover real ones.
  graphics.console.draw_line(0, 150, 319, 199, 2, LineShape::filled_box);  // no words in it
  graphics.take_keys();
  EXPECT_EQ(speech->texts(), Texts{"VALLEY OF THE VELLING"});
}

TEST(ReadingAloud, F9NeverReachesAScreenWhetherOrNotSpeechIsThere) {
  // Without a sink F9 is still swallowed. The doubled F9 covers presses that turn the reading off
  // as well as on.
  for (const bool with_sink : {true, false}) {
    KeyedConsole run("a{F9}b{F9}{F9}c");
    if (with_sink) record_speech(run.console);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(run.take_keys(), (Texts{"a", "b", "c"})) << with_sink;
  }
}

TEST(ReadingAloud, F9TurnsTheReadingOnAndF9AgainOff) {
  struct Case {
    TimeUs saying_us;
    const char* keys;
    std::size_t said, stops;
    bool on;
  };
  // Three presses give on, off, on: two texts said and one stop between them. The last case has a
  // text of one second and a wait before the second F9, yet its counts match the second case: F9
  // turns the reading off whether or not a text is still being said.
  const Case cases[] = {
      {forever_us, "{F9}", 1, 0, true},
      {forever_us, "{F9}{F9}", 1, 1, false},
      {forever_us, "{F9}{F9}{F9}", 2, 1, true},
      {1'000'000, "{F9}{wait 2}{F9}", 1, 1, false},
  };
  for (const Case& c : cases) {
    KeyedConsole run(c.keys);
    auto speech = record_speech(run.console);
    speech->saying_us = c.saying_us;
    run.console.put_text_at(1, 1, "TEXT");
    run.take_keys();
    EXPECT_EQ(speech->said.size(), c.said) << c.keys;
    EXPECT_EQ(speech->stops.size(), c.stops) << c.keys;
    EXPECT_EQ(run.console.reading_on(), c.on) << c.keys;
  }
}

TEST(ReadingAloud, AKeyThatChangesTheScreenStopsTheSayingOnlyToReadWhatItBrought) {
  struct Case {
    const char* name;
    bool key_changes_screen;
    std::size_t stops;
    Texts said;
  };
  // The elements name Case because the type of a bare braced list in a range for could not be
  // deduced.
  for (const Case& c :
       {Case{"changes", true, 1, {"TEXT", "NEXT"}}, Case{"changes nothing", false, 0, {"TEXT"}}}) {
    KeyedConsole run("{F9}x{wait 1}");
    auto speech = record_speech(run.console);
    run.console.put_text_at(1, 1, "TEXT");
    run.take_keys([&](const std::string&) {
      // TEXT stays in row 1, so the next look for a key stops the first text and says NEXT alone.
      // With nothing drawn, the key by itself stops nothing.
      if (c.key_changes_screen) run.console.put_text_at(2, 1, "NEXT");
    });
    EXPECT_EQ(speech->stops.size(), c.stops) << c.name;
    EXPECT_EQ(speech->texts(), c.said) << c.name;
    // Stopping a text is not turning the reading off.
    EXPECT_TRUE(run.console.reading_on()) << c.name;
  }
}

TEST(ReadingAloud, WhileOnEachLookForAKeySaysWhatIsNew) {
  struct Case {
    const char* name;
    // What each key draws: rows written from row 1 down (an empty row left as it is), or a told
    // reading.
    std::vector<Texts> screens;
    // Runs parallel to `screens`, one entry for each; an empty entry means that the screen tells
    // no reading.
    std::vector<std::string> told;
    Texts said;
    bool key_clears_screen = true;
  };
  // In the second case row 2 goes from SCORE 0 to SCORE 1 and row 5 is new, so the two are joined
  // as "SCORE 1. CORRECT" and the untouched rows between them are passed over.
  const Case cases[] = {
      {"a new screen: the whole of it",
       {{"TITLE", "first line", "second line"}, {"OTHER", "new words", "more words"}},
       {"", ""},
       {"TITLE first line second line", "OTHER new words more words"}},
      {"one row of many changed: that row alone",
       {{"QUESTION 1", "SCORE 0", "WHO SAID IT?", "A. Quarle"}, {"", "SCORE 1", "", "", "CORRECT"}},
       {"", ""},
       {"QUESTION 1. SCORE 0. WHO SAID IT? A. Quarle", "SCORE 1. CORRECT"},
       false},
      {"a screen that tells its reading: that reading",
       {{"MENU", "ONE"}, {"GAMES", "TWO"}},
       {"MENU. ONE", "GAMES MENU. TWO"},
       {"MENU. ONE", "GAMES MENU. TWO"}},
      {"nothing changed: nothing said", {{"SAME"}, {"SAME"}}, {"", ""}, {"SAME"}},
  };
  for (const Case& c : cases) {
    KeyedConsole run("{F9}x");
    auto speech = record_speech(run.console);
    // Index of the next screen to draw: 0 before any key, 1 on the x. A script with more x keys
    // needs as many more entries in `screens` and `told`.
    std::size_t shown = 0;
    const auto draw = [&] {
      const Texts& rows = c.screens[shown];
      for (std::size_t row = 0; row < rows.size(); ++row)
        if (!rows[row].empty()) run.console.put_text_at(static_cast<int>(row) + 1, 1, rows[row]);
      if (!c.told[shown].empty()) run.console.set_reading(c.told[shown]);
      ++shown;
    };
    // The first screen must stand before take_keys, since the script opens with F9.
    draw();
    run.take_keys([&](const std::string& key) {
      if (key != "x") return;
      // Clearing and redrawing both happen between two looks for a key, so a screen redrawn with
      // the same words counts as unchanged.
      if (c.key_clears_screen) run.console.clear_screen();
      draw();
    });
    EXPECT_EQ(speech->texts(), c.said) << c.name;
  }
}

TEST(ReadingAloud, TheBoxOnTopIsReadAloneAndFirstAndF9AgainReadsTheScreenUnderIt) {
  // The first F9 starts the reading, h brings the box, the second F9 reads the screen under it and
  // leaves the reading on, x brings the screen back, and the third F9 turns the reading off. The
  // first four steps say one text each.
  KeyedConsole run("{F9}h{F9}x{F9}");
  auto speech = record_speech(run.console);
  // Each text is over at once, so none is still being said when the next key comes.
  speech->saying_us = 0;
  run.console.put_text_at(1, 1, "THE QUESTION SCREEN");
  // These 30 characters reach under the box, which covers them from column 20 on; putting the box
  // away therefore has to write them again.
  run.console.put_text_at(12, 1, "Press H for help, Esc to leave");
  run.console.set_reading("WHO SAID IT? A. Quarle. B. Ebbet");
  run.take_keys([&](const std::string& key) {
    if (key == "h") {  // a help box over the middle of the screen
      show_help_box(run.console);
    }
    if (key == "x") {  // the box put away, the screen under it restored
      // Blanks first, then the row under the box: the other order would wipe the end of that row.
      for (int row = 10; row <= 14; ++row) run.console.put_text_at(row, 20, "            ");
      run.console.put_text_at(12, 1, "Press H for help, Esc to leave");
    }
  });
  EXPECT_EQ(speech->texts(),
            (Texts{"WHO SAID IT? A. Quarle. B. Ebbet", "HELP. Press a key.",
                   "WHO SAID IT? A. Quarle. B. Ebbet",  // back on the words it told its reading on:
                                                        // that reading
                   "WHO SAID IT? A. Quarle. B. Ebbet"}));
  EXPECT_FALSE(run.console.reading_on());
}

TEST(ReadingAloud, AResultAnnouncedIsSaidBeforeTheBoxThatFollowsOnlyWhileTheReadingIsOn) {
  struct Case {
    const char* keys;
    Texts said;
  };
  // The announcement and the box come as one text. "A match!" already ends a clause, so no full
  // stop is added before HELP.
  const Case cases[] = {
      {"{F9}x", {"THE BOARD", "A match! HELP. Press a key."}},
      {"x{F9}", {"HELP. Press a key."}},  // announced while off: never said
  };
  for (const Case& c : cases) {
    KeyedConsole run(c.keys);
    auto speech = record_speech(run.console);
    speech->saying_us = 0;
    run.console.put_text_at(1, 1, "THE BOARD SCREEN");
    // Shorter than the row on the screen, so the first text shows that the told reading was used
    // and not the row.
    run.console.set_reading("THE BOARD");
    run.take_keys([&](const std::string& key) {
      if (key != "x") return;
      run.console.announce_reading("A match!");
      show_help_box(run.console);
    });
    EXPECT_EQ(speech->texts(), c.said) << c.keys;
  }
}

TEST(ReadingAloud, StartedOnByTheSettingItSaysHowToTurnItOffBeforeTheFirstScreen) {
  KeyedConsole run("x");
  auto speech = record_speech(run.console);
  // Nothing is said yet: the notice waits for the first look for a key and is joined to the screen
  // drawn by then, giving one text.
  run.console.start_reading("Reading aloud is on. F9 turns it off.");
  run.console.put_text_at(1, 1, "MAIN MENU");
  run.take_keys();
  EXPECT_EQ(speech->texts(), Texts{"Reading aloud is on. F9 turns it off. MAIN MENU"});
}

TEST(ReadingAloud, WithoutAVoiceF9BeepsOnce) {
  // Changes only the answer about the voice; texts are still recorded, which the last check relies
  // on.
  struct Mute : testing::SpeechRecorder {
    bool has_voice() override { return false; }
  };
  for (const bool voice : {true, false}) {
    KeyedConsole run("{F9}");
    auto sink = voice ? std::make_shared<testing::SpeechRecorder>() : std::make_shared<Mute>();
    run.console.speech().set_sink(sink);
    run.console.put_text_at(1, 1, "TEXT");
    run.take_keys();
    // The speaker starts idle at 0, so a later time means that a tone was scheduled.
    EXPECT_EQ(run.console.speaker().busy_until() > 0, !voice) << voice;
    EXPECT_EQ(sink->texts(), Texts{"TEXT"}) << voice;  // the message of the host still comes
  }
}

TEST(ReadingAloud, AMovingFocusIsSaidOnlyWhenReadingWasStartedOnThatScreen) {
  struct Case {
    const char* name;
    const char* keys;  // {Down} moves the focus
    Texts said;
  };
  // Starting always says the whole reading, and a move while it is on says only the item. In the
  // last case the second start therefore says "MENU. TWO", and the move after it "THREE".
  const Case cases[] = {
      {"started here", "{F9}{Down}{Down}", {"MENU. ONE", "TWO", "THREE"}},
      {"not started", "{Down}{Down}", {}},
      {"stopped again", "{F9}{F9}{Down}", {"MENU. ONE"}},
      {"stopped and started again",
       "{F9}{Down}{F9}{F9}{Down}",
       {"MENU. ONE", "TWO", "MENU. TWO", "THREE"}},
  };
  for (const Case& c : cases) {
    KeyedConsole run(c.keys);
    auto speech = record_speech(run.console);
    // Bounds the scripts: each key that reaches the handler moves one item on, so three moves are
    // the limit.
    const Texts items = {"ONE", "TWO", "THREE", "FOUR"};
    std::size_t at = 0;
    run.console.put_text_at(1, 1, "MENU");
    run.console.put_text_at(2, 1, items[at]);
    run.console.set_reading("MENU. " + items[at]);
    run.take_keys([&](const std::string&) {
      ++at;
      run.console.put_text_at(2, 1, items[at]);
      // Gives both forms: the whole reading for a later F9, and the item alone for a reading
      // already following this screen.
      run.console.move_reading("MENU. " + items[at], items[at]);
    });
    EXPECT_EQ(speech->texts(), c.said) << c.name;
  }
}

TEST(ReadingAloud, ReadingStartedOnTheScreensRowsReadsTheScreensOwnReadingOnceItTells) {
  // The x outdates the told reading, F9 then starts on the bare rows, and {Down} tells a reading
  // again.
  KeyedConsole run("x{F9}{Down}");
  auto speech = record_speech(run.console);
  run.console.set_reading("MENU. ONE");
  run.take_keys([&](const std::string& key) {
    run.console.put_text_at(1, 1, "MENU TWO");  // the key changed the screen: "MENU. ONE" is old
    if (key != "x") run.console.move_reading("MENU. TWO", "TWO");
  });
  // The focus moved on a reading it was not started on: the menu's whole reading, not "TWO".
  EXPECT_EQ(speech->texts(), (Texts{"MENU TWO", "MENU. TWO"}));
}

}  // namespace
}  // namespace tw
