// The speaker's SDL sink, played into SDL's file-writing audio driver and read back: square waves
// of the scheduled frequency and length, and stop() cutting a tone short.

#include "host/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/process_helpers.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

struct PlayedSound {
  int sign_changes = 0;
  int sounding_samples = 0;
  bool only_square_levels = true;
};

// Plays `schedule` (given the sink and the time now) until `listen` of samples are written, and
// reads them back; with `while_opening` the tones are handed over at once, while the device is
// still being opened.
template <typename Schedule>
PlayedSound play(Schedule schedule, std::chrono::milliseconds listen, bool while_opening = false) {
  testing::TempDir dir("tarnwick-audio");
  const auto raw = dir.path / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  auto clock = [start] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  {
    SdlAudio audio(clock);
    if (while_opening) schedule(audio, clock());
    if (!audio.has_device()) return {};
    if (!while_opening) schedule(audio, clock());
    // The driver writes the samples in its own time (later on a loaded machine): listen until it
    // has written `listen` of them.
    const auto listened_bytes =
        static_cast<std::uintmax_t>(listen.count()) * 44100 / 1000 * sizeof(float);
    testing::eventually(
        [&] {
          std::error_code ec;
          const auto size = std::filesystem::file_size(raw, ec);
          return !ec && size >= listened_bytes;
        },
        30s, 20ms);
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;
  float sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  PlayedSound played;
  float last = 0;
  for (float s : samples) {
    if (s != 0) ++played.sounding_samples;
    if (s != 0 && std::fabs(std::fabs(s) - 0.2f) > 1e-6f) played.only_square_levels = false;
    if (s != 0 && last != 0 && (s > 0) != (last > 0)) ++played.sign_changes;
    if (s != 0) last = s;
  }
  return played;
}

TEST(SdlAudio, PlaysASquareWaveOfTheToneFrequencyAndLength) {
  const PlayedSound played =
      play([](SdlAudio& audio, TimeUs now) { audio.tone(now + 50'000, 440, 200'000); }, 600ms);
  if (played.sounding_samples == 0) GTEST_SKIP() << "SDL has no file audio driver here";
  EXPECT_TRUE(played.only_square_levels);
  // 0.2 s of 440 Hz: 88 cycles, two sign changes each; 0.2 s of samples at 44.1 kHz.
  EXPECT_NEAR(played.sign_changes, 176, 3);
  EXPECT_NEAR(played.sounding_samples, 8820, 100);
}

TEST(SdlAudio, ATuneHandedOverWhileTheDeviceOpensPlaysWhole) {
  const PlayedSound played = play(
      [](SdlAudio& audio, TimeUs now) {
        audio.tone(now + 20'000, 440, 100'000);
        audio.tone(now + 120'000, 880, 100'000);
      },
      600ms, true);
  if (played.sounding_samples == 0) GTEST_SKIP() << "SDL has no file audio driver here";
  // 0.1 s of 440 Hz and 0.1 s of 880 Hz: 44 + 88 cycles, 0.2 s of samples.
  EXPECT_NEAR(played.sign_changes, 264, 4);
  EXPECT_NEAR(played.sounding_samples, 8820, 100);
}

TEST(SdlAudio, StopCutsTheToneShort) {
  const PlayedSound played = play(
      [](SdlAudio& audio, TimeUs now) {
        audio.tone(now + 50'000, 1000, 1'000'000);
        audio.stop(now + 150'000);
      },
      500ms);
  if (played.sounding_samples == 0) GTEST_SKIP() << "SDL has no file audio driver here";
  EXPECT_NEAR(played.sounding_samples, 4410, 100);  // 0.1 s
}

}  // namespace
}  // namespace tw
