#pragma once
// A second source of sound beside the speaker, mixed into the same audio output (the voice that
// reads aloud). It is called on the audio thread.

namespace tw {

class AudioMixInput {
 public:
  virtual ~AudioMixInput() = default;
  // Adds this source's next `count` samples at `sample_rate` to `samples` (mono, -1 to 1).
  virtual void mix_into(float* samples, int count, int sample_rate) = 0;
};

}  // namespace tw
