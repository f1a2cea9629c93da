#include "host/speech_engine.h"

#if TARNWICK_HAVE_ESPEAK
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#endif

namespace tw {

#if TARNWICK_HAVE_ESPEAK

namespace {

std::atomic<bool> engine_open{false};
// The library is initialized once and left so: shutting it down waits for a thread of its own that
// never ends in the synchronous mode used here.
bool library_ready = false;
int library_sample_rate = 0;

class EspeakEngine : public SpeechEngine {
 public:
  explicit EspeakEngine(int sample_rate) : sample_rate_(sample_rate) {}
  ~EspeakEngine() override { engine_open = false; }

  int sample_rate() const override { return sample_rate_; }

  void synthesize(std::string_view text, const Piece& piece) override {
    const std::string copy(text);  // the library reads up to a NUL
    espeak_ng_Synthesize(copy.c_str(), copy.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                         nullptr, const_cast<Piece*>(&piece));
  }

  // The library hands over each piece it made with the events of the call, which carry the piece
  // handler given to espeak_ng_Synthesize.
  static int on_samples(short* samples, int count, espeak_EVENT* events) {
    if (events == nullptr || events->user_data == nullptr) return 0;
    const auto& piece = *static_cast<const Piece*>(events->user_data);
    if (samples == nullptr || count <= 0) return 0;
    return piece(std::span<const std::int16_t>(samples, static_cast<std::size_t>(count))) ? 0 : 1;
  }

 private:
  int sample_rate_;
};

}  // namespace

bool SpeechEngine::built_in() { return true; }

std::unique_ptr<SpeechEngine> SpeechEngine::open(const std::string& voice, int rate_wpm) {
  if (engine_open.exchange(true)) return nullptr;
  if (!library_ready) {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
      espeak_ng_ClearErrorContext(&context);
      engine_open = false;
      return nullptr;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
      engine_open = false;
      return nullptr;
    }
    espeak_SetSynthCallback(&EspeakEngine::on_samples);
    library_sample_rate = espeak_ng_GetSampleRate();
    library_ready = true;
  }
  auto engine = std::make_unique<EspeakEngine>(library_sample_rate);
  if (espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK && espeak_ng_SetVoiceByName("en") != ENS_OK)
    return nullptr;
  espeak_ng_SetParameter(espeakRATE, rate_wpm, 0);
  return engine;
}

#else

bool SpeechEngine::built_in() { return false; }

std::unique_ptr<SpeechEngine> SpeechEngine::open(const std::string&, int) { return nullptr; }

#endif

}  // namespace tw
