#include "host/sdl_speech.h"

namespace tw {

std::shared_ptr<SpeechSink> speech_through(SdlAudio& audio, const SpeechSettings& settings,
                                           SpokenAudio::Notice notice, std::string unavailable) {
  auto* spoken = new SpokenAudio(
      [settings, &audio] {
        // The device is looked for on a thread that quiets the standard error meanwhile; the
        // engine keeps it off the screen too while it loads its voice, and the two must not
        // interleave.
        audio.has_device();
        return SpeechEngine::open(settings.voice, settings.rate_wpm);
      },
      [&audio] { return audio.has_device(); }, std::move(notice), std::move(unavailable));
  audio.set_mix_input(spoken);
  return std::shared_ptr<SpeechSink>(spoken, [&audio](SpeechSink* sink) {
    audio.set_mix_input(nullptr);
    delete sink;
  });
}

}  // namespace tw
