// The notes viewer. Four text pages are used in rotation: the visual page shows page P, the page
// ahead of it already holds page P + 1 and the page behind it page P - 1, so a page turn only
// switches the visual page; the next neighbour is drawn after the switch while the student reads.
#include "toolkit/notes_viewer.h"

#include "console/console.h"
#include "console/errors.h"
#include "console/spoken_text.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/notes_file.h"
#include "toolkit/notes_template.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw {

namespace {

constexpr int ring_pages = 4;
constexpr int item_column = 10;
constexpr int item_width = 62;
constexpr int first_item_row = 7;
constexpr int max_item_lines = 20;
constexpr int page_number_colour = 12;  // light red on black

struct ViewerState {
  int page_count = 0;    // N
  int page = 1;          // P, the page shown
  int visual = 0;        // V
  int ahead = 1;         // A = V + 1 mod 4
  int title_column = 1;  // T
};

int behind(int ring_page) { return (ring_page + ring_pages - 1) % ring_pages; }

void draw_heading(Session& session, const ViewerState& state, const std::string& title, int page) {
  Console& console = session.console;
  set_reversed_text_colours(session);
  console.locate(5, state.title_column);
  console.put_text(" " + title + " ");
  console.set_colour(page_number_colour, 0);
  console.locate(2, 69);  // the number's leading blank; its first digit is at column 70
  console.put_text(number_text(page));
  console.locate(2, 76);
  console.put_text(number_text(state.page_count));
}

// Blanks over the row-24 prompts that do not apply to the page drawn, in the heading's colours.
void blank_prompts(Session& session, int column, int count) {
  session.console.locate(24, column);
  session.console.put_text(std::string(static_cast<std::size_t>(count), ' '));
}

void draw_items(Session& session, const ViewerState& state, int page) {
  session.console.locate(first_item_row, item_column);
  // A page past the end of the file has no items, whatever the store still holds.
  if (page < 1 || page > state.page_count) return;
  const auto index = static_cast<std::size_t>(page - 1);
  for (int item = 0; item < session.pages.counts[index]; ++item)
    show_notes_item(session, session.pages.items[index][static_cast<std::size_t>(item)],
                    item_column, item_width);
}

// What F9 reads of a notes page: which page of how many, then its items in order, a sentence
// wrapped over lines read as one, without the white mark of a "*" item.
std::string page_reading(const Session& session, int page, int page_count) {
  if (page < 1 || page > PageStore::max_pages) return {};
  std::vector<std::string> parts = {"Page " + std::to_string(page) + " of " +
                                    std::to_string(page_count)};
  std::vector<std::string> lines;  // the lines of a paragraph
  const auto end_paragraph = [&] {
    parts.push_back(join_rows(lines));
    lines.clear();
  };
  const auto index = static_cast<std::size_t>(page - 1);
  for (int item = 0; item < session.pages.counts[index]; ++item) {
    const std::string& text = session.pages.items[index][static_cast<std::size_t>(item)];
    if (!text.empty() && text.front() == '*') {  // a heading, heard apart
      end_paragraph();
      parts.push_back(text.substr(1));
    } else if (text.find_first_not_of(' ') == std::string::npos) {
      end_paragraph();
    } else {
      lines.push_back(text);
    }
  }
  end_paragraph();
  return join_spoken(parts);
}

// Prepares notes page `page` on the active ring page `ring_page`.
void draw_page_background(Session& session, const ViewerState& state, const std::string& title,
                          int ring_page, int page) {
  session.console.load_picture(notes_template_file,
                               static_cast<std::size_t>(ring_page) * text_page_bytes);
  draw_heading(session, state, title, page);
}

void next_page(Session& session, ViewerState& state, const std::string& title) {
  Console& console = session.console;
  if (state.page >= state.page_count) {
    console.beep();
    return;
  }
  console.set_pages(console.active_page(), state.ahead);
  ++state.page;
  state.ahead = (state.ahead + 1) % ring_pages;
  state.visual = (state.visual + 1) % ring_pages;
  console.set_pages(state.ahead, state.visual);
  if (state.page < state.page_count) {
    draw_page_background(session, state, title, state.ahead, state.page + 1);
    if (state.page + 1 == state.page_count) blank_prompts(session, 2, 28);
    draw_items(session, state, state.page + 1);
  }
}

void previous_page(Session& session, ViewerState& state, const std::string& title) {
  Console& console = session.console;
  if (state.page <= 1) {
    console.beep();
    return;
  }
  console.set_pages(console.active_page(), behind(state.visual));
  --state.page;
  state.ahead = behind(state.ahead);
  state.visual = behind(state.visual);
  const int new_behind = behind(state.visual);
  console.set_pages(new_behind, state.visual);
  if (state.page > 1) {
    draw_page_background(session, state, title, new_behind, state.page - 1);
    if (state.page - 1 == 1) blank_prompts(session, 29, 29);
    draw_items(session, state, state.page - 1);
  }
}

}  // namespace

void view_notes(Session& session, const std::string& file_name, const std::string& title) {
  Console& console = session.console;
  console.set_pages(1, 1);
  console.clear_screen();
  set_text_colours(session);
  draw_box(session, 8, 20, 15, 59);
  console.locate(10, 27);
  console.put_text("Loading Data...");
  console.locate(13, 30);
  console.put_text("Please Wait...");

  ViewerState state;
  state.title_column = (80 - static_cast<int>(title.size())) / 2;
  const std::string path = session.config.data_directory.file(file_name);
  state.page_count = read_notes_file(session, path);

  console.set_pages(0, 1);
  console.clear_screen();
  draw_page_background(session, state, title, 0, 1);
  blank_prompts(session, 23, 22);
  draw_items(session, state, 1);

  console.set_pages(1, 0);
  draw_page_background(session, state, title, 1, 2);
  if (state.page_count == 2) blank_prompts(session, 1, 28);
  draw_items(session, state, 2);

  state.page = 1;
  state.ahead = 1;
  state.visual = 0;
  console.flush_keys();
  // The wheel turns the pages as PgDn and PgUp do.
  MouseListening listening(console.mouse());

  for (;;) {
    console.set_reading(page_reading(session, state.page, state.page_count));
    console.wait_for_input();
    if (const std::optional<MouseEvent> event = console.mouse().pop()) {
      if (event->action == MouseAction::wheel_down) next_page(session, state, title);
      if (event->action == MouseAction::wheel_up) previous_page(session, state, title);
      continue;
    }
    const char key = upper_case(wait_key(session));
    if (key == key_esc) return;
    if (key == 'P') {
      if (!session.services.print_notes)
        raise_error(error_code::internal_error, "no notes printing");
      session.services.print_notes(session, path, title);
      return;
    }
    if (key == scan_page_down) next_page(session, state, title);
    if (key == scan_page_up) previous_page(session, state, title);
  }
}

void show_notes_item(Session& session, std::string text, int column, int width) {
  Console& console = session.console;
  int foreground = session.config.text_foreground_colour();
  if (!text.empty() && text.front() == '*') {
    text.erase(0, 1);
    foreground = 15;
  }
  console.set_colour(foreground, session.config.text_background_colour());

  const int line_count = wrap_into_lines(session, text, width, max_item_lines);

  for (int line = 1; line <= line_count; ++line) {
    console.locate(console.cursor_row(), column);
    console.put_line(session.lines[static_cast<std::size_t>(line)]);
  }
}

}  // namespace tw
