// Builds "screen.pic", the notes page template, by drawing it on a headless console in the shipped
// text colours and saving the text page as a picture file.
#include <filesystem>
#include <string>

#include "builders.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "toolkit/items.h"
#include "toolkit/notes_template.h"
#include "toolkit/session.h"

namespace tw::build {

namespace {

// Text colours for a delivery whose configuration is not built yet: white on blue.
constexpr float default_text_foreground = 15;
constexpr float default_text_background = 1;

// The shipped text colours: items 4 and 5 of the delivered configuration file.
void read_shipped_text_colours(const BuildContext& context, ConfigurationRecord& config) {
  const std::filesystem::path delivered = context.out / "CONFIG.KTB";
  if (!std::filesystem::exists(delivered)) {
    if (std::filesystem::exists(context.source / "config"))
      throw BuildError("screen.pic: CONFIG.KTB was not built from data/config");
    config.text_foreground = default_text_foreground;
    config.text_background = default_text_background;
    return;
  }
  ItemReader reader = open_items(FileSystem(context.out), "CONFIG.KTB");
  config.title = reader.read_string();
  config.reserved = reader.read_integer();
  config.speed = reader.read_real();
  config.text_foreground = reader.read_real();
  config.text_background = reader.read_real();
}

}  // namespace

void build_screen_template(const BuildContext& context) {
  HeadlessHost host;
  Console console{host, FileSystem(context.out)};
  Session session{console};
  try {
    read_shipped_text_colours(context, session.config);
    draw_notes_template(session);
    console.save_picture(notes_template_file, 0, text_cells_bytes);
  } catch (const RuntimeError& e) {
    throw BuildError(std::string("screen.pic: ") + e.what());
  }
}

}  // namespace tw::build
