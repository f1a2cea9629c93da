#pragma once
// Reading aloud through a frontend's SDL audio output: the speech engine with the voice and rate of
// the settings, mixed into `audio`; F9 with no engine or no audio device shows `unavailable`
// through `notice` (the window's title, the terminal's corner).

#include <memory>
#include <string>

#include "console/speech.h"
#include "host/sdl_audio.h"
#include "host/spoken_audio.h"

namespace tw {

struct SpeechSettings {
  std::string voice;
  int rate_wpm = 175;
};

// The sink takes itself out of `audio` when it goes, so `audio` must outlive it.
std::shared_ptr<SpeechSink> speech_through(SdlAudio& audio, const SpeechSettings& settings,
                                           SpokenAudio::Notice notice, std::string unavailable);

}  // namespace tw
