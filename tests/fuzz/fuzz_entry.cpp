// libFuzzer entry of every target. The build makes fuzz_<target> of it for each check_<target> of
// the headers, naming the check in TARNWICK_FUZZ_CHECK, and fuzz_<name> for each game of the
// list, naming its record in TARNWICK_FUZZ_GAME (CMakeLists.txt).
#include "fuzz_targets.h"
#include "loader_targets.h"
#include "settings_target.h"
#ifdef TARNWICK_FUZZ_CLASSROOM
#include "class_message_target.h"  // only its target links the classroom layer
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef TARNWICK_FUZZ_GAME
  const auto check = [](std::string_view input) {
    tw::fuzz::check_game_loader(tw::TARNWICK_FUZZ_GAME, input);
  };
#else
  const auto check = tw::fuzz::TARNWICK_FUZZ_CHECK;
#endif
  return tw::fuzz::run_fuzz_input(check, data, size);
}
