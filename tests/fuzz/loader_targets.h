#pragma once
// The fuzz targets of the loaders: each game's data files, the ranch descriptions, essay-topic and
// notes printing, drives.txt and key scripts (the item reader, configuration, notes file and
// picture targets are in fuzz_targets.h, tarnwick.ini's in settings_target.h). Each writes the
// input where its loader looks and runs the loader (and, for printing and the ranch map, the
// screens around it). A run-time error is an accepted outcome (the error handler shows it); a
// crash, a sanitizer report, a hang or an exception of another kind is a defect.
//
// Every `inline void check_<target>(std::string_view input)` here, in fuzz_targets.h and in
// settings_target.h is a libFuzzer target fuzz_<target>, and so is each game of the list
// (games/game_list.h), fuzz_<name>: its record's loader on its first data file
// (check_game_loader), seeded with that file as delivered. All are built from fuzz_entry.cpp
// (CMakeLists.txt); a game needs nothing here. A game's other files have a target
// check_<name>_<file> here (and a row in game_loader_targets); any other target keeps its seeds in
// tests/fuzz/corpus/<target>/ and adds a row to tests/quality/fuzz_regressions_test.cpp.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "fuzz_targets.h"
#include "games/game_list.h"
#include "games/quotation_quiz/clue_file.h"
#include "printing/print_notes.h"
#include "shell/ranch_map.h"

namespace tw::fuzz {

// A printer that takes every byte and keeps none.
struct DiscardingPrinter : PrinterSink {
  void begin_job(const std::string&) override {}
  void write(std::string_view) override {}
  void end_job() override {}
};

// A session on a home of the target's own, its data directory "DATA\", with `input` written as
// data file `file_name` (a name under the home when `in_data` is false).
struct LoaderRun {
  HeadlessHost host;
  Console console;
  Session session;
  LoaderRun(const WorkDirectory& work, std::string_view file_name, std::string_view input,
            const std::string& keys = {}, bool in_data = true)
      : host(parse_key_script(keys)), console(host, FileSystem(work.path())), session(console) {
    write_bytes(in_data ? work.path() / "data" / std::string(file_name)
                        : work.path() / std::string(file_name),
                input);
    session.config.data_directory.path = "DATA\\";
    session.config.text_foreground = 14;
    session.config.text_background = 1;
    console.set_fixed_seed(1);
    console.printer().set_sink(std::make_shared<DiscardingPrinter>());
  }
};

// Runs `load`; any run-time error is an outcome, the end of the key script too.
template <typename Load>
void run_loader(Load load) {
  try {
    load();
  } catch (const RuntimeError&) {
  } catch (const SessionEnded&) {
  }
}

inline void check_quotation_quiz_clues(std::string_view input) {
  static WorkDirectory work("quotation_quiz_clues");
  LoaderRun run(work, quotation_quiz::clue_file_name, input, {}, false);
  run_loader([&] { quotation_quiz::read_clue_file(run.console.files()); });
}

// The input is a notes file printed as notes: the printer screen, a key, the printout.
inline void check_print_notes(std::string_view input) {
  static WorkDirectory work("print_notes");
  LoaderRun run(work, "FUZZ.NTS", input, "x{Enter}{Enter}");
  run_loader([&] { print_notes(run.session, "DATA\\FUZZ.NTS", "FUZZED NOTES"); });
}

// The input is an essay-topic file, printed as a topic.
inline void check_print_topic(std::string_view input) {
  static WorkDirectory work("print_topic");
  LoaderRun run(work, "FUZZ.NTS", input, "x{Enter}{Enter}");
  run_loader([&] { print_topic(run.session, "FUZZ.NTS"); });
}

// The input is the ranch map's descriptions, shown region by region.
inline void check_ranch_descriptions(std::string_view input) {
  static WorkDirectory work("ranch_descriptions");
  static const bool picture_saved = [] {
    HeadlessHost host;
    Console console(host, FileSystem(work.path()));
    console.set_mode(ScreenMode::graphics320);
    console.draw_circle(160, 100, 50);
    fs::create_directories(work.path() / "data");
    console.save_picture("DATA\\FARM.PIC", 0, video_memory_bytes);
    return true;
  }();
  (void)picture_saved;
  LoaderRun run(work, "RANCH.NTS", input,
                "{Enter}x{Right}{Right}{Enter}x{Down}{Down}{Down}{Enter}x{Left}{Enter}x{Esc}");
  run_loader([&] { ranch_map(run.session); });
}

// The input is drives.txt: mappings read, each mapped drive resolved.
inline void check_drive_map(std::string_view input) {
  static WorkDirectory work("drive_map");
  write_bytes(work.path() / "drives.txt", input);
  FileSystem files(work.path());
  run_loader([&] {
    files.load_drive_map(work.path() / "drives.txt");
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
      try {
        files.exists(std::string(1, drive) + ":\\CONFIG.KTB");
      } catch (const RuntimeError&) {
      }
    }
  });
}

// The input is a key script: parsed (a bad one is the usage error std::invalid_argument), then
// typed into a headless console until the session ends.
inline void check_key_script(std::string_view input) {
  static WorkDirectory work("key_script");
  std::vector<ScriptStep> steps;
  try {
    steps = parse_key_script(input);
  } catch (const std::invalid_argument&) {
    return;
  }
  const std::size_t step_count = steps.size();
  HeadlessHost host(std::move(steps));
  Console console(host, FileSystem(work.path()));
  try {
    for (std::size_t key = 0; key <= step_count + 1; ++key) console.read_key();
    defect("the key script did not end");
  } catch (const SessionEnded&) {
  }
}

// A game's loader (its record's `load`) on `input` as the first data file of its record.
inline void check_game_loader(const GameRecord& game, std::string_view input) {
  static std::map<std::string, WorkDirectory, std::less<>> works;
  const WorkDirectory& work =
      works.try_emplace(std::string(game.name), std::string(game.name)).first->second;
  LoaderRun run(work, game.data_files.front(), input);
  run_loader([&] { game.load(run.session); });
}

// A game loader's target and the delivered file (under the delivered directory) its seeds are made
// from: the file whole and cut in half. Each game of the list is one, named after it.
struct GameLoaderTarget {
  std::string name;
  std::function<void(std::string_view input)> check;
  std::string seed_file;
};

inline std::vector<GameLoaderTarget> game_loader_targets() {
  std::vector<GameLoaderTarget> targets;
  for (const GameRecord* game : game_list)
    targets.push_back({std::string(game->name),
                       [game](std::string_view input) { check_game_loader(*game, input); },
                       "data/" + std::string(game->data_files.front())});
  targets.push_back({"quotation_quiz_clues", check_quotation_quiz_clues,
                     std::string(quotation_quiz::clue_file_name)});
  return targets;
}

}  // namespace tw::fuzz
