// Muting the speaker: no tone reaches the output, and every tune and tone takes the same time.
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/sound_switch.h"

namespace tw {
namespace {

// Tones and stops share one list, so their order relative to each other can be checked as well as
// their number.
struct RecordingSink : SoundSink {
  struct Event {
    TimeUs at_us;
    double frequency_hz;  // 0 for a stop
  };
  std::vector<Event> events;
  void tone(TimeUs start_us, double frequency_hz, TimeUs) override {
    events.push_back({start_us, frequency_hz});
  }
  void stop(TimeUs at_us) override { events.push_back({at_us, 0}); }
};

struct SpeakerRun {
  TimeUs tune_end_us = 0;
  TimeUs tones_end_us = 0;
  TimeUs beep_end_us = 0;
  std::size_t tones_heard = 0;
};

// Plays the same programme with the switch muted or open and notes the console's clock after each
// part. The switch sits between the host and the recorder, so events show what got through.
SpeakerRun play_with(bool muted) {
  HeadlessHost host;
  RecordingSink output;
  SoundSwitch speaker(&output, muted);
  host.set_sound_sink(&speaker);
  Console console(host, FileSystem("."));
  SpeakerRun run;
  console.play_tune("T120 O3 L8 CDEFG P4 AB");
  run.tune_end_us = console.now_us();
  console.play_tune("MB L4 CC");  // plays on behind the tones that follow
  for (int i = 0; i < 5; ++i) console.sound_tone(40, 2);
  // A tone of zero length stops the sound, so this time also covers cutting off a queue.
  console.sound_tone(440, 0);
  run.tones_end_us = console.now_us();
  console.beep();
  run.beep_end_us = console.now_us();
  for (const auto& event : output.events) run.tones_heard += event.frequency_hz > 0;
  return run;
}

TEST(SoundSwitch, MutingSilencesTheOutputAndKeepsEveryTiming) {
  const SpeakerRun heard = play_with(false);
  const SpeakerRun muted = play_with(true);
  // Guards the comparison: without a tone in the open run, silence in the muted one would prove
  // nothing.
  EXPECT_GT(heard.tones_heard, 0u);
  EXPECT_EQ(muted.tones_heard, 0u);
  EXPECT_GT(heard.tune_end_us, 0);
  EXPECT_EQ(muted.tune_end_us, heard.tune_end_us);
  EXPECT_EQ(muted.tones_end_us, heard.tones_end_us);
  EXPECT_EQ(muted.beep_end_us, heard.beep_end_us);
}

TEST(SoundSwitch, MutingStopsWhatPlaysAndUnmutingLetsTheNextToneSound) {
  RecordingSink output;
  SoundSwitch speaker(&output);
  speaker.tone(0, 440, 1'000'000);
  speaker.set_muted(true, 500);
  speaker.tone(600, 440, 1'000);
  speaker.set_muted(true, 700);  // already muted: nothing more to stop
  speaker.set_muted(false, 800);
  speaker.tone(900, 220, 1'000);
  // The three events are the first tone, the stop at 500 and the tone at 900. The tone at 600 is
  // dropped, and neither the second muting nor the unmuting sends anything.
  ASSERT_EQ(output.events.size(), 3u);
  EXPECT_EQ(output.events[0].frequency_hz, 440);
  EXPECT_EQ(output.events[1].at_us, 500);
  EXPECT_EQ(output.events[1].frequency_hz, 0);
  EXPECT_EQ(output.events[2].frequency_hz, 220);
}

}  // namespace
}  // namespace tw
