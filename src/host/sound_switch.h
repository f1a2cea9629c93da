#pragma once
// The speaker's on/off switch for a classroom: muted, tones go nowhere, but the console schedules
// and waits for them exactly as before, so every tune and pause keeps its length.

#include "console/host.h"

namespace tw {

class SoundSwitch : public SoundSink {
 public:
  explicit SoundSwitch(SoundSink* output = nullptr, bool muted = false)
      : output_(output), muted_(muted) {}

  void set_output(SoundSink* output) { output_ = output; }
  SoundSink* output() const { return output_; }

  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override {
    if (!muted_ && output_ != nullptr) output_->tone(start_us, frequency_hz, duration_us);
  }
  void stop(TimeUs at_us) override {
    if (output_ != nullptr) output_->stop(at_us);
  }

  bool muted() const { return muted_; }
  // Muting silences what is playing at once; unmuting lets the next tone sound.
  void set_muted(bool muted, TimeUs now_us) {
    if (muted && !muted_) stop(now_us);
    muted_ = muted;
  }

 private:
  SoundSink* output_;
  bool muted_;
};

}  // namespace tw
