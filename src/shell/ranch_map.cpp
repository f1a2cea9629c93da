#include "shell/ranch_map.h"

#include <array>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "console/spoken_text.h"
#include "shell/ranch_regions.h"
#include "toolkit/items.h"
#include "toolkit/keys.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw {

namespace {

constexpr int move_pause_per_speed = 25;
constexpr int search_pause_per_speed = 50;
// A cursor this far right would cover the panel; describe and search first move it left.
constexpr int panel_strip_x = 195;
constexpr int panel_strip_shift = 160;

struct RanchMap {
  Session& session;
  Console& console;
  GraphicsBlock cursor;
  int x = ranch_cursor_start_x;
  int y = ranch_cursor_start_y;
  std::array<std::string, ranch_description_capacity + 1> descriptions;  // 1..n

  explicit RanchMap(Session& s) : session(s), console(s.console) {}

  long pause_steps(int per_speed) const {
    return as_whole(per_speed * static_cast<double>(session.config.speed));
  }

  void xor_cursor() { console.put_block(x, y, cursor, PutMode::xor_bits); }

  void open() {
    console.set_mode(ScreenMode::graphics320);
    console.clear_screen();
    console.load_picture(session.config.data_directory.file("FARM.PIC"), 0);
    // Twice: the first pass leaves the rectangle inverted on the screen, the second takes that
    // inverted image as the cursor and puts the picture back as loaded.
    for (int pass = 0; pass < 2; ++pass) {
      cursor = console.get_block(ranch_cursor_start_x, ranch_cursor_start_y,
                                 ranch_cursor_start_x + ranch_cursor_width - 1,
                                 ranch_cursor_start_y + ranch_cursor_height - 1);
      console.put_block(ranch_cursor_start_x, ranch_cursor_start_y, cursor, PutMode::inverted);
    }
    x = ranch_cursor_start_x;
    y = ranch_cursor_start_y;
    focus_on_cursor();
    read_descriptions();
  }

  void read_descriptions() {
    ItemReader items = open_items(console.files(), session.config.data_directory.file("RANCH.NTS"));
    const int count = items.read_integer();
    if (count > ranch_description_capacity)
      raise_error(error_code::subscript_out_of_range,
                  "RANCH.NTS holds " + std::to_string(count) + " descriptions");
    for (int k = 1; k <= count; ++k)
      descriptions[static_cast<std::size_t>(k)] = items.read_string();
  }

  // The focus on the grid cell under the middle of the cursor.
  void focus_on_cursor() {
    console.set_focus((y + ranch_cursor_height / 2) / 8 + 1, (x + ranch_cursor_width / 2) / 8 + 1);
  }

  // Moves the cursor to (new_x, new_y): off at the old place, on at the new one.
  void move_to(int new_x, int new_y) {
    xor_cursor();
    x = new_x;
    y = new_y;
    xor_cursor();
    focus_on_cursor();
  }

  // The place under the cursor as its description names it ("THE BARN"), and where the cursor
  // stands in steps from the map's top left corner.
  std::string spoken_place() const {
    const std::string& description = descriptions[static_cast<std::size_t>(ranch_region(x, y))];
    const std::string place = description.substr(0, description.find('.'));
    const std::string part = ranch_region_part(x, y);
    return place + (part.empty() ? "" : ", " + part) + ", " +
           std::to_string((x - ranch_cursor_min_x) / ranch_cursor_step_x + 1) + " across, " +
           std::to_string((y - ranch_cursor_min_y) / ranch_cursor_step_y + 1) + " down";
  }

  std::string spoken_map() const {
    return join_spoken({"RANCH MAP", spoken_place(),
                        "The arrow keys move the cursor, Enter describes the place, S searches "
                        "for the treasure, Esc leaves"});
  }

  void step(int dx, int dy) {
    int new_x = x + dx;
    int new_y = y + dy;
    if (new_x < ranch_cursor_min_x) new_x = ranch_cursor_max_x;
    if (new_x > ranch_cursor_max_x) new_x = ranch_cursor_min_x;
    if (new_y < ranch_cursor_min_y) new_y = ranch_cursor_max_y;
    if (new_y > ranch_cursor_max_y) new_y = ranch_cursor_min_y;
    move_to(new_x, new_y);
    console.move_reading(spoken_map(), spoken_place());
    console.delay_steps(pause_steps(move_pause_per_speed));
  }

  void clear_panel() {
    if (x > panel_strip_x) move_to(x - panel_strip_shift, y);
    console.draw_line(ranch_panel_left, ranch_panel_top, ranch_panel_right, ranch_panel_bottom, 0,
                      LineShape::filled_box);
  }

  void describe() {
    const int region = ranch_region(x, y);
    clear_panel();
    // Every line goes into the line list before any is written, so a text too long for the list
    // fails before it reaches the screen.
    const int line_count = wrap_into_lines(session, descriptions[static_cast<std::size_t>(region)],
                                           ranch_description_width);
    for (int k = 1; k <= line_count; ++k)
      console.put_text_at(k + 2, ranch_description_column,
                          session.lines[static_cast<std::size_t>(k)]);
  }

  // True when the treasure was found (and shown).
  bool search() {
    clear_panel();
    console.put_text_at(5, 29, "Searching");
    console.put_text_at(6, 32, "for");
    console.put_text_at(7, 29, "Treasure");
    for (int i = 1; i <= 5; ++i) {
      console.sound_tone(40, 2);
      console.put_text_at(9, 2 * i + 28, "*");
      console.delay_steps(pause_steps(search_pause_per_speed));
    }
    if (std::abs(ranch_treasure_x - x) <= ranch_treasure_reach &&
        std::abs(ranch_treasure_y - y) <= ranch_treasure_reach) {
      console.set_mode(ScreenMode::graphics320);
      console.load_picture("treasure.PIC", 0);
      wait_key(session);
      return true;
    }
    console.put_text_at(11, 28, "Sorry, I");
    console.put_text_at(12, 28, "can't find");
    console.put_text_at(13, 28, "anything");
    console.put_text_at(14, 28, "valuable");
    console.put_text_at(15, 28, "here today.");
    return false;
  }
};

}  // namespace

RanchMapEnd ranch_map(Session& session) {
  RanchMap map(session);
  map.open();
  session.console.set_reading(map.spoken_map());
  for (;;) {
    switch (upper_case(wait_key(session))) {
      case key_esc: return RanchMapEnd::maps_menu;
      case 'S':
        if (map.search()) return RanchMapEnd::main_menu;
        break;
      case scan_left: map.step(-ranch_cursor_step_x, 0); break;
      case scan_right: map.step(ranch_cursor_step_x, 0); break;
      case scan_up: map.step(0, -ranch_cursor_step_y); break;
      case scan_down: map.step(0, ranch_cursor_step_y); break;
      case key_enter: map.describe(); break;
      default: break;
    }
  }
}

}  // namespace tw
