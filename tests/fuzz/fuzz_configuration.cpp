// libFuzzer entry: the configuration file, read, rewritten and run through the whole program.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_configuration, data, size);
}
