#pragma once
// Sound sinks for tests: every tone the speaker plays, or just the beeps.

#include <vector>

#include "console/host.h"

namespace tw::testing {

struct Tone {
  TimeUs start_us;
  double frequency_hz;
  TimeUs duration_us;
};

// Keeps every tone the speaker plays (stops are not kept).
class ToneRecorder : public SoundSink {
 public:
  std::vector<Tone> tones;
  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override {
    tones.push_back({start_us, frequency_hz, duration_us});
  }
  void stop(TimeUs) override {}
  // The frequencies of the tones played, in order.
  std::vector<double> frequencies() const {
    std::vector<double> out;
    for (const Tone& t : tones) out.push_back(t.frequency_hz);
    return out;
  }
};

// Counts the beeps (the 800 Hz tone of Console::beep) that reach the speaker.
struct BeepCounter : SoundSink {
  int beeps = 0;
  void tone(TimeUs, double frequency_hz, TimeUs) override { beeps += frequency_hz == 800; }
  void stop(TimeUs) override {}
};

}  // namespace tw::testing
