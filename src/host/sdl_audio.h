#pragma once
// The speaker through SDL audio: square waves at the scheduled times of the console clock. With no
// audio device the sink stays silent and the program runs on without sound.

#include <SDL.h>

#include <functional>
#include <mutex>
#include <vector>

#include "console/host.h"
#include "host/audio_mix_input.h"

namespace tw {

class SdlAudio : public SoundSink {
 public:
  // `clock` is the host's now_us (real time from a steady clock).
  explicit SdlAudio(std::function<TimeUs()> clock);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override;
  void stop(TimeUs at_us) override;
  bool has_device() const { return device_ != 0; }
  // A second source mixed into the output after the speaker's tones (the voice reading aloud);
  // null takes it away.
  void set_mix_input(AudioMixInput* input) {
    std::lock_guard lock(mutex_);
    mix_input_ = input;
  }

 private:
  struct ScheduledTone {
    TimeUs start_us;
    TimeUs end_us;
    double frequency_hz;
  };
  static void callback(void* self, Uint8* stream, int length);
  void fill(float* samples, int count);

  std::function<TimeUs()> clock_;
  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  std::mutex mutex_;
  std::vector<ScheduledTone> tones_;
  bool clock_started_ = false;
  TimeUs block_start_us_ = 0;  // console time of the next sample the callback makes
  double phase_ = 0;           // of the square wave, in cycles
  AudioMixInput* mix_input_ = nullptr;
};

}  // namespace tw
