/*
 * Runs the setup screens for text colours, menu colour, data directory and printer. All of them
 * work on the shared session.config: the colour and printer screens change it at each arrow key so
 * that the display follows, while the directory screen changes it only after the typed text is
 * accepted. A confirmed change goes through save_or_restore, which runs one of two save routines
 * and, if that throws, puts back the record the caller supplied before passing the failure on. A
 * caller must therefore keep the old value before it edits the record.
 */
#include "shell/setup_screens.h"

#include <functional>
#include <string>

#include "console/console.h"
#include "toolkit/configuration.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/notes_template.h"
#include "toolkit/number_text.h"
#include "toolkit/setting_steps.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw {

namespace {

// The runs of spaces in this and the other instruction texts pad the first row to 80 characters.
// Here the words up to "The" take 74 characters and six spaces follow, so "bottom" begins at
// column 1 of the next row. Rewording a text means counting its padding again.
const char* const arrows_help =
    "Use the left and right arrow keys to change the values of the colours. The      bottom of "
    "the screen will show the effect of the changes.";
const char* const confirm_help =
    "When you are happy with the colour combination, Press <Enter> to write the      changes to "
    "disk, and return to the Menu or <Esc> to exit.";

// ---------------------------------------------------------------- text colours

void draw_text_colour_values(Session& session, int marker_foreground, int marker_background) {
  // The labels and numbers use the marker colours, which the caller fixes on entry, so they keep
  // their look while the values change; only the sample at rows 20 to 22 takes the colours being
  // chosen. The console is left in those chosen colours, so later writing that should match the
  // labels must set the marker colours again.
  Console& console = session.console;
  console.set_colour(marker_foreground, marker_background);
  console.put_text_at(15, 20,
                      "Lettering Colour:  " + number_text(session.config.text_foreground_colour()));
  console.put_text_at(17, 20,
                      "Background Colour: " + number_text(session.config.text_background_colour()));
  set_text_colours(session);
  console.put_text_at(20, 10, " This is an example of the current colour        ");
  console.put_text_at(21, 10, " combination. All text in notes and instructions ");
  console.put_text_at(22, 10, " will be printed in this colour.                 ");
}

// Saves the record (and with `with_template` the notes template in its text colours) both or
// neither, as far as the disk allows: the template first, the record last, both drawn from the
// record as it is merged with the file under the home's lock. When a write fails, the record as
// it was on entry comes back in memory and the template is drawn in it again, so that what the
// program shows is what the next start reads; the failure is then raised. `save_record` saves
// with the routine it is given run just before the record is written.
using SaveRecord = std::function<void(const std::function<void()>& before_writing)>;
void save_or_restore(Session& session, const ConfigurationRecord& on_entry, bool with_template,
                     const SaveRecord& save_record) {
  // Becomes true only after the rebuild has returned, so a failure before that point, or in the
  // rebuild itself, does not lead to a second rebuild.
  bool template_saved = false;
  try {
    save_record([&] {
      if (!with_template) return;
      rebuild_notes_template(session);
      template_saved = true;
    });
  } catch (...) {
    // The record must be put back before the template is redrawn, because the rebuild takes its
    // colours from session.config. The whole record is replaced, so anything merged into it during
    // the save goes too.
    session.config = on_entry;
    if (template_saved) {
      try {
        rebuild_notes_template(session);
      } catch (...) {  // the failure that matters is the first
      }
    }
    // Brings the console back to the restored colours before the failure leaves for the handler in
    // run_program.
    set_text_colours(session);
    throw;
  }
}

// For screens that show no message of their own while saving. The returned function holds the
// session by reference, so it must not outlive it; the callers here use it within the same
// statement.
SaveRecord saving_with_message(Session& session) {
  return [&session](const std::function<void()>& before_writing) {
    save_configuration(session, writing_changes, before_writing);
  };
}

// For the directory and printer screens, which put their own message on the screen before they
// save.
SaveRecord saving(Session& session) {
  return [&session](const std::function<void()>& before_writing) {
    write_configuration(session, before_writing);
  };
}

}  // namespace

void text_colour_screen(Session& session) {
  Console& console = session.console;
  ConfigurationRecord& config = session.config;
  // A full copy, taken before the first key, because the steps below write straight into the live
  // record through a reference.
  const ConfigurationRecord on_entry = config;
  set_text_colours(session);
  console.clear_screen();
  const int marker_foreground = config.text_foreground_colour();
  const int marker_background = config.text_background_colour();

  console.put_text_at(1, 31, "CHANGE TEXT COLOUR");
  console.put_text_at(
      3, 1,
      "This screen allows you to change the lettering and background colour of the     notes "
      "and instructions throughout the programmes.");
  console.put_text_at(6, 1, arrows_help);
  console.put_text_at(
      9, 1,
      "Press <Space> to switch from changing lettering colour to changing the colour   of "
      "the background, and vice versa.");
  console.put_text_at(12, 1, confirm_help);

  bool changing_background = false;
  console.set_colour(marker_foreground, marker_background);
  console.put_text_at(15, 11, "Changing");
  draw_text_colour_values(session, marker_foreground, marker_background);
  // Changes whichever of the two values Space has selected. The record holds them as float, so the
  // value passes through as_whole before it is stepped within 0 to 15.
  const auto step = [&](int direction) {
    float& value = changing_background ? config.text_background : config.text_foreground;
    value = static_cast<float>(wrapped(as_whole(value), direction, 0, 15));
    draw_text_colour_values(session, marker_foreground, marker_background);
  };
  // Space switches between the lettering and the background.
  const auto switch_value = [&](char key) {
    // False reports that the key was not used here; only Space is taken.
    if (key != ' ') return false;
    changing_background = !changing_background;
    // Needed because the last redraw left the console in the colours being tried out.
    console.set_colour(marker_foreground, marker_background);
    console.put_text_at(changing_background ? 17 : 15, 11, "Changing");
    // Eight blanks exactly cover "Changing" on the row just left: after a switch to the background
    // the word stands on row 17 and row 15 is blanked.
    console.put_text_at(changing_background ? 15 : 17, 11, std::string(8, ' '));
    return true;
  };
  const StepsEnd end = step_with_arrows(session, step, switch_value);
  // Runs for both endings, and nothing is put back on Esc, so the chosen colours stay in use for
  // the session; only Enter goes on to write them.
  set_text_colours(session);
  if (end == StepsEnd::confirmed) {
    // The template is included here, unlike on the other screens, because it is drawn in the text
    // colours that have just changed.
    save_or_restore(session, on_entry, true, saving_with_message(session));
  }
  console.clear_screen();
}

// ---------------------------------------------------------------- menu colour

namespace {

void draw_menu_colour_sample(Session& session) {
  Console& console = session.console;
  const int menu_colour = session.config.menu_colour_number();
  // Only blanks are written in this colour, so the background of 0 is what shows; it clears the
  // inside of the frame and the row below it.
  console.set_colour(console.foreground(), 0);
  for (int row = 21; row <= 23; ++row) console.put_text_at(row, 2, std::string(78, ' '));
  console.put_text_at(25, 1, std::string(79, ' '));
  console.put_text_at(25, 80, " ");

  set_text_colours(session);
  console.put_text_at(15, 20, "Current Menu Colour:  " + number_text(menu_colour));

  console.set_colour(menu_colour, 0);
  // Corners go in columns 1 and 80, and the 78-character edges fill columns 2 to 79 between them,
  // so the frame spans the full width of rows 20 to 24.
  console.put_text_at(20, 1, "\xC9");
  console.put_text_at(20, 80, "\xBB");
  console.put_text_at(24, 1, "\xC8");
  console.put_text_at(24, 80, "\xBC");
  console.put_text_at(20, 2, std::string(78, '\xCD'));
  console.put_text_at(24, 2, std::string(78, '\xCD'));
  for (int row = 21; row <= 23; ++row) {
    console.put_text_at(row, 1, "\xBA");
    console.put_text_at(row, 80, "\xBA");
  }
  // The sample swaps the frame's pair, with colour 0 as lettering on the menu colour.
  console.set_colour(0, menu_colour);
  console.put_text_at(22, 10, " This is an example of the current colour. ");
}

}  // namespace

void menu_colour_screen(Session& session) {
  Console& console = session.console;
  ConfigurationRecord& config = session.config;
  set_text_colours(session);
  console.clear_screen();
  console.put_text_at(1, 31, "CHANGE MENU COLOUR");
  console.put_text_at(
      3, 1,
      "This screen allows you to change the colour of the frames in the menus used in   most "
      "of the programmes.");
  console.put_text_at(6, 1, arrows_help);
  console.put_text_at(12, 1, confirm_help);
  const float colour_on_entry = config.menu_colour;

  draw_menu_colour_sample(session);
  const StepsEnd end = step_with_arrows(session, [&](int direction) {
    config.menu_colour = static_cast<float>(wrapped(config.menu_colour_number(), direction, 0, 15));
    draw_menu_colour_sample(session);
  });
  // Esc undoes the steps in memory, and nothing is written.
  if (end == StepsEnd::cancelled) config.menu_colour = colour_on_entry;
  set_text_colours(session);
  if (end == StepsEnd::confirmed) {
    // The record to fall back to is rebuilt from the current one with the old colour put back.
    // This works because the menu colour is the only field this screen changes; a second editable
    // field would have to be restored here as well.
    ConfigurationRecord on_entry = config;
    on_entry.menu_colour = colour_on_entry;
    save_or_restore(session, on_entry, false, saving_with_message(session));
  }
  console.clear_screen();
}

// ---------------------------------------------------------------- data directory

std::string normalised_directory(std::string typed) {
  // "A:" becomes "A:\" and "C:\Velto\" stays as it is. Empty input first becomes "\" and the next
  // line turns that into "", the same result as typing a lone backslash. The test for empty must
  // come first, since back() may not be called on an empty string.
  if (typed.empty() || typed.back() != '\\') typed += '\\';
  if (typed == "\\") typed.clear();
  return typed;
}

namespace {

// Waits for y, Y, n or N, ignoring every other key; true for yes.
bool yes_or_no(Console& console) {
  for (;;) {
    const std::string key = console.read_key();
    if (key == "y" || key == "Y") return true;
    if (key == "n" || key == "N") return false;
  }
}

}  // namespace

void directory_screen(Session& session) {
  Console& console = session.console;
  set_text_colours(session);
  console.clear_screen();
  console.put_text_at(1, 28, "CHANGE DRIVE/DIRECTORY");
  console.put_text_at(
      3, 1,
      "This screen allows you to change the drive and directory from which the         "
      "programmes will retrieve data.");
  console.put_text_at(
      6, 1,
      "This allows you to copy all the programmes and data onto a hard disk, for       "
      "example, or onto a High Density Disk.");
  console.put_text_at(9, 1, "Examples of valid settings are:");
  set_reversed_text_colours(session);
  console.put_text_at(10, 30, "C:\\Velto");
  console.put_text_at(11, 30, "A:");
  set_text_colours(session);
  console.put_text_at(12, 1, "The current setting is shown below.");
  set_reversed_text_colours(session);
  console.put_text_at(14, 20, session.config.data_directory.path);
  set_text_colours(session);
  console.put_text_at(16, 1, "Do you wish to change this setting?  (Y/N)");
  // Leaves before the record is touched, so a refusal writes nothing.
  if (!yes_or_no(console)) {
    console.clear_screen();
    return;
  }

  std::string typed;
  for (;;) {
    // Longer than the question it overwrites on row 16 (48 characters against 42), so nothing of
    // the question remains.
    console.put_text_at(16, 1, "Type the new setting carefully and press <Enter>");
    set_reversed_text_colours(session);
    // Twenty reversed blanks mark the input field and remove a rejected entry; the cursor then
    // goes back to the start of the field.
    console.put_text_at(20, 20, std::string(20, ' '));
    console.locate(20, 20);
    typed = console.read_line();
    console.put_text_at(22, 20, "New Drive and Directory:  " + typed + std::string(15, ' '));
    set_text_colours(session);
    console.put_text_at(24, 20, "Is this correct?  (Y/N)");
    if (yes_or_no(console)) break;
    console.put_text_at(22, 20, std::string(40, ' '));
    console.put_text_at(24, 20, std::string(20, ' '));
  }
  console.clear_screen();
  console.put_text_at(10, 10, "Writing changes to disk...");
  // Must be copied before the next line replaces the path. The user confirmed the text as typed;
  // what is stored is its normalised form.
  const ConfigurationRecord on_entry = session.config;
  session.config.data_directory.path = normalised_directory(typed);
  save_or_restore(session, on_entry, false, saving(session));
}

// ---------------------------------------------------------------- printer

namespace {

void write_printer_type(Session& session) {
  // "Epson" and "Laser" have the same length, so either one fully overwrites the other.
  session.console.put_text_at(13, 14, "The current Printer is " + session.config.printer_type);
}

}  // namespace

void printer_screen(Session& session) {
  Console& console = session.console;
  ConfigurationRecord& config = session.config;
  const std::string type_on_entry = config.printer_type;
  console.set_pages(0, 0);
  console.set_colour(7, 1);
  fill_screen(session, 0, "\xB1");

  console.set_colour(15, 1);
  const std::string heading = "Versello Computer Programmes - " + config.title;
  // The column is that of the leading blank, so the heading itself starts one further right. With
  // 41 characters, (80 - 41) / 2 gives 19: the heading fills columns 20 to 60, with blanks at 19
  // and 61. The cast keeps the subtraction signed.
  console.put_text_at(3, (80 - static_cast<int>(heading.size())) / 2, " " + heading + " ");

  draw_window(session, {.box = {.top = 6, .left = 12, .bottom = 15, .right = 68},
                        .foreground = 1,
                        .background = 2,
                        .title = "CHANGE PRINTER"});
  console.put_text_at(8, 14, "Use --> and <-- to select between a standard Epson");
  console.put_text_at(9, 14, "Compatible printer and a HP-Compatible laser printer.");
  console.put_text_at(11, 14, "Press <Enter> to confirm or <Esc> to cancel.");
  write_printer_type(session);
  for (;;) {
    const char key = wait_key(session);
    const char upper = upper_case(key);
    if (upper == key_esc) {
      config.printer_type = type_on_entry;
      return;
    }
    if (upper == scan_left || upper == scan_right) {
      // With two types, left and right do the same thing. A record holding some other type is left
      // unchanged by the arrows.
      if (config.printer_type == "Epson")
        config.printer_type = "Laser";
      else if (config.printer_type == "Laser")
        config.printer_type = "Epson";
      write_printer_type(session);
    } else if (upper == key_enter) {
      draw_window(session, {.box = {.top = 14, .left = 22, .bottom = 18, .right = 58},
                            .foreground = 2,
                            .background = 5,
                            .title = "CHANGE PRINTER"});
      // Compares with the type on entry, not with whether an arrow was pressed: going to the other
      // type and back counts as no change and writes nothing.
      if (config.printer_type != type_on_entry) {
        console.put_text_at(16, 24, writing_changes);
        ConfigurationRecord on_entry = config;
        on_entry.printer_type = type_on_entry;
        save_or_restore(session, on_entry, false, saving(session));
        // Reached only when the save succeeded, since a failure is thrown out of save_or_restore;
        // the pause keeps the message readable before the menu returns.
        console.wait_seconds(2);
      } else {
        console.put_text_at(16, 24, "No change made");
        console.wait_seconds(3);
      }
      return;
    }
  }
}

}  // namespace tw
