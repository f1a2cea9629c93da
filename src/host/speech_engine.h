#pragma once
// The speech engine: eSpeak NG, where the build found its library. Text becomes 16-bit mono
// samples piece by piece, so that the one asking can stop it between pieces.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tw {

class SpeechEngine {
 public:
  // Whether this build has a speech engine at all.
  static bool built_in();
  // The engine with `voice` (the engine's own name; the default English voice when that voice
  // cannot be used, saying why in voice_fault()) at `rate_wpm` words a minute; null when there is
  // no engine or its voice data cannot be loaded. What the library writes on the standard error
  // while it loads the voice is kept off it (the first line becomes the reason). The library
  // keeps one state for the process: open one engine at a time.
  static std::unique_ptr<SpeechEngine> open(const std::string& voice, int rate_wpm);
  virtual ~SpeechEngine() = default;

  // "voice mb/mb-en1 cannot be used (...)" when the voice asked for could not be loaded and the
  // default one speaks instead; empty when the voice asked for speaks.
  const std::string& voice_fault() const { return voice_fault_; }

  virtual int sample_rate() const = 0;
  // Says UTF-8 `text`, handing each piece of samples to `piece` as it is made; a piece that returns
  // false stops the saying there.
  using Piece = std::function<bool(std::span<const std::int16_t>)>;
  virtual void synthesize(std::string_view text, const Piece& piece) = 0;

 protected:
  std::string voice_fault_;
};

}  // namespace tw
