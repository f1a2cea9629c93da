// The graphics pictures: each drawn from its source in data/pictures/ on a headless console and
// saved as the whole graphics screen, the way the program loads it.
#include <filesystem>
#include <set>

#include "builders.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "game_data/board_picture.h"
#include "game_data/hangman_picture.h"
#include "games/board/board_record.h"
#include "games/hangman/hangman_record.h"
#include "host/headless_host.h"
#include "picture_language.h"
#include "picture_ranch_map.h"

namespace tw::build {

namespace {

using PictureCheck = void (*)(const Console&, const PictureDrawing&, const std::string&);

struct PictureFile {
  const char* source;          // in data/pictures/
  std::string_view delivered;  // the name the program opens
  bool study_data;             // in the data directory, else beside the program
  PictureCheck check;          // the checks of the screen that shows it, if any
};

// KTB.pic and treasure.PIC are opened by bare name beside the program; the maps from the data
// directory.
constexpr PictureFile picture_files[] = {
    {"KTB.draw", "KTB.pic", false, nullptr},
    {"FARM.draw", "FARM.PIC", true, check_ranch_map},
    {"tarra.draw", "tarra.PIC", true, nullptr},
    {"treasure.draw", "treasure.PIC", false, nullptr},
    {"HANGMAN.draw", hangman::gallows_picture_file, true, check_hangman_picture},
    {"Board.draw", board::board_picture_file, true, check_board_picture},
};

void build_picture(const BuildContext& context, const PictureFile& picture) {
  const std::filesystem::path source = context.source / "pictures" / picture.source;
  const std::filesystem::path directory = picture.study_data ? context.study_data() : context.out;
  HeadlessHost host;
  Console console{host, FileSystem(directory)};
  const PictureDrawing drawing = draw_picture_file(console, source);
  check_lettering(console, drawing);
  if (picture.check != nullptr)
    picture.check(console, drawing, source.string());
  else if (!drawing.places.empty())
    throw BuildError(drawing.places.front().where + ": places are checked on the ranch map only");
  try {
    console.save_picture(picture.delivered, 0, video_memory_bytes);
  } catch (const RuntimeError& e) {
    throw BuildError((directory / picture.delivered).string() + ": " + e.what());
  }
}

}  // namespace

void build_pictures(const BuildContext& context) {
  std::set<std::string> known;
  for (const PictureFile& picture : picture_files) {
    build_picture(context, picture);
    known.insert(picture.source);
  }
  // A source nobody delivers is a mistake in its name or in the table above.
  for (const auto& entry : std::filesystem::directory_iterator(context.source / "pictures"))
    if (entry.path().extension() == ".draw" && !known.contains(entry.path().filename().string()))
      throw BuildError(entry.path().string() + ": no delivered picture is made from this source");
}

}  // namespace tw::build
