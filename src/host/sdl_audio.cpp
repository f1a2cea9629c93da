#include "host/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tw {

namespace {

constexpr int wanted_sample_rate = 44100;
constexpr int buffer_samples = 512;
constexpr float amplitude = 0.2f;
// Samples are made this far behind the console clock, so that a tone scheduled "now" lies ahead of
// the block being made and starts whole instead of losing its first milliseconds.
constexpr TimeUs schedule_lead_us = 30'000;
// Past this much drift between the audio device and the steady clock the sample clock is reset.
constexpr TimeUs max_drift_us = 100'000;
// Frequencies outside hearing are the speaker's way of making silence.
constexpr double highest_audible_hz = 20000;

// Audio libraries report a missing sound card on stderr; in the terminal frontend that would land
// on the screen, so the noise goes to /dev/null while the device is looked for.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }

 private:
  int saved_;
};

}  // namespace

SdlAudio::SdlAudio(std::function<TimeUs()> clock, bool open_now) : clock_(std::move(clock)) {
  if (open_now) start();
}

void SdlAudio::start() {
  std::lock_guard lock(opener_mutex_);
  if (opener_started_) return;
  opener_started_ = true;
  opener_ = std::thread([this] { open_device(); });
}

void SdlAudio::open_device() {
  const auto give_up = [this] {
    std::lock_guard lock(mutex_);
    tones_.clear();
    state_ = State::no_device;
  };
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return give_up();
  }
  // With no sound card SDL may fall back to drivers that play nowhere (or into a file in the
  // current directory); the program is silent instead, unless SDL_AUDIODRIVER asked for them.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && SDL_getenv("SDL_AUDIODRIVER") == nullptr &&
      (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return give_up();
  }
  SDL_AudioSpec want{};
  want.freq = wanted_sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = buffer_samples;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = 0;
  {
    QuietStderr quiet;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return give_up();
  }
  device_ = device;
  sample_rate_ = have.freq;
  state_ = State::playing;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  {
    std::lock_guard lock(opener_mutex_);
    if (opener_.joinable()) opener_.join();
  }
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudio::has_device() {
  start();
  {
    std::lock_guard lock(opener_mutex_);
    if (opener_.joinable()) opener_.join();
  }
  return device_ != 0;
}

void SdlAudio::tone(TimeUs start_us, double frequency_hz, TimeUs duration_us) {
  if (state_ == State::no_device || duration_us <= 0) return;
  std::lock_guard lock(mutex_);
  if (state_ == State::no_device) return;
  // The speaker sounds one tone at a time: a new tone cuts short whatever overlaps it.
  for (auto& t : tones_) t.end_us = std::min(t.end_us, std::max(t.start_us, start_us));
  std::erase_if(tones_, [](const ScheduledTone& t) { return t.end_us <= t.start_us; });
  tones_.push_back({start_us, start_us + duration_us, frequency_hz});
}

void SdlAudio::stop(TimeUs at_us) {
  if (state_ == State::no_device) return;
  std::lock_guard lock(mutex_);
  for (auto& t : tones_) t.end_us = std::min(t.end_us, at_us);
  std::erase_if(tones_, [](const ScheduledTone& t) { return t.end_us <= t.start_us; });
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudio*>(self)->fill(reinterpret_cast<float*>(stream),
                                     length / static_cast<int>(sizeof(float)));
}

bool SdlAudio::silent_at(TimeUs at_us) const {
  return std::none_of(tones_.begin(), tones_.end(), [&](const ScheduledTone& tone) {
    return tone.start_us <= at_us && at_us < tone.end_us;
  });
}

TimeUs SdlAudio::next_start_after(TimeUs at_us) const {
  TimeUs next = forever_us;
  for (const ScheduledTone& tone : tones_)
    if (tone.start_us > at_us) next = std::min(next, tone.start_us);
  return next;
}

void SdlAudio::fill(float* samples, int count) {
  std::lock_guard lock(mutex_);
  const TimeUs now = clock_() - schedule_lead_us;
  if (!clock_started_) {
    // Tones handed over while the device was opening play whole, from the first of them.
    block_start_us_ = now;
    if (!tones_.empty() && tones_.front().start_us < now)
      block_start_us_ = std::max(tones_.front().start_us, now - max_drift_us);
    clock_started_ = true;
  } else if (block_start_us_ < now && silent_at(block_start_us_)) {
    // Behind the console clock: catch up where it is silent, so that no tone is cut.
    block_start_us_ = std::min(now, next_start_after(block_start_us_));
  } else if (std::llabs(block_start_us_ - now) > max_drift_us) {
    block_start_us_ = now;
  }
  const double us_per_sample = 1e6 / sample_rate_;
  std::size_t current = 0;  // tones_ is in start order; search from the last one found
  for (int i = 0; i < count; ++i) {
    const auto t = block_start_us_ + static_cast<TimeUs>(i * us_per_sample);
    while (current < tones_.size() && tones_[current].end_us <= t) ++current;
    float value = 0;
    if (current < tones_.size() && tones_[current].start_us <= t) {
      const double hz = tones_[current].frequency_hz;
      if (hz > 0 && hz < highest_audible_hz) {
        phase_ += hz / sample_rate_;
        phase_ -= std::floor(phase_);
        value = phase_ < 0.5 ? amplitude : -amplitude;
      }
    }
    samples[i] = value;
  }
  if (mix_input_ != nullptr) mix_input_->mix_into(samples, count, sample_rate_);
  block_start_us_ += static_cast<TimeUs>(count * us_per_sample);
  std::erase_if(tones_, [&](const ScheduledTone& tone) { return tone.end_us <= block_start_us_; });
}

}  // namespace tw
