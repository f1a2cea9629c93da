#pragma once
// Random keys for whole-program runs (the soak test and the thousand-keys benchmark): a seeded
// maker of the keys a student might press, and a headless host that types them one at a time as
// the program asks for keys, so that it can look at the screen first.

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"

namespace tw::quality {

// The keys, as key-script tokens, with how often each comes: mostly arrows, Enter and Esc, then
// page keys, letters, digits, the editing keys and a second of doing nothing.
inline const std::vector<std::pair<std::string, int>>& key_weights() {
  static const std::vector<std::pair<std::string, int>> weights = [] {
    std::vector<std::pair<std::string, int>> w = {
        {"{Up}", 10},    {"{Down}", 14}, {"{Left}", 5}, {"{Right}", 5},
        {"{Enter}", 14}, {"{Esc}", 10},  {"{PgUp}", 5}, {"{PgDn}", 7},
        {"{Home}", 1},   {"{End}", 1},   {"{Del}", 1},  {"{Bksp}", 1},
        {"{Ins}", 1},    {"{Tab}", 1},   {" ", 1},      {"{wait 1}", 2},
    };
    for (char c = 'A'; c <= 'Z'; ++c) w.push_back({std::string(1, c), 1});
    for (char c = 'a'; c <= 'z'; ++c) w.push_back({std::string(1, c), 1});
    for (char c = '0'; c <= '9'; ++c) w.push_back({std::string(1, c), 1});
    return w;
  }();
  return weights;
}

class KeyMaker {
 public:
  explicit KeyMaker(std::uint32_t seed) : random_(seed) {
    std::vector<int> w;
    for (const auto& entry : key_weights()) w.push_back(entry.second);
    pick_ = std::discrete_distribution<std::size_t>(w.begin(), w.end());
  }
  std::string next() { return key_weights()[pick_(random_)].first; }
  std::string script(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += next();
    return keys;
  }

 private:
  std::mt19937 random_;
  std::discrete_distribution<std::size_t> pick_;
};

inline bool row_holds(const Console& console, int row, std::string_view text) {
  return console.mode() == ScreenMode::text80 &&
         screen_row(console, row).find(text) != std::string::npos;
}

inline bool shows_error_box(const Console& console) {
  return row_holds(console, 5, " ERROR ") &&
         row_holds(console, 12, " Press any key to return to Main Menu ");
}

// The main menu with the bar on `item` (labels at column 27, item k on row 2k + 3, the bar black
// on light grey).
inline bool shows_main_menu(const Console& console, int item) {
  if (!row_holds(console, 2, "MAIN MENU")) return false;
  const std::size_t at = text_cell_offset(console.visual_page(), 2 * item + 3, 27);
  return console.video_memory()[at + 1] == 0x70;
}

inline constexpr int quit_item = 7;

// Types `key_count` random keys and then no more, so that the run ends (SessionEnded) once they are
// used up. An Enter that would choose QUIT on the main menu becomes Down: the run goes on.
class RandomKeyHost : public HeadlessHost {
 public:
  RandomKeyHost(std::uint32_t seed, int key_count) : keys_(seed), keys_left_(key_count) {}

  void collect_input(Console& console) override {
    supply_key(console);
    HeadlessHost::collect_input(console);
  }
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    if (wake_on_key) supply_key(console);
    HeadlessHost::wait_until(console, deadline_us, wake_on_key);
  }

 protected:
  // Called with the screen the program asks on, before each key is made.
  virtual void before_key(const Console&) {}

 private:
  void supply_key(Console& console) {
    if (!script_used_up() || keys_left_ == 0) return;
    before_key(console);
    std::string key = keys_.next();
    // A wait goes in with the key after it: a script that ends in a wait is used up when the wait
    // is over, and the run would end there.
    while (key.ends_with("{wait 1}")) key += keys_.next();
    const std::string enter = "{Enter}";
    if (key.ends_with(enter) && shows_main_menu(console, quit_item))
      key.replace(key.size() - enter.size(), enter.size(), "{Down}");
    append_script(parse_key_script(key));
    --keys_left_;
  }

  KeyMaker keys_;
  int keys_left_;
};

}  // namespace tw::quality
