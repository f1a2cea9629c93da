// libFuzzer entry: the quotation quiz's clue file loader (loader_targets.h).
#include "loader_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_quotation_quiz_clues, data, size);
}
