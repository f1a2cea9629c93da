// The data builder: turns the readable sources under data/ into the delivered files.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "builders.h"
#include "host/home_upgrade.h"

namespace {

using GameBuilder = void (*)(const tw::build::BuildContext&);

#define TARNWICK_GAME_BUILDER(name) tw::build::build_##name,
// Every game's data builder, in the order of the games menu.
constexpr GameBuilder game_builders[] = {TARNWICK_GAMES(TARNWICK_GAME_BUILDER)};
#undef TARNWICK_GAME_BUILDER

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds Tarnwick's delivered data from its sources"};
  tw::build::BuildContext context;
  app.add_option("--source", context.source, "the data sources (data/)")->required();
  app.add_option("--out", context.out, "the delivered directory")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    std::filesystem::create_directories(context.study_data());
    tw::build::build_configuration(context);
    // The quiz checks the sizes of the quotations that the notes and passages quote too; its
    // reports come first.
    tw::build::build_quotation_quiz(context);
    tw::build::check_story(context);
    tw::build::build_notes(context);
    tw::build::build_pictures(context);
    tw::build::build_ranch_descriptions(context);
    tw::build::build_screen_template(context);
    for (const GameBuilder build : game_builders)
      if (build != tw::build::build_quotation_quiz) build(context);
    tw::build::build_items_index(context);
    // Last, once every file is written: a start then knows the delivery without reading it.
    tw::write_delivery_checksums(context.out);
  } catch (const std::exception& e) {
    std::cerr << "tarnwick_build_data: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
