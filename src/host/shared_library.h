#pragma once
// A library of the host machine opened at its first use rather than at the program's start: the
// window's, the audio's, the print preview's and the speech's libraries are loaded only by a run
// that opens the window, starts the audio, makes a PDF or reads aloud. Headless runs and the
// terminal start without them, and a machine that lacks one of them still runs the rest.
//
// The libraries' own functions are defined in sdl_library.cpp, cairo_library.cpp and
// espeak_library.cpp, each handing the call on to the library's function of that name, so the code
// that uses a library calls it as usual. A function of theirs that is newly called needs its line
// there: without it the link fails with the function's name.

#include <mutex>
#include <string>

namespace tw {

class SharedLibrary {
 public:
  // `soname` is the file name the library is installed under (its SONAME).
  explicit SharedLibrary(const char* soname) : soname_(soname) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library the first time; false when it cannot be loaded (error() says why).
  bool available();
  // The library's function or variable `name`; null when the library or the name is missing.
  void* symbol(const char* name);
  // Why the library or a name of it cannot be had, naming the library: empty while nothing failed.
  std::string error();

 private:
  const char* soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  std::mutex mutex_;  // guards error_
  std::string error_;
};

// A library function that the program needs once the library is known to be there: its address,
// or, where the library or the name is missing, the program stops with a message naming it (the
// callers reach these only after a first call that says whether the library loaded).
void* required_symbol(SharedLibrary& library, const char* name);

}  // namespace tw

// Defines the C function `name` of a library to hand its call on to the library's own.
#define TW_FORWARD(library, result, name, parameters, arguments)                  \
  extern "C" result name parameters {                                             \
    static const auto real =                                                      \
        reinterpret_cast<decltype(&name)>(::tw::required_symbol(library, #name)); \
    return real arguments;                                                        \
  }
