// SDL's functions that the window and the audio call, each handed on to SDL's own, which is loaded
// at the first of them (host/shared_library.h). Without SDL a subsystem does not start, and
// SDL_GetError says which library is missing: the window then says it cannot open, and the audio
// stays silent, as when there is no display or no sound card.
#include <SDL.h>

#include <strings.h>
#include <cstdlib>

#include "host/shared_library.h"

namespace {

// Every wrapper here goes through this one object, so they share a single load and a single stored
// error. The local static is built at the first call, under the language's own guard, so the
// audio's opener thread and another thread may arrive together. Building it only stores the name;
// dlopen waits for the first available() or symbol().
tw::SharedLibrary& sdl() {
  static tw::SharedLibrary library("libSDL2-2.0.so.0");
  return library;
}

}  // namespace

// Has the C name and signature that SDL.h declares, so callers link to it as if it were SDL's. A
// failed load becomes an ordinary SDL failure: SdlAudio::open_device, for one, sees -1, which is
// not 0, drops its waiting tones and goes to no_device.
extern "C" int SDL_InitSubSystem(Uint32 flags) {
  // This check has to come before the static below: required_symbol aborts the program when the
  // library is missing, whereas here the caller must get a result it can handle. The load is tried
  // only once, so after one failed load later calls give -1 too.
  if (!sdl().available()) return -1;
  // Looked up at the first call that gets here and kept for later ones. The search goes through
  // the library's own handle, so it finds SDL's function and not this one of the same name, which
  // would call itself without end. decltype takes the pointer's type from the declaration in
  // SDL.h.
  static const auto real = reinterpret_cast<decltype(&SDL_InitSubSystem)>(
      tw::required_symbol(sdl(), "SDL_InitSubSystem"));
  return real(flags);
}

extern "C" const char* SDL_GetError(void) {
  if (!sdl().available()) {
    // error() returns a copy that would be gone at the end of the statement, while the caller gets
    // a bare pointer. The static string keeps the text alive; filling it once is enough, as a
    // failed load is not tried again and its message stays the same.
    static const std::string missing = sdl().error();
    return missing.c_str();
  }
  static const auto real =
      reinterpret_cast<decltype(&SDL_GetError)>(tw::required_symbol(sdl(), "SDL_GetError"));
  return real();
}

// Asked before a subsystem starts: without SDL they are the C library's.
extern "C" char* SDL_getenv(const char* name) {
  // getenv gives null for a variable that is not set, so a caller can test the result the same way
  // with or without SDL.
  if (!sdl().available()) return std::getenv(name);
  static const auto real =
      reinterpret_cast<decltype(&SDL_getenv)>(tw::required_symbol(sdl(), "SDL_getenv"));
  return real(name);
}

extern "C" int SDL_strcasecmp(const char* first, const char* second) {
  // Gives 0 for strings that differ only in case, so "X11" matches "x11" without SDL too. Neither
  // argument may be null on this path.
  if (!sdl().available()) return strcasecmp(first, second);
  static const auto real =
      reinterpret_cast<decltype(&SDL_strcasecmp)>(tw::required_symbol(sdl(), "SDL_strcasecmp"));
  return real(first, second);
}

// The rest are called only once a subsystem has started.
TW_FORWARD(sdl(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
TW_FORWARD(sdl(), SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
TW_FORWARD(sdl(), const char*, SDL_GetCurrentVideoDriver, (void), ())
TW_FORWARD(sdl(), const char*, SDL_GetCurrentAudioDriver, (void), ())
TW_FORWARD(sdl(), int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect))
TW_FORWARD(sdl(), SDL_Window*, SDL_CreateWindow,
           (const char* title, int x, int y, int w, int h, Uint32 flags),
           (title, x, y, w, h, flags))
TW_FORWARD(sdl(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
TW_FORWARD(sdl(), void, SDL_SetWindowTitle, (SDL_Window * window, const char* title),
           (window, title))
TW_FORWARD(sdl(), void, SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h),
           (window, w, h))
TW_FORWARD(sdl(), int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags),
           (window, flags))
TW_FORWARD(sdl(), Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
TW_FORWARD(sdl(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TW_FORWARD(sdl(), void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h),
           (window, w, h))
TW_FORWARD(sdl(), SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
TW_FORWARD(sdl(), int, SDL_UpdateWindowSurfaceRects,
           (SDL_Window * window, const SDL_Rect* rects, int count), (window, rects, count))
TW_FORWARD(sdl(), int, SDL_LockSurface, (SDL_Surface * surface), (surface))
TW_FORWARD(sdl(), void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
TW_FORWARD(sdl(), int, SDL_ConvertPixels,
           (int width, int height, Uint32 source_format, const void* source, int source_pitch,
            Uint32 target_format, void* target, int target_pitch),
           (width, height, source_format, source, source_pitch, target_format, target,
            target_pitch))
TW_FORWARD(sdl(), SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
           (window, index, flags))
TW_FORWARD(sdl(), void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
TW_FORWARD(sdl(), int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
           (renderer, w, h))
TW_FORWARD(sdl(), int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
           (renderer, texture))
TW_FORWARD(sdl(), int, SDL_SetRenderDrawColor,
           (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
TW_FORWARD(sdl(), int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
TW_FORWARD(sdl(), int, SDL_RenderCopy,
           (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source,
            const SDL_Rect* target),
           (renderer, texture, source, target))
TW_FORWARD(sdl(), void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
TW_FORWARD(sdl(), SDL_Texture*, SDL_CreateTexture,
           (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
           (renderer, format, access, w, h))
TW_FORWARD(sdl(), void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
TW_FORWARD(sdl(), int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode mode),
           (texture, mode))
TW_FORWARD(sdl(), int, SDL_UpdateTexture,
           (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
           (texture, rect, pixels, pitch))
TW_FORWARD(sdl(), int, SDL_PollEvent, (SDL_Event * event), (event))
TW_FORWARD(sdl(), int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout_ms),
           (event, timeout_ms))
TW_FORWARD(sdl(), void, SDL_StartTextInput, (void), ())
TW_FORWARD(sdl(), Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))
TW_FORWARD(sdl(), SDL_AudioDeviceID, SDL_OpenAudioDevice,
           (const char* device, int capture, const SDL_AudioSpec* wanted, SDL_AudioSpec* got,
            int allowed_changes),
           (device, capture, wanted, got, allowed_changes))
TW_FORWARD(sdl(), void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int paused),
           (device, paused))
TW_FORWARD(sdl(), void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
