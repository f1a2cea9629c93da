// libFuzzer entry: the program's settings file tarnwick.ini (settings_target.h).
#include "settings_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_program_settings, data, size);
}
