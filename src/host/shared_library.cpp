/*
 * Loads a shared library once, on first demand, and looks up names in it, keeping the latest
 * failure as text that required_symbol prints before it aborts.
 */
#include "host/shared_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace tw {

bool SharedLibrary::available() {
  // A failed dlopen also uses up the flag, since the lambda returns normally: the library is not
  // tried again in this run.
  std::call_once(opened_, [this] {
    // Bound now, so that a library that cannot be used fails here and not at some later call.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      std::lock_guard lock(mutex_);
      error_ = why != nullptr ? why : std::string(soname_) + ": cannot be loaded";
    }
  });
  // Needs no lock: call_once makes the handle visible to each thread that returns from it.
  return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
  if (!available()) return nullptr;
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    std::lock_guard lock(mutex_);
    error_ = std::string(soname_) + ": no " + name;
  }
  return address;
}

std::string SharedLibrary::error() {
  std::lock_guard lock(mutex_);
  return error_;
}

void* required_symbol(SharedLibrary& library, const char* name) {
  void* address = library.symbol(name);
  if (address == nullptr) {
    std::fprintf(stderr, "tarnwick: %s\n", library.error().c_str());
    std::abort();
  }
  return address;
}

}  // namespace tw
