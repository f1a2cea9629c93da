// The speech engine and the voice mixed into the audio output: real sound for a short text where
// the engine is built in, its pieces stopped on request, and "unavailable" said where it is not.
#include "host/speech_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/spoken_audio.h"
#include "support/eventually.h"

namespace tw {
namespace {

struct Heard {
  std::size_t samples = 0;
  int loudest = 0;
};

Heard synthesize(SpeechEngine& engine, const std::string& text, std::size_t stop_after = 0) {
  Heard heard;
  std::size_t pieces = 0;
  engine.synthesize(text, [&](std::span<const std::int16_t> piece) {
    heard.samples += piece.size();
    for (std::int16_t s : piece) heard.loudest = std::max(heard.loudest, std::abs(int{s}));
    return stop_after == 0 || ++pieces < stop_after;
  });
  return heard;
}

TEST(SpeechEngine, SaysAShortTextAsSoundInAnyVoiceAsked) {
  if (!SpeechEngine::built_in()) GTEST_SKIP() << "built without the speech engine";
  for (const char* voice : {"en", "en-gb", "no-such-voice"}) {
    const auto engine = SpeechEngine::open(voice, 175);
    ASSERT_NE(engine, nullptr) << voice;
    ASSERT_GT(engine->sample_rate(), 8000) << voice;
    const Heard heard = synthesize(*engine, "Tobrik and Dorran camp by the river.");
    // A second or more of sound, and loud: not a buffer of silence.
    EXPECT_GT(heard.samples, static_cast<std::size_t>(engine->sample_rate())) << voice;
    EXPECT_GT(heard.loudest, 3000) << voice;
  }
}

TEST(SpeechEngine, StopsBetweenPiecesAndOpensOnceAtATime) {
  if (!SpeechEngine::built_in()) GTEST_SKIP() << "built without the speech engine";
  auto engine = SpeechEngine::open("en", 175);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(SpeechEngine::open("en", 175), nullptr);  // the library's one state is taken
  std::string long_text;
  for (int i = 0; i < 20; ++i) long_text += "The willows lean out over the water. ";
  const Heard whole = synthesize(*engine, long_text);
  const Heard cut = synthesize(*engine, long_text, 1);
  EXPECT_GT(cut.samples, 0u);
  EXPECT_LT(cut.samples * 4, whole.samples);
  engine.reset();
  EXPECT_NE(SpeechEngine::open("en", 175), nullptr);
}

TEST(SpokenAudio, MixesTheVoiceIntoTheOutputUntilStopped) {
  if (!SpeechEngine::built_in()) GTEST_SKIP() << "built without the speech engine";
  std::vector<std::string> notices;
  SpokenAudio voice([] { return SpeechEngine::open("en", 175); }, [] { return true; },
                    [&](const std::string& text) { notices.push_back(text); }, "unavailable");
  voice.speak(0, "Welcome to Tarnwick. This is the introduction.");
  constexpr int rate = 44100;
  std::vector<float> block(512);
  float loudest = 0;
  // The voice is made on its own thread: wait until its samples reach the output.
  EXPECT_TRUE(testing::eventually(
      [&] {
        std::fill(block.begin(), block.end(), 0.0f);
        voice.mix_into(block.data(), static_cast<int>(block.size()), rate);
        for (float s : block) loudest = std::max(loudest, std::abs(s));
        return loudest >= 0.05f;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(5)))
      << "loudest sample " << loudest;
  EXPECT_TRUE(voice.speaking(0));
  EXPECT_TRUE(notices.empty());

  voice.stop(0);
  EXPECT_FALSE(voice.speaking(0));
  // Whatever the thread still hands over belongs to the stopped utterance and is dropped: once it
  // has finished with it, nothing of it is in the output.
  ASSERT_TRUE(testing::eventually([&] { return !voice.engine_at_work(); }, std::chrono::seconds(30),
                                  std::chrono::milliseconds(5)));
  std::fill(block.begin(), block.end(), 0.25f);
  voice.mix_into(block.data(), static_cast<int>(block.size()), rate);
  for (float s : block) EXPECT_EQ(s, 0.25f);
}

// A voice that cannot be used (none of that name, an MBROLA voice without its data) is named
// once, with the reason, and the default voice speaks; what the library writes meanwhile stays off
// the standard error (the terminal's screen). A voice that can be used says nothing.
TEST(SpokenAudio, AVoiceThatCannotBeUsedIsToldOnce) {
  if (!SpeechEngine::built_in()) GTEST_SKIP() << "built without the speech engine";
  struct Case {
    const char* voice;
    std::string told;  // the start of the one notice; "" for none
  };
  const Case cases[] = {
      {"no-such-voice", "Reading aloud: voice no-such-voice cannot be used ("},
      {"mb/mb-en1", "Reading aloud: voice mb/mb-en1 cannot be used ("},
      {"en-gb", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notices;
    ::testing::internal::CaptureStderr();
    {
      SpokenAudio voice([&] { return SpeechEngine::open(c.voice, 175); }, [] { return true; },
                        [&](const std::string& text) { notices.push_back(text); },
                        "reading aloud is not available");
      voice.speak(0, "NOTES MENU");
      voice.speak(0, "NOTES MENU");
      voice.stop(0);
      EXPECT_TRUE(
          testing::eventually([&] { return !voice.engine_at_work(); }, std::chrono::seconds(20)));
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "") << c.voice;
    if (c.told.empty()) {
      EXPECT_TRUE(notices.empty()) << c.voice << ": " << notices.front();
      continue;
    }
    ASSERT_EQ(notices.size(), 1u) << c.voice;
    EXPECT_EQ(notices[0].rfind(c.told, 0), 0u) << notices[0];
    EXPECT_EQ(notices[0].back(), ')') << notices[0];
  }
}

TEST(SpokenAudio, SaysItIsNotAvailableWithoutAnEngineOrAnOutput) {
  struct Case {
    const char* name;
    bool engine;
    bool output;
  };
  const Case cases[] = {{"no engine", false, true}, {"no audio device", true, false}};
  for (const Case& c : cases) {
    if (c.engine && !SpeechEngine::built_in()) continue;
    std::vector<std::string> notices;
    SpokenAudio voice(
        [&]() -> std::unique_ptr<SpeechEngine> {
          return c.engine ? SpeechEngine::open("en", 175) : nullptr;
        },
        [&] { return c.output; }, [&](const std::string& text) { notices.push_back(text); },
        "reading aloud is not available");
    voice.speak(0, "NOTES MENU");
    voice.speak(0, "NOTES MENU");
    EXPECT_EQ(notices, (std::vector<std::string>(2, "reading aloud is not available"))) << c.name;
    EXPECT_FALSE(voice.speaking(0)) << c.name;
  }
}

}  // namespace
}  // namespace tw
