#include "host/browser/browser_speech.h"

#include <emscripten.h>

#include <string>

#include "console/cp437.h"

// clang-format off
// The page's hook, looked up each time: a page without one (or a browser without a voice) is
// simply silent.
EM_JS(int, tw_page_speech_available, (), {
  const speech = window.tarnwickSpeech;
  return speech && typeof speech.available === 'function' && speech.available() ? 1 : 0;
});

EM_JS(void, tw_page_speak, (const char* text), {
  if (window.tarnwickSpeech) window.tarnwickSpeech.speak(UTF8ToString(text));
});

EM_JS(void, tw_page_stop_speaking, (), {
  if (window.tarnwickSpeech) window.tarnwickSpeech.stop();
});

// Whether the page's voice is still speaking: its own answer where it gives one, else the
// browser's speech synthesis.
EM_JS(int, tw_page_speaking, (), {
  const speech = window.tarnwickSpeech;
  if (speech && typeof speech.speaking === 'function') return speech.speaking() ? 1 : 0;
  return typeof speechSynthesis !== 'undefined' && speechSynthesis.speaking ? 1 : 0;
});
// clang-format on

namespace tw {

namespace {

class BrowserSpeech : public SpeechSink {
 public:
  void speak(TimeUs, std::string_view text) override {
    if (tw_page_speech_available() == 0) return;
    tw_page_speak(cp437_to_utf8(text).c_str());
  }
  void stop(TimeUs) override { tw_page_stop_speaking(); }
  bool speaking(TimeUs) override { return tw_page_speaking() != 0; }
  bool has_voice() override { return tw_page_speech_available() != 0; }
};

}  // namespace

std::shared_ptr<SpeechSink> make_browser_speech() { return std::make_shared<BrowserSpeech>(); }

}  // namespace tw
