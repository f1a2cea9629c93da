#include "host/speech_engine.h"

#if TARNWICK_HAVE_ESPEAK
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <strings.h>
#include <atomic>
#include <cstdio>
#include <cstring>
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
  void set_voice_fault(std::string fault) { voice_fault_ = std::move(fault); }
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

// Whether the voice names `language` among its own (the list matches on a prefix: "no-such" is
// Norwegian's).
bool speaks_language(const espeak_VOICE& voice, const std::string& language) {
  if (voice.languages == nullptr) return false;
  // Each entry is a priority byte and a name ending in NUL; a zero priority ends the list.
  for (const char* entry = voice.languages; *entry != 0; entry += std::strlen(entry + 1) + 2)
    if (::strcasecmp(entry + 1, language.c_str()) == 0) return true;
  return false;
}

// Sets the voice with the standard error going into a file meanwhile (the library writes its
// complaints there, an MBROLA voice's several lines): a file, so that no writer waits on it nor
// finds it closed (the MBROLA helper it starts may go on running). The reason of a failure: the
// first line written, else the library's message for its status. A name that is no voice's is tried
// as a language's.
espeak_ng_STATUS set_voice_quietly(const std::string& voice, std::string& reason) {
  std::FILE* said = std::tmpfile();
  const int saved = said != nullptr ? ::fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
  const bool quiet = saved >= 0 && ::dup2(::fileno(said), 2) >= 0;
  espeak_ng_STATUS status = espeak_ng_SetVoiceByName(voice.c_str());
  if (status != ENS_OK) {
    // A language's name ("en-gb") as the engine's own command line takes it: its nearest voice.
    espeak_VOICE language{};
    language.languages = voice.c_str();
    const espeak_VOICE** nearest = espeak_ListVoices(&language);
    if (nearest != nullptr && nearest[0] != nullptr && speaks_language(*nearest[0], voice) &&
        espeak_ng_SetVoiceByProperties(&language) == ENS_OK)
      status = ENS_OK;
  }
  if (quiet) ::dup2(saved, 2);
  if (saved >= 0) ::close(saved);
  reason.clear();
  if (said != nullptr) {
    std::rewind(said);
    char line[512];
    while (reason.empty() && std::fgets(line, sizeof line, said) != nullptr) {
      reason = line;
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                                 reason.back() == ' ' || reason.back() == ':'))
        reason.pop_back();
    }
    std::fclose(said);
  }
  if (status != ENS_OK && reason.empty()) {
    char message[256] = {};
    espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
    reason = message;
  }
  return status;
}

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
  std::string reason;
  if (set_voice_quietly(voice, reason) != ENS_OK) {
    engine->set_voice_fault("voice " + voice + " cannot be used (" + reason + ")");
    std::string default_reason;
    if (set_voice_quietly("en", default_reason) != ENS_OK) return nullptr;
  }
  espeak_ng_SetParameter(espeakRATE, rate_wpm, 0);
  return engine;
}

#else

bool SpeechEngine::built_in() { return false; }

std::unique_ptr<SpeechEngine> SpeechEngine::open(const std::string&, int) { return nullptr; }

#endif

}  // namespace tw
