// Replays the inputs the fuzz targets keep (tests/fuzz/regressions/<target>/, the inputs that once
// found a defect, the seed corpora tests/fuzz/corpus/<target>/, and the games' loaders' seeds,
// their delivered files whole and cut in half) through the same logic the targets run, so that
// the normal and the sanitizer builds catch a defect coming back without a fuzzing run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "../fuzz/class_message_target.h"
#include "../fuzz/fuzz_targets.h"
#include "../fuzz/loader_targets.h"
#include "../fuzz/settings_target.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Target {
  std::string name;  // the folder under regressions/ and corpus/
  std::function<void(std::string_view input)> check;
  std::string seed_file = {};  // a game loader's: the delivered file its seeds are made from
};

// The targets that keep their seeds under corpus/, then the games' loaders.
std::vector<Target> every_target() {
  std::vector<Target> targets = {{"items", fuzz::check_items},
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
                                 {"class_messages", fuzz::check_class_messages}};
  for (const fuzz::GameLoaderTarget& game : fuzz::game_loader_targets())
    targets.push_back({game.name, game.check, game.seed_file});
  return targets;
}
const std::vector<Target> targets = every_target();

void replay(const Target& target, const std::string& input) {
  try {
    target.check(input);
  } catch (const fuzz::Defect& found) {
    ADD_FAILURE() << found.what();
  } catch (const std::exception& other) {
    ADD_FAILURE() << "exception escaped: " << other.what();
  }
}

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
  const fs::path fuzz_dir = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "fuzz";
  for (const Target& target : targets) {
    for (const char* kind : {"regressions", "corpus"}) {
      const fs::path dir = fuzz_dir / kind / target.name;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        replay(target, fuzz::file_bytes(entry.path()));
      }
    }
  }
}

// A game loader's seeds: its delivered file, whole and cut in half, as write_fuzz_seeds makes
// them for the fuzz runs.
TEST(FuzzRegressions, EachGameLoaderTakesItsDeliveredFileWholeAndCut) {
  for (const Target& target : targets) {
    if (target.seed_file.empty()) continue;
    SCOPED_TRACE(target.name);
    const fs::path seed = fs::path(TARNWICK_DELIVERED_DIR) / target.seed_file;
    ASSERT_TRUE(fs::is_regular_file(seed)) << seed;
    const std::string bytes = fuzz::file_bytes(seed);
    replay(target, bytes);
    replay(target, bytes.substr(0, bytes.size() / 2));
  }
}

// A folder of kept inputs that no target replays would never be tried again: every folder under
// regressions/ and corpus/, every check_<target> of the fuzz headers and every game of the list
// (each a libFuzzer target) names a target here.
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
  const std::regex check("\ninline void check_([a-z_]+)\\(std::string_view");
  int checks = 0;
  for (const char* header :
       {"fuzz_targets.h", "loader_targets.h", "settings_target.h", "class_message_target.h"}) {
    const std::string text = testing::read_file(fuzz_dir / header);
    for (auto found = std::sregex_iterator(text.begin(), text.end(), check);
         found != std::sregex_iterator(); ++found, ++checks)
      EXPECT_TRUE(replayed((*found)[1].str())) << header << ": check_" << (*found)[1].str();
  }
  for (const GameRecord* game : game_list) {
    EXPECT_TRUE(replayed(std::string(game->name))) << game->name;
    ++checks;
  }
  EXPECT_EQ(checks, static_cast<int>(targets.size()));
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
