// eSpeak NG's functions that the speech engine calls, each handed on to the library's own, which
// is loaded at the first F9 (host/shared_library.h). Without the library the engine does not
// initialize, and F9 says that reading aloud is not available, as when its voice data is missing.
#if TARNWICK_HAVE_ESPEAK
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "host/shared_library.h"

namespace {

tw::SharedLibrary& espeak() {
  static tw::SharedLibrary library("libespeak-ng.so.1");
  return library;
}

}  // namespace

// The engine's first two calls; the rest come only once these have succeeded.
extern "C" void espeak_ng_InitializePath(const char* path) {
  if (!espeak().available()) return;
  static const auto real = reinterpret_cast<decltype(&espeak_ng_InitializePath)>(
      tw::required_symbol(espeak(), "espeak_ng_InitializePath"));
  real(path);
}

extern "C" espeak_ng_STATUS espeak_ng_Initialize(espeak_ng_ERROR_CONTEXT* context) {
  if (!espeak().available()) return ENS_NOT_SUPPORTED;
  static const auto real = reinterpret_cast<decltype(&espeak_ng_Initialize)>(
      tw::required_symbol(espeak(), "espeak_ng_Initialize"));
  return real(context);
}

extern "C" void espeak_ng_ClearErrorContext(espeak_ng_ERROR_CONTEXT* context) {
  if (!espeak().available()) return;
  static const auto real = reinterpret_cast<decltype(&espeak_ng_ClearErrorContext)>(
      tw::required_symbol(espeak(), "espeak_ng_ClearErrorContext"));
  real(context);
}

TW_FORWARD(espeak(), espeak_ng_STATUS, espeak_ng_InitializeOutput,
           (espeak_ng_OUTPUT_MODE mode, int buffer_length, const char* device),
           (mode, buffer_length, device))
TW_FORWARD(espeak(), void, espeak_SetSynthCallback, (t_espeak_callback * callback), (callback))
TW_FORWARD(espeak(), int, espeak_ng_GetSampleRate, (void), ())
TW_FORWARD(espeak(), espeak_ng_STATUS, espeak_ng_SetVoiceByName, (const char* name), (name))
TW_FORWARD(espeak(), espeak_ng_STATUS, espeak_ng_SetVoiceByProperties,
           (espeak_VOICE * voice_selector), (voice_selector))
TW_FORWARD(espeak(), const espeak_VOICE**, espeak_ListVoices, (espeak_VOICE * voice_spec),
           (voice_spec))
TW_FORWARD(espeak(), void, espeak_ng_GetStatusCodeMessage,
           (espeak_ng_STATUS status, char* buffer, size_t length), (status, buffer, length))
TW_FORWARD(espeak(), espeak_ng_STATUS, espeak_ng_SetParameter,
           (espeak_PARAMETER parameter, int value, int relative), (parameter, value, relative))
TW_FORWARD(espeak(), espeak_ng_STATUS, espeak_ng_Synthesize,
           (const void* text, size_t size, unsigned int position,
            espeak_POSITION_TYPE position_type, unsigned int end_position, unsigned int flags,
            unsigned int* identifier, void* user_data),
           (text, size, position, position_type, end_position, flags, identifier, user_data))

#endif
