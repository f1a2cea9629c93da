/*
 * Reads text aloud by turning it into samples on a background thread and adding them to the
 * caller's audio buffers. A request leaves its text under the mutex and wakes the thread, which
 * runs the engine; each piece made is appended to a queue that the mixing call drains at the
 * output's rate. A counter, raised by each new request, stop or shutdown, marks older work as
 * stale, so cancelling never waits for the engine.
 */
#include "host/spoken_audio.h"

#include <algorithm>
#include <cmath>

#include "console/cp437.h"

namespace tw {

namespace {
// The voice a little louder than the speaker's square wave (0.2), and never clipping with it.
constexpr float voice_gain = 0.6f / 32768.0f;
}  // namespace

SpokenAudio::SpokenAudio(OpenEngine open_engine, std::function<bool()> can_play, Notice notice,
                         std::string unavailable)
    : open_engine_(std::move(open_engine)),
      can_play_(std::move(can_play)),
      notice_(std::move(notice)),
      unavailable_(std::move(unavailable)) {}

// The join lasts until the engine next offers a piece and is refused, or finishes; the members the
// thread uses must outlive it.
SpokenAudio::~SpokenAudio() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    ++utterance_;  // whatever the engine is saying stops at its next piece
  }
  wanted_.notify_all();
  if (speaking_thread_.joinable()) speaking_thread_.join();
}

bool SpokenAudio::has_voice() {
  // Set before the attempt, so an engine that failed to open is not tried again at each request.
  if (!engine_tried_) {
    engine_tried_ = true;
    if (open_engine_) engine_ = open_engine_();
    if (engine_) {
      engine_rate_ = engine_->sample_rate();
      speaking_thread_ = std::thread([this] { say_aloud(); });
    }
  }
  return engine_ && engine_rate_ > 0 && (!can_play_ || can_play_());
}

void SpokenAudio::speak(TimeUs, std::string_view text) {
  if (!has_voice()) {
    if (notice_) notice_(unavailable_);
    return;
  }
  // A voice that cannot be used is told once; the default voice reads meanwhile.
  if (!voice_fault_told_ && !engine_->voice_fault().empty() && notice_)
    notice_("Reading aloud: " + engine_->voice_fault());
  voice_fault_told_ = true;
  {
    std::lock_guard lock(mutex_);
    // Text still waiting is overwritten, so of two quick requests only the later may be said.
    ++utterance_;
    text_ = cp437_to_utf8(text);
    text_waiting_ = true;
    samples_.clear();
    read_position_ = 0;
  }
  wanted_.notify_all();
}

void SpokenAudio::stop(TimeUs) {
  std::lock_guard lock(mutex_);
  ++utterance_;
  text_waiting_ = false;
  samples_.clear();
  read_position_ = 0;
}

bool SpokenAudio::speaking(TimeUs) {
  std::lock_guard lock(mutex_);
  // An utterance stopped while the engine is still making it is no longer being said.
  return text_waiting_ || (making_ && made_utterance_ == utterance_) || !samples_.empty();
}

bool SpokenAudio::engine_at_work() {
  std::lock_guard lock(mutex_);
  return text_waiting_ || making_;
}

void SpokenAudio::say_aloud() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wanted_.wait(lock, [this] { return quit_ || text_waiting_; });
    if (quit_) return;
    const std::uint64_t utterance = utterance_;
    const std::string text = std::move(text_);
    text_waiting_ = false;
    making_ = true;
    made_utterance_ = utterance;
    // The engine runs unlocked: take_piece locks this same non-recursive mutex from inside the
    // call.
    lock.unlock();
    engine_->synthesize(text, [this, utterance](std::span<const std::int16_t> piece) {
      return take_piece(utterance, piece);
    });
    lock.lock();
    making_ = false;
  }
}

bool SpokenAudio::take_piece(std::uint64_t utterance, std::span<const std::int16_t> piece) {
  std::lock_guard lock(mutex_);
  if (utterance != utterance_ || quit_) return false;
  samples_.insert(samples_.end(), piece.begin(), piece.end());
  return true;
}

void SpokenAudio::mix_into(float* samples, int count, int sample_rate) {
  std::lock_guard lock(mutex_);
  if (samples_.empty() || sample_rate <= 0) return;
  // Linear interpolation from the engine's rate to the output's.
  const double step = static_cast<double>(engine_rate_) / sample_rate;
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::size_t>(read_position_);
    if (index >= samples_.size()) break;
    const double fraction = read_position_ - static_cast<double>(index);
    // The last queued sample has no successor yet, so it is held instead of blended.
    const double next = index + 1 < samples_.size() ? samples_[index + 1] : samples_[index];
    const double value = samples_[index] + (next - samples_[index]) * fraction;
    samples[i] = std::clamp(samples[i] + static_cast<float>(value) * voice_gain, -1.0f, 1.0f);
    read_position_ += step;
  }
  // The position can pass the end of the queue: with 3 samples and a step of 2 it stops at 4, 3
  // are erased and 1 carries over into the next piece.
  const auto used = std::min(samples_.size(), static_cast<std::size_t>(read_position_));
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(used));
  read_position_ -= static_cast<double>(used);
}

}  // namespace tw
