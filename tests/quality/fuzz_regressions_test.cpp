// Replays the inputs the fuzz targets keep (tests/fuzz/regressions/<target>/, the inputs that once
// found a defect, and the seed corpora tests/fuzz/corpus/<target>/) through the same logic the
// targets run, so that the normal and the sanitizer builds catch a defect coming back without a
// fuzzing run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "../fuzz/fuzz_targets.h"
#include "../fuzz/loader_targets.h"
#include "../fuzz/settings_target.h"
#include "games/game_list.h"
#include "support/error_helpers.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;  // the folder under regressions/ and corpus/
  void (*check)(std::string_view input);
};

#define TARNWICK_GAME_TARGET(name, ...) {#name, fuzz::check_##name},
const Target targets[] = {{"items", fuzz::check_items},
                          {"configuration", fuzz::check_configuration},
                          {"notes_file", fuzz::check_notes_file},
                          {"picture", fuzz::check_picture},
                          {"reveal", fuzz::check_reveal},
                          {"ranch_descriptions", fuzz::check_ranch_descriptions},
                          {"print_topic", fuzz::check_print_topic},
                          {"print_notes", fuzz::check_print_notes},
                          {"program_settings", fuzz::check_program_settings},
                          {"drive_map", fuzz::check_drive_map},
                          {"key_script", fuzz::check_key_script},
                          {"quotation_quiz_clues", fuzz::check_quotation_quiz_clues},
                          // Each game's main data file.
                          TARNWICK_GAMES(TARNWICK_GAME_TARGET)};
#undef TARNWICK_GAME_TARGET

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
  const fs::path fuzz_dir = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "fuzz";
  for (const Target& target : targets) {
    for (const char* kind : {"regressions", "corpus"}) {
      const fs::path dir = fuzz_dir / kind / target.name;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        try {
          target.check(fuzz::file_bytes(entry.path()));
        } catch (const fuzz::Defect& found) {
          ADD_FAILURE() << found.what();
        } catch (const std::exception& other) {
          ADD_FAILURE() << "exception escaped: " << other.what();
        }
      }
    }
  }
}

// A folder of kept inputs that no target replays would never be tried again: every folder under
// regressions/ and corpus/, and every libFuzzer entry fuzz_<target>.cpp, names a target here.
TEST(FuzzRegressions, EveryTargetIsReplayed) {
  const fs::path fuzz_dir = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "fuzz";
  auto replayed = [](const std::string& name) {
    for (const Target& target : targets)
      if (name == target.name) return true;
    return false;
  };
  for (const char* kind : {"regressions", "corpus"})
    for (const auto& entry : fs::directory_iterator(fuzz_dir / kind))
      EXPECT_TRUE(replayed(entry.path().filename().string())) << entry.path();
  for (const auto& entry : fs::directory_iterator(fuzz_dir)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("fuzz_") || !file.ends_with(".cpp")) continue;
    EXPECT_TRUE(replayed(file.substr(5, file.size() - 9))) << file;
  }
}

// The first defect the configuration fuzzer found: a colour or speed number beyond the range of
// int was converted to int, which is undefined. It is an overflow error now.
TEST(FuzzRegressions, NumberBeyondAWholeNumberIsAnOverflow) {
  struct Case {
    double value;
    int expected;  // -1: raises overflow
  };
  const Case cases[] = {
      {1e30, -1},         {-1e30, -1},        {std::numeric_limits<double>::infinity(), -1},
      {std::nan(""), -1}, {2147483648.0, -1}, {2147483647.0, 2147483647},
      {2.5, 2},           {3.5, 4},           {14, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.expected == -1) {
      EXPECT_EQ(testing::error_code_of([&] { as_whole(c.value); }), error_code::overflow);
    } else {
      EXPECT_EQ(as_whole(c.value), c.expected);
    }
  }
}

}  // namespace
}  // namespace tw
