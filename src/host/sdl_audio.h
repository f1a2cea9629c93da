#pragma once
// The speaker through SDL audio: square waves at the scheduled times of the console clock. With no
// audio device the sink stays silent and the program runs on without sound.
//
// The device is looked for and opened on a thread of its own (on a machine without a sound card
// that probing takes a tenth of a second), so nothing waits for it; tones handed over meanwhile are
// kept and play at their times once the device runs.

#include <SDL.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "console/host.h"
#include "host/audio_mix_input.h"

namespace tw {

class SdlAudio : public SoundSink {
 public:
  // `clock` is the host's now_us (real time from a steady clock). Starts opening the device, or
  // with `open_now` false leaves that to the first start() or has_device(), so that a run that
  // makes no sound loads no audio library; where SDL's video is used too, it must be initialised
  // first (SDL counts its subsystems unlocked).
  explicit SdlAudio(std::function<TimeUs()> clock, bool open_now = true);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) override;
  void stop(TimeUs at_us) override;
  // Starts opening the device unless that has begun.
  void start();
  bool started() {
    std::lock_guard lock(opener_mutex_);
    return opener_started_;
  }
  // Whether a device plays the tones; starts the opening and waits for it to end.
  bool has_device();
  // Whether the opening has ended without a device (false while it is still looking).
  bool lacks_device() const { return state_ == State::no_device; }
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
  enum class State { opening, playing, no_device };
  static void callback(void* self, Uint8* stream, int length);
  void open_device();
  void fill(float* samples, int count);
  // Of the scheduled tones (the mutex held): whether none sounds at `at_us`; the first start after.
  bool silent_at(TimeUs at_us) const;
  TimeUs next_start_after(TimeUs at_us) const;

  std::function<TimeUs()> clock_;
  std::atomic<State> state_{State::opening};
  SDL_AudioDeviceID device_ = 0;  // set by the opener, read after it ends
  int sample_rate_ = 0;
  std::mutex mutex_;
  std::vector<ScheduledTone> tones_;
  bool clock_started_ = false;
  TimeUs block_start_us_ = 0;  // console time of the next sample the callback makes
  double phase_ = 0;           // of the square wave, in cycles
  AudioMixInput* mix_input_ = nullptr;
  std::mutex opener_mutex_;  // guards opener_: the program and the voice's thread both ask
  bool opener_started_ = false;
  std::thread opener_;  // last: it runs on the members above
};

}  // namespace tw
