#pragma once
// The state that the program's screens share for the whole run: the console, the configuration
// record, the menu description, the notes page store and the line list of wrapped output.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/errors.h"

namespace tw {

class Console;

// The directory the delivered files are read from, as the configuration record keeps it: empty
// (the current directory) or ending in a backslash. Every path to a delivered file is made here.
struct DataDirectory {
  // Made from the path as the record stores it, so that a record is still written as its fields.
  DataDirectory() = default;
  DataDirectory(std::string path_in)
      : path(std::move(path_in)) {}                      // NOLINT(google-explicit-constructor)
  DataDirectory(const char* path_in) : path(path_in) {}  // NOLINT(google-explicit-constructor)

  std::string path;

  std::string file(std::string_view name) const { return path + std::string(name); }
  bool operator==(const DataDirectory&) const = default;
};

// The configuration record, in file order. The four numbers are read as real items and kept as
// read, so that the file is written back unchanged; screens use them through as_whole().
struct ConfigurationRecord {
  std::string title;
  std::int16_t reserved = 0;
  float speed = 0;            // 0 (fastest) to 24
  float text_foreground = 0;  // 0-15
  float text_background = 0;  // 0-15
  float menu_colour = 0;      // 0-15
  std::string printer_type;   // "Epson" or "Laser"
  DataDirectory data_directory;

  // The numbers as the screens use them: whole, rounded half to even.
  int speed_setting() const;
  int text_foreground_colour() const;
  int text_background_colour() const;
  int menu_colour_number() const;
};

// A number used where a whole number is needed, rounded half to even. A value beyond the range of
// a whole number (a hand-edited configuration file) is an overflow error, not a wrapped number.
inline int as_whole(double value) {
  const double whole = std::nearbyint(value);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
    raise_error(error_code::overflow, "number too large for a whole number");
  return static_cast<int>(whole);
}

inline int ConfigurationRecord::speed_setting() const { return as_whole(speed); }
inline int ConfigurationRecord::text_foreground_colour() const { return as_whole(text_foreground); }
inline int ConfigurationRecord::text_background_colour() const { return as_whole(text_background); }
inline int ConfigurationRecord::menu_colour_number() const { return as_whole(menu_colour); }

// The state the games share for the whole run; both flags start at 0.
struct GameFlags {
  bool back_to_main = false;  // a game's RETURN TO MAIN MENU was chosen; the games menu clears it
  bool sound = false;         // the games' optional sound effects and tunes are played
};

// The shared menu description: element 0 the title, 1-9 the labels.
struct MenuDescription {
  std::array<std::string, 10> texts;
  int item_count = 0;
  int chosen_item = 1;
  std::string& title() { return texts[0]; }
  std::string& label(int item) { return texts.at(static_cast<std::size_t>(item)); }
};

// The notes viewer's page store: pages 0-16 of items 0-20, and the item count of each page.
struct PageStore {
  static constexpr int max_pages = 17;
  static constexpr int max_items = 21;
  std::array<std::array<std::string, max_items>, max_pages> items;
  std::array<int, max_pages> counts{};
};

// The key state of wait_key.
struct KeyState {
  char key = 0;  // the last character of the key code
  bool extended = false;
};

struct Session;

namespace record {
struct Answer;
}

// The routines that a screen low in the layers hands work to above it, so that it needs no include
// upward and no process-wide hook: the notes viewer's P key prints the notes file (path is the
// data directory + name), the PRINT TOPICS MENU prints an essay topic file ("TOPIC1.NTS").
// The games report each answer to the record of answers (report_answer in games/game_services.h),
// and F2 in any menu opens YOUR PROGRESS (show_progress).
// Start-up fills them (install_printing, install_record); a test puts its own stand-ins in. Empty
// until filled.
struct SessionServices {
  std::function<void(Session& session, const std::string& path, const std::string& title)>
      print_notes;
  std::function<void(Session& session, const std::string& file_name)> print_topic;
  std::function<void(Session& session, const record::Answer& answer)> record_answer;
  std::function<void(Session& session)> show_progress;
};

struct Session {
  explicit Session(Console& console_in) : console(console_in) {}
  Console& console;
  ConfigurationRecord config;
  // The record as this program last read or wrote it: a save writes over the file as it stands
  // only the fields that differ from it (another program on the home may have saved the others).
  // Unset (no record read yet), a save writes the whole record.
  std::optional<ConfigurationRecord> config_as_stored;
  MenuDescription menu;
  PageStore pages;
  std::array<std::string, 21> lines;  // receives split_line output for wrapped text
  KeyState key;
  GameFlags games;
  SessionServices services;
  std::string support_telephone = "0800 555 0142";
};

}  // namespace tw
