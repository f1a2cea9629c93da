// libFuzzer entry: the printed quiz bank loader (loader_targets.h).
#include "loader_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_print_quiz, data, size);
}
