// libFuzzer entry: the item reader, one request kind after another.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_items, data, size);
}
