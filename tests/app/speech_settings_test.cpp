// The reading-aloud settings of tarnwick.ini: the speech engine's voice and its rate.
#include <gtest/gtest.h>

#include <sstream>

#include "app/program_settings.h"
#include "host/speech_log.h"
#include "support/files.h"

namespace tw {
namespace {

using testing::write_file;

TEST(SpeechSettings, VoiceAndRateWithTheirDefaultsAndLimits) {
  const auto dir = testing::fresh_test_directory();
  struct Case {
    const char* lines;
    const char* voice;  // nullptr: the file is refused
    int rate;
  };
  // The rows at 80 and 450 are the rate's limits, with 79 and 451 just outside. A key left out
  // takes its default without affecting the other, but a key with an empty value is refused. A
  // slash is allowed within a voice name, as in mb/mb-en1, while a path climbing out through .. is
  // not.
  const Case cases[] = {
      {"", "en", 175},
      {"speech_voice = en-gb\nspeech_rate = 150\n", "en-gb", 150},
      {"speech_voice = mb/mb-en1\n", "mb/mb-en1", 175},
      {"speech_rate = 80\n", "en", 80},
      {"speech_rate = 450\n", "en", 450},
      {"speech_rate = 79\n", nullptr, 0},
      {"speech_rate = 451\n", nullptr, 0},
      {"speech_rate = fast\n", nullptr, 0},
      {"speech_rate = 150 wpm\n", nullptr, 0},
      {"speech_rate =\n", nullptr, 0},
      {"speech_voice =\n", nullptr, 0},
      {"speech_voice = en gb\n", nullptr, 0},
      {"speech_voice = ../../etc/passwd\n", nullptr, 0},
      {"speech_voice = <speak>\n", nullptr, 0},
      {"speech_voice = aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n", nullptr, 0},  // 41
  };
  for (const Case& c : cases) {
    write_file(dir / "tarnwick.ini", c.lines);
    if (c.voice == nullptr) {
      EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error) << c.lines;
      continue;
    }
    const ProgramFileSettings settings = read_program_settings(dir / "tarnwick.ini");
    EXPECT_EQ(settings.speech_voice, c.voice) << c.lines;
    EXPECT_EQ(settings.speech_rate, c.rate) << c.lines;
  }
}

// Ties the delivered file to the constants in the code: changing a default in one place alone
// fails here.
TEST(SpeechSettings, TheDeliveredSettingsNameTheDefaults) {
  const ProgramFileSettings delivered = read_program_settings(
      std::filesystem::path(TARNWICK_SOURCE_DIR) / "data/config/tarnwick.ini");
  EXPECT_EQ(delivered.speech_voice, default_speech_voice);
  EXPECT_EQ(delivered.speech_rate, default_speech_rate);
}

TEST(SpeechLogSink, WritesOneLinePerUtteranceAndIsSpeakingForItsLength) {
  std::ostringstream out;
  SpeechLog log(out, 120);                               // two words a second
  // At two words a second the five words take 2,500,000 microseconds from 1,500,000, so speech
  // ends at 4,000,000. That instant already counts as silent, which lets the next utterance start
  // there.
  log.speak(1'500'000, "MAIN MENU. QUIZZES AND GAMES");  // five words: 2.5 seconds
  EXPECT_TRUE(log.speaking(1'500'000));
  EXPECT_TRUE(log.speaking(3'999'999));
  EXPECT_FALSE(log.speaking(4'000'000));
  log.speak(4'000'000, "Caf\x82 au lait");  // code page 437 becomes UTF-8
  // Three words would last 1.5 seconds, to 5,500,000; stopping at 4,100,000 ends them at once.
  log.stop(4'100'000);
  EXPECT_FALSE(log.speaking(4'100'000));
  // Each line opens with the utterance's start in seconds to six places. Stopping early neither
  // adds a line nor shortens the logged text.
  EXPECT_EQ(out.str(), "1.500000 MAIN MENU. QUIZZES AND GAMES\n4.000000 Café au lait\n");
}

}  // namespace
}  // namespace tw
