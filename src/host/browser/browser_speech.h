#pragma once
// Reading aloud in the browser: the page's voice (window.tarnwickSpeech, over the browser's speech
// synthesis) says what F9 reads. Where the page or the browser has no voice, F9 says nothing and
// the page's "Read aloud" button tells why.

#include <memory>

#include "console/speech.h"

namespace tw {

std::shared_ptr<SpeechSink> make_browser_speech();

}  // namespace tw
