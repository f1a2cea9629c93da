#include <optional>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/spoken_text.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw {

namespace {

constexpr int label_column = 27;
constexpr int first_item_row = 5;

constexpr int row_of_item(int item) { return 2 * item + 3; }
constexpr int item_at_row(int row) { return (row - 3) / 2; }

// The frame of the menu screen in the current colours.
void draw_menu_frame(Console& console) {
  const std::string double_rule(78, '\xCD');
  const std::string single_rule(78, '\xC4');
  console.locate(1, 1, false);
  console.put_text("\xC9" + double_rule + "\xBB");
  for (int row = 2; row <= 23; ++row) {
    console.locate(row, 1, false);
    if (row == 3 || row == 22) {
      console.put_text("\xC7" + single_rule + "\xB6");
    } else {
      console.put_text("\xBA");
      console.locate(row, 80, false);
      console.put_text("\xBA");
    }
  }
  console.locate(24, 1, false);
  console.put_text("\xC8" + double_rule + "\xBC");
}

void write_label(Session& session, int row, int foreground, int background) {
  Console& console = session.console;
  console.set_colour(foreground, background);
  console.locate(row, label_column, false);
  console.put_text(session.menu.label(item_at_row(row)));
}

void draw_menu_screen(Session& session, int last_row) {
  Console& console = session.console;
  MenuDescription& menu = session.menu;
  const int menu_colour = session.config.menu_colour_number();

  console.set_mode(ScreenMode::text80);
  console.set_colour(menu_colour, 0);
  console.clear_screen();
  draw_menu_frame(console);

  const int title_length = static_cast<int>(menu.title().size());
  const int title_column = (80 - title_length) / 2;
  console.set_colour(0, menu_colour);
  console.locate(2, title_column - 5, false);
  console.put_text("     " + menu.title() + "     ");

  console.set_colour(6, 0);
  console.locate(25, 32, false);
  console.put_text("Press H for Help");
  console.locate(23, 18, false);
  console.put_text("     USE ARROW KEYS AND <ENTER> TO SELECT     ");

  for (int row = first_item_row; row <= last_row; row += 2) write_label(session, row, 7, 0);
  write_label(session, first_item_row, 0, 7);
  session.console.set_focus(first_item_row, label_column);
}

// Page 1: the menu as first drawn, under the help box.
void prepare_help_page(Session& session) {
  Console& console = session.console;
  console.copy_page(0, 1);
  console.set_pages(1, 0);
  set_colours(console, notice_colours);
  draw_box(session, 2, 14, 11, 68);
  console.set_reading_box(2, 14, 11, 68);
  const auto write_at = [&](int row, int column, const std::string& text) {
    console.locate(row, column, false);
    console.put_text(text);
  };
  write_at(2, 35, "MENU HELP");
  write_at(11, 30, " Any Key to continue.  ");
  write_at(3, 16, "You are at the " + session.menu.title());
  write_at(4, 16, "Select the option you want by using the arrow keys");
  write_at(5, 16, "to move the high-lighted bar to any one of the");
  write_at(6, 16, number_text(session.menu.item_count) + " menu options.");
  write_at(8, 16, "When you have high-lighted your choice, press");
  write_at(9, 16, "<Enter> to go to that option.");
  console.set_pages(0, 0);
}

// Waits for a key or a click; the row of the item whose label was clicked, or nothing when a key is
// there to read. Clicks elsewhere and wheel turns are passed over.
std::optional<int> clicked_item_row(Session& session, int last_row) {
  Console& console = session.console;
  for (;;) {
    console.wait_for_input();
    const std::optional<MouseEvent> event = console.mouse().pop();
    if (!event) return std::nullopt;
    const int row = event->row;
    if (event->action != MouseAction::click || row < first_item_row || row > last_row ||
        (row - first_item_row) % 2 != 0)
      continue;
    const int label_length = static_cast<int>(session.menu.label(item_at_row(row)).size());
    if (event->column >= label_column && event->column < label_column + label_length) return row;
  }
}

}  // namespace

int run_menu(Session& session) {
  Console& console = session.console;
  MenuDescription& menu = session.menu;
  // The screen has room for nine items; a count outside 1..9 is a fault of the caller.
  if (menu.item_count < 1 || menu.item_count > 9)
    raise_error(error_code::subscript_out_of_range,
                "menu of " + std::to_string(menu.item_count) + " items");

  const int last_row = row_of_item(menu.item_count);
  draw_menu_screen(session, last_row);
  prepare_help_page(session);

  int current_row = first_item_row;
  int previous_row = first_item_row + 2;
  menu.chosen_item = 1;
  // A click on an item moves the bar there; a click on the item under the bar chooses it.
  MouseListening listening(console.mouse());
  console.set_reading(join_spoken({menu.title(), menu.label(1)}));

  for (;;) {
    const std::optional<int> clicked_row = clicked_item_row(session, last_row);
    const char key = clicked_row ? (*clicked_row == current_row ? key_enter : '\0')
                                 : upper_case(wait_key(session));
    if (key == key_enter) break;
    if (clicked_row) {
      previous_row = current_row;
      current_row = *clicked_row;
    } else if (key == scan_down || key == scan_left || key == scan_up || key == scan_right) {
      if (key == 'H' && !session.key.extended) {  // the letter H, not the Up arrow: the help page
        console.set_pages(0, 1);
        wait_key(session);
        console.set_pages(0, 0);
      } else if (key == scan_down || key == scan_left) {
        previous_row = current_row;
        current_row += 2;
        if (current_row == last_row + 2) current_row = first_item_row;
      } else {
        previous_row = current_row;
        current_row -= 2;
        if (current_row == first_item_row - 2) current_row = last_row;
      }
    } else if (key == scan_f2 && session.key.extended && session.services.show_progress) {
      // YOUR PROGRESS, then this menu again as it was, the bar where it stood.
      session.services.show_progress(session);
      draw_menu_screen(session, last_row);
      prepare_help_page(session);
      previous_row = current_row == first_item_row ? first_item_row + 2 : first_item_row;
    } else {
      console.beep();
    }
    const int item_before = menu.chosen_item;
    menu.chosen_item = item_at_row(current_row);
    write_label(session, current_row, 0, 7);
    // In a one-item menu this writes label 2 (blank) at row 7 and a move leaves no highlight.
    write_label(session, previous_row, 7, 0);
    console.set_focus(current_row, label_column);
    const std::string& bar = menu.label(menu.chosen_item);
    if (menu.chosen_item != item_before)
      console.move_reading(join_spoken({menu.title(), bar}), bar);
    else  // a refused key or the help page: the menu redrew its bar where it was
      console.renew_reading(join_spoken({menu.title(), bar}));
  }
  return menu.chosen_item;
}

}  // namespace tw
