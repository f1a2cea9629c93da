#pragma once
// The data builder's kinds of delivered file. Each builder reads its sources under data/, checks
// them, and writes the delivered files; a source that fails a check throws BuildError, which fails
// the build with the file and the reason.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "games/game_list.h"

namespace tw::build {

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct BuildContext {
  std::filesystem::path source;  // data/
  std::filesystem::path out;     // the delivered directory: program files at the top,
                                 // study data in out/"data"
  std::filesystem::path study_data() const { return out / "data"; }
  // The readable source of a game's delivered file: data/games/<game>/<delivered name>.txt. (A
  // source that is no one file's text, such as the quotation bank, is named by what it holds.)
  std::filesystem::path game_source(std::string_view game, std::string_view delivered) const {
    return source / "games" / std::string(game) / (std::string(delivered) + ".txt");
  }
};

// Holds the quotation bank, the chapters' summaries and the passages to data/story/timeline.txt.
void check_story(const BuildContext& context);
// Writes the delivered file `name` into `directory` (context.out or context.study_data()) whole or
// not at all, as the program replaces a file; a failure is a BuildError naming the file. Every
// builder writes its files so.
void write_delivered(const std::filesystem::path& directory, std::string_view name,
                     std::string_view bytes);

void build_configuration(const BuildContext& context);       // CONFIG.KTB
void build_notes(const BuildContext& context);               // notes, topics, descriptions
void build_pictures(const BuildContext& context);            // graphics picture files
void build_ranch_descriptions(const BuildContext& context);  // RANCH.NTS, the ranch map's places
void build_screen_template(const BuildContext& context);     // screen.pic, the notes page template
// ITEMS.IDX: the stable ids of the games' items (games/record/item_index.h), after the games.
void build_items_index(const BuildContext& context);

// The data of each game of the games menu (games/game_list.h): build_<name>, in
// tools/game_data/build_<name>.cpp.
#define TARNWICK_GAME_BUILDER(name) void build_##name(const BuildContext& context);
TARNWICK_GAMES(TARNWICK_GAME_BUILDER)
#undef TARNWICK_GAME_BUILDER

}  // namespace tw::build
