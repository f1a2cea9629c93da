// libFuzzer entry of every target: the build makes fuzz_<target> of it for each check_<target> of
// the three headers, naming the check in TARNWICK_FUZZ_CHECK (CMakeLists.txt).
#include "fuzz_targets.h"
#include "loader_targets.h"
#include "settings_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::TARNWICK_FUZZ_CHECK, data, size);
}
