#pragma once
// Reading aloud in the window and the terminal: the speech engine's samples mixed into the
// program's own audio output, so nothing else has to be running. The engine is opened at the
// first F9 and speaks on a thread of its own: the program never waits for it, and a long page
// starts to sound before the whole of it is made. It speaks whether or not the speaker is muted.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/speech.h"
#include "host/audio_mix_input.h"
#include "host/speech_engine.h"

namespace tw {

class SpokenAudio : public SpeechSink, public AudioMixInput {
 public:
  using OpenEngine = std::function<std::unique_ptr<SpeechEngine>()>;
  using Notice = std::function<void(const std::string&)>;
  // `open_engine` is called at the first utterance; `can_play` tells whether there is an audio
  // output to mix into. Without either, an utterance shows "unavailable" through `notice`; an
  // engine whose voice could not be used says so through it once.
  SpokenAudio(OpenEngine open_engine, std::function<bool()> can_play, Notice notice,
              std::string unavailable);
  ~SpokenAudio() override;
  SpokenAudio(const SpokenAudio&) = delete;
  SpokenAudio& operator=(const SpokenAudio&) = delete;

  void speak(TimeUs at_us, std::string_view text) override;
  void stop(TimeUs at_us) override;
  bool speaking(TimeUs now_us) override;
  // Opens the engine on first use.
  bool has_voice() override;
  void mix_into(float* samples, int count, int sample_rate) override;
  // Whether the engine is still at work on an utterance, a stopped one too (its pieces are dropped
  // as they come).
  bool engine_at_work();

 private:
  void say_aloud();
  // Takes the samples made so far; false once the utterance they belong to is no longer wanted.
  bool take_piece(std::uint64_t utterance, std::span<const std::int16_t> piece);

  OpenEngine open_engine_;
  std::function<bool()> can_play_;
  Notice notice_;
  std::string unavailable_;
  bool engine_tried_ = false;
  bool voice_fault_told_ = false;
  std::unique_ptr<SpeechEngine> engine_;
  int engine_rate_ = 0;

  std::mutex mutex_;
  std::condition_variable wanted_;
  std::uint64_t utterance_ = 0;  // the one wanted now; a piece of an earlier one is dropped
  std::string text_;             // UTF-8, waiting for the speaking thread
  bool text_waiting_ = false;
  bool making_ = false;               // the engine is at work on an utterance
  std::uint64_t made_utterance_ = 0;  // the one it is making
  bool quit_ = false;
  std::deque<std::int16_t> samples_;
  double read_position_ = 0;  // into samples_, in engine samples
  std::thread speaking_thread_;
};

}  // namespace tw
