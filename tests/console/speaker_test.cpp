/*
 * Checks tune strings from parsing to the clock: first the notes a string yields, then when the
 * speaker hands them to a sink, and last how the console waits for them. Parser tests pass in a
 * tune state, which carries octave, length, tempo and mode from one string to the next. Speaker
 * tests give the present time as an argument, so queueing is checked with exact microseconds and
 * no real waiting. The console test joins the two through a headless host, whose clock moves on
 * when a foreground tune is played.
 */
#include "console/speaker.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "support/error_helpers.h"

namespace tw {
namespace {

struct Tone {
  TimeUs start_us;
  double frequency_hz;
  TimeUs duration_us;
};

struct RecordingSink : SoundSink {
  std::vector<Tone> tones;
  std::vector<TimeUs> stops;
  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override {
    tones.push_back({start_us, frequency_hz, duration_us});
  }
  void stop(TimeUs at_us) override { stops.push_back(at_us); }
};

// Starts from a fresh state on each call, so a case depends on the defaults and its own string
// alone.
std::vector<Note> parse(std::string_view macro) {
  TuneState state;
  return parse_tune(macro, state);
}

TEST(ParseTune, DurationsFollowTempoLengthDotsAndArticulation) {
  struct Case {
    const char* macro;
    TimeUs sound_us;
    TimeUs silence_us;
  };
  // A plain note lasts 60 / tempo * 4 / length seconds. The sounding part is cut to whole
  // microseconds and the silence takes the rest, so no time is lost: C64 lasts 31250, of which 7/8
  // is 27343.75, giving 27343 and 3907.
  const std::vector<Case> cases = {
      {"C", 437'500, 62'500},          // T120 L4 MN: half a second, 7/8 of it sounding
      {"T60C", 875'000, 125'000},      // a second
      {"T255C", 205'882, 29'412},      // 60/255 s = 235294 us
      {"T32L1C", 6'562'500, 937'500},  // the longest plain note: 7.5 s
      {"C8", 218'750, 31'250},
      {"C64", 27'343, 3'907},
      {"C1", 1'750'000, 250'000},
      {"L16C", 109'375, 15'625},
      {"L16C4", 437'500, 62'500},  // a length after the note
                                   // overrides L
      {"C.", 656'250, 93'750},     // 750 ms
      {"C..", 984'375, 140'625},   // 1125 ms: each dot another half again
      {"C8.", 328'125, 46'875},
      {"MLC", 500'000, 0},
      {"MSC", 375'000, 125'000},
      {"MSMNC", 437'500, 62'500},
      {"N0", 0, 500'000},  // rests take the whole length in silence
      {"L8N0", 0, 250'000},
      {"N40.", 656'250, 93'750},
      {"P8", 0, 250'000},
      {"MLP4.", 0, 750'000},
      {"c 8 .", 328'125, 46'875},  // blanks are ignored
  };
  for (const Case& c : cases) {
    const std::vector<Note> notes = parse(c.macro);
    // Settings such as T60 or MS yield no entry of their own, whereas a rest counts as a note with
    // no sounding time.
    ASSERT_EQ(notes.size(), 1u) << c.macro;
    EXPECT_EQ(notes[0].sound_us, c.sound_us) << c.macro;
    EXPECT_EQ(notes[0].silence_us, c.silence_us) << c.macro;
  }
}

TEST(ParseTune, PitchFollowsOctavesNoteNumbersAndAccidentals) {
  struct Case {
    const char* macro;
    double frequency_hz;
  };
  // Note numbers count semitones from C of octave 0 as 1, so A of octave 3 is 3 * 12 + 9 + 1 = 46.
  // A flat C drops into the octave below, and < and > stay within octaves 0 to 6: O6>B is still
  // N84.
  const std::vector<Case> cases = {
      {"O3A", 440.0},    {"O3C", 261.626},  {"A", 880.0},  // default octave 4
      {"O0C", 32.703},   {"N1", 32.703},    {"N46", 440.0},    {"N84", 3951.07},
      {"O3C#", 277.183}, {"O3C+", 277.183}, {"O3D-", 277.183}, {"O3C-", 246.942},
      {"O2F", 174.614},  {"o3a", 440.0},    {"O3>A", 880.0},   {"O3<A", 220.0},
      {"O0<C", 32.703},  {"O6>B", 3951.07}, {"O 3 A", 440.0},  {"O6B-", 3729.31},
  };
  for (const Case& c : cases) {
    const std::vector<Note> notes = parse(c.macro);
    ASSERT_EQ(notes.size(), 1u) << c.macro;
    EXPECT_NEAR(notes[0].frequency_hz, c.frequency_hz, 0.01) << c.macro;
  }
}

TEST(ParseTune, MalformedStringsRaiseError5AndLeaveTheStateAlone) {
  // clang-format off
  const std::vector<const char*> cases = {
      "H", "X", "1", "C,", "O7", "O", "L0", "L65", "T31", "T256", "N85", "N", "P0", "P65", "P",
      "C0", "C65", "M", "MX", "O0C-", "O6B#", "T99999999999999999999",
      "T32L1C................",  // dotted past any sensible length
  };
  // clang-format on
  for (const char* macro : cases) {
    TuneState state;
    state.octave = 2;
    // The valid settings in front would change octave, length and mode if they were applied as
    // they are read. The checks below show that a string takes effect as a whole or not at all.
    EXPECT_EQ(testing::error_code_of([&] { parse_tune(std::string("O5L8MB") + macro, state); }),
              error_code::illegal_function_call)
        << macro;
    EXPECT_EQ(state.octave, 2) << macro;
    EXPECT_EQ(state.length, 4) << macro;
    EXPECT_FALSE(state.background) << macro;
  }
}

TEST(ParseTune, SettingsCarryOverToTheNextString) {
  TuneState state;
  EXPECT_TRUE(parse_tune("O2 L8 T60 MS MB", state).empty());
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.length, 8);
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.articulation, Articulation::staccato);
  EXPECT_TRUE(state.background);
  // The new string brings no settings, so all of them come from the state: an eighth at tempo 60
  // lasts 500 ms, and staccato sounds 3/4 of it, 375 ms.
  const std::vector<Note> notes = parse_tune("A", state);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NEAR(notes[0].frequency_hz, 220.0, 0.01);  // A of octave 2
  EXPECT_EQ(notes[0].sound_us, 375'000);
  EXPECT_EQ(notes[0].silence_us, 125'000);
  // Eight steps up from octave 2 would pass the top, so the octave stops at 6 and no error is
  // raised.
  parse_tune("mf>>>>>>>>", state);
  EXPECT_FALSE(state.background);
  EXPECT_EQ(state.octave, 6);
}

struct SpeakerTest : ::testing::Test {
  Speaker speaker;
  RecordingSink sink;
};

TEST_F(SpeakerTest, ForegroundTuneReturnsItsEndAndHandsOverNotesButNotRests) {
  // Three quarters of 500 ms follow each other from 1'000. The rest is not handed to the sink but
  // still moves D to 1'001'000.
  EXPECT_EQ(speaker.play_tune("CP4D", 1'000, &sink), 1'000 + 1'500'000);
  ASSERT_EQ(sink.tones.size(), 2u);
  EXPECT_EQ(sink.tones[0].start_us, 1'000);
  EXPECT_EQ(sink.tones[0].duration_us, 437'500);
  EXPECT_EQ(sink.tones[1].start_us, 1'001'000);
  EXPECT_NEAR(sink.tones[1].frequency_hz, 587.33, 0.01);
  EXPECT_EQ(speaker.busy_until(), 1'501'000);
}

TEST_F(SpeakerTest, ConsecutiveTunesQueueAfterEachOther) {
  // The MB mode stays in force for the next string, so D returns its own call time too while it
  // queues behind C. MF makes the third call return the end of its note, 1'500'000.
  EXPECT_EQ(speaker.play_tune("MBC", 0, &sink), 0);  // background: back at once
  EXPECT_EQ(speaker.play_tune("D", 100'000, &sink), 100'000);
  EXPECT_EQ(speaker.play_tune("MFE", 200'000, &sink), 1'500'000);
  ASSERT_EQ(sink.tones.size(), 3u);
  EXPECT_EQ(sink.tones[1].start_us, 500'000);
  EXPECT_EQ(sink.tones[2].start_us, 1'000'000);
  // Past the queue's end a tune starts now.
  speaker.play_tune("C", 2'000'000, &sink);
  EXPECT_EQ(sink.tones[3].start_us, 2'000'000);
}

TEST_F(SpeakerTest, ModeOnlyStringWaitsForNothing) {
  speaker.play_tune("MBCDE", 0, &sink);
  // With no notes of its own the string returns the present time, even though the queue still runs
  // to 1'500'000 and the mode is now foreground.
  EXPECT_EQ(speaker.play_tune("MF", 10, &sink), 10);
  EXPECT_FALSE(speaker.state().background);
  EXPECT_EQ(speaker.busy_until(), 1'500'000);
}

TEST_F(SpeakerTest, MalformedTunePlaysNothing) {
  // C, D and E are valid, yet none may reach the sink: the whole string has to be parsed before
  // the first note is handed over.
  EXPECT_THROW(speaker.play_tune("CDEQ", 0, &sink), RuntimeError);
  EXPECT_TRUE(sink.tones.empty());
  EXPECT_EQ(speaker.busy_until(), 0);
  EXPECT_EQ(speaker.play_tune("C", 0, nullptr), 500'000);  // no sink: time still passes
}

TEST_F(SpeakerTest, TitleTunesPlayInTheBackgroundForTheirHandCountedLength) {
  // T150: a quarter note is 0.4 s, an eighth 0.2 s.
  struct Phrase {
    const char* macro;
    TimeUs length_us;
    std::size_t tones;
  };
  // The first phrase has three quarters and fourteen eighths, 3 * 0.4 + 14 * 0.2 = 4 s. Four of
  // the eighths are rests, which leaves 13 tones.
  const std::vector<Phrase> phrases = {
      {"t150O2MNf4>c8f8p8p8<f4>l8cfp8p8<fa-gfb->d-c4", 4'000'000, 13},
      {"<l8a->cp8p8", 800'000, 2},
      {"<f4>c8f8p8p8<f4>l8cfp8p8", 2'400'000, 6},
      {"l8<f>fee-dc+c<a->c<b-f+>eMLf4f8", 3'000'000, 14},
  };
  // Sets background mode before the phrases, none of which changes it, so each call returns 0 and
  // the phrases queue up end to end.
  EXPECT_EQ(speaker.play_tune("MB", 0, &sink), 0);
  TimeUs end_us = 0;
  std::size_t tones = 0;
  for (const Phrase& p : phrases) {
    EXPECT_EQ(speaker.play_tune(p.macro, 0, &sink), 0) << p.macro;
    end_us += p.length_us;
    tones += p.tones;
    EXPECT_EQ(speaker.busy_until(), end_us) << p.macro;
    EXPECT_EQ(sink.tones.size(), tones) << p.macro;
  }
  EXPECT_NEAR(sink.tones.front().frequency_hz, 174.614, 0.01);  // F of octave 2
  EXPECT_EQ(sink.tones.front().duration_us, 350'000);
  EXPECT_EQ(sink.tones.back().duration_us, 200'000);  // ML: the last eighth sounds throughout
  EXPECT_EQ(sink.tones.back().start_us, end_us - 200'000);
}

// Lengths are in ticks of 1/18.2 s: 18.2 ticks last one second, 9.1 half a second, and 0.25 comes
// to 13736 us after cutting the fraction.
TEST_F(SpeakerTest, ToneSilenceAndStop) {
  speaker.sound_tone(440, 18.2, 0, &sink);
  speaker.sound_tone(32767, 9.1, 1'000'000, &sink);  // silence: time passes, nothing sounds
  speaker.sound_tone(200, 0.25, 1'500'000, &sink);
  ASSERT_EQ(sink.tones.size(), 2u);
  EXPECT_EQ(sink.tones[0].duration_us, 1'000'000);
  EXPECT_EQ(sink.tones[1].start_us, 1'500'000);
  EXPECT_EQ(sink.tones[1].duration_us, 13'736);
  EXPECT_EQ(speaker.busy_until(), 1'513'736);
  // The stop falls inside the tone that would run to 1'513'736, so the busy time is pulled back to
  // the moment of the stop.
  speaker.sound_tone(50, 0, 1'501'000, &sink);  // a tone of 0 ticks stops the sound
  EXPECT_EQ(sink.stops, std::vector<TimeUs>{1'501'000});
  EXPECT_EQ(speaker.busy_until(), 1'501'000);
}

TEST_F(SpeakerTest, ToneAfterBackgroundMusicWaitsForIt) {
  speaker.play_tune("MBC", 0, &sink);
  speaker.sound_tone(100, 1, 0, &sink);
  EXPECT_EQ(sink.tones.back().start_us, 500'000);
}

TEST_F(SpeakerTest, ToneOutOfRangeRaisesError5) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN compares false with every number, so a range check that looks for values too low or too
  // high would let it through; it has its own cases for both arguments.
  const std::vector<std::pair<double, double>> cases = {{36, 1},      {32768, 1}, {440, -1},
                                                        {440, 65536}, {nan, 1},   {440, nan}};
  for (auto [frequency_hz, ticks] : cases) {
    // The pair's names are structured bindings, which C++17 lambdas cannot capture, so they are
    // copied into captures of the same name.
    EXPECT_EQ(testing::error_code_of([&, frequency_hz = frequency_hz, ticks = ticks] {
                speaker.sound_tone(frequency_hz, ticks, 0, &sink);
              }),
              error_code::illegal_function_call)
        << frequency_hz << " Hz, " << ticks << " ticks";
  }
  EXPECT_TRUE(sink.tones.empty());
}

TEST(ConsoleSpeaker, ForegroundTuneWaitsAndBackgroundTuneDoesNot) {
  HeadlessHost host;
  RecordingSink sink;
  host.set_sound_sink(&sink);
  Console console{host, FileSystem(".")};
  console.play_tune("T120CD");
  // The host's clock shows the waiting: two quarters at tempo 120 move it on by exactly one
  // second, and the background note after them leaves it where it was.
  EXPECT_EQ(host.now_us(), 1'000'000);
  console.play_tune("MBC");
  EXPECT_EQ(host.now_us(), 1'000'000);
  console.sound_tone(440, 18.2);  // waits for the background note first
  EXPECT_EQ(sink.tones.back().start_us, 1'500'000);
}

}  // namespace
}  // namespace tw
