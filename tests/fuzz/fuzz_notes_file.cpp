// libFuzzer entry: a notes file read into the page store and shown in the viewer.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tw::fuzz::run_fuzz_input(tw::fuzz::check_notes_file, data, size);
}
