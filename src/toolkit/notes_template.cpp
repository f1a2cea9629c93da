/*
 * Paints the notes page background on the active screen page, or refreshes only the framed text
 * area inside the stored picture. Both routes share one text-area routine, which reads its colours
 * from session.config on each call. Drawing changes the console's current colour, so a caller sets
 * its own before writing text.
 */
#include "toolkit/notes_template.h"

#include <string>

#include "console/console.h"
#include "toolkit/text_colours.h"

namespace tw {

namespace {

constexpr int text_top = 5;
constexpr int text_bottom = 21;
constexpr int text_left = 8;
constexpr int text_right = 73;

// Colours of the template around the text area.
constexpr int label_colour = 7;  // light grey on black
constexpr int key_colour = 14;   // yellow on black
constexpr int name_colour = 11;  // light cyan on black

// A prompt: the key in the key colour, then what it does.
void write_prompt(Console& console, int column, const std::string& key, const std::string& action) {
  console.set_colour(key_colour, 0);
  console.put_text_at(prompt_row, column, key);
  console.set_colour(label_colour, 0);
  // Continues from the cursor, so the action follows the key name whatever its length.
  console.put_text(" " + action);
}

}  // namespace

void draw_template_text_area(Session& session) {
  Console& console = session.console;
  const int foreground = session.config.text_foreground_colour();
  const int background = session.config.text_background_colour();
  console.set_colour(foreground, background);
  // The inside runs from column 9 to 72: 73 - 8 - 1 = 64 blanks, the same length as the rules
  // below.
  for (int row = text_top + 1; row <= text_bottom - 1; ++row)
    console.put_text_at(row, text_left + 1, std::string(64, ' '));

  console.set_colour(15, background);
  for (int row : {text_top, text_bottom}) {
    console.put_text_at(row, text_left, "\xC7");
    console.put_text_at(row, text_right, "\xB6");
    console.put_text_at(row, text_left + 1, std::string(64, '\xC4'));
  }
  // These marks replace cells of the two rules, so they have to be drawn after them.
  for (int column : {19, 29, 39, 49, 59}) {
    console.put_text_at(text_top, column, "\x9D");
    console.put_text_at(text_bottom, column, "\xE8");
  }
  for (int row = text_top + 1; row <= text_bottom - 1; ++row) {
    console.put_text_at(row, text_left, "\xBA");
    console.put_text_at(row, text_right, "\xBA");
  }
}

void draw_notes_template(Session& session) {
  Console& console = session.console;
  console.set_colour(label_colour, 0);
  console.clear_screen();

  console.set_colour(name_colour, 0);
  console.put_text_at(2, 9, "TARNWICK  \xC4  Study Notes");
  // The viewer writes the page number from column 69 (its leading blank) and the page count from
  // column 76.
  console.set_colour(label_colour, 0);
  console.put_text_at(2, 64, "Page");
  console.put_text_at(2, 73, "of");

  write_prompt(console, page_down_prompt_column, "PgDn", "Next Page");
  write_prompt(console, page_up_prompt_column, "PgUp", "Prev Page");
  write_prompt(console, other_prompts_column, "P", "Print");
  // Column 70: "P Print" ends at column 67, which leaves two blanks between the prompts.
  write_prompt(console, other_prompts_column + 9, "Esc", "Exit");

  draw_template_text_area(session);
  console.show_cursor(false);
}

void rebuild_notes_template(Session& session) {
  Console& console = session.console;
  console.set_pages(1, 0);
  // An offset of one page's bytes lands the picture on page 1; its labels and prompts stay as the
  // file holds them.
  console.load_picture(notes_template_file, text_page_bytes);
  draw_template_text_area(session);
  console.save_picture(notes_template_file, text_page_bytes, text_page_bytes);
  // The frame was drawn last, with foreground 15, so the text colours are set again.
  set_text_colours(session);
  console.set_pages(0, 0);
}

}  // namespace tw
