#pragma once
// A quotation quiz in a headless console with a player that reads each screen and answers as the
// test's plan says: the speaker's place among the choices is drawn at random, so the keys of an
// answer cannot be written down in advance.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quotation_records.h"
#include "host/key_script.h"
#include "support/game_harness.h"
#include "support/screen_recorder.h"
#include "test_directory.h"
#include "toolkit/session.h"

namespace tw::testing {

using testing_shell::Snapshot;

// Row `row` (1-25) of the visible text page.
inline std::string visible_row(const Console& console, int row) {
  std::string out;
  for (int c = 1; c <= text_columns; ++c)
    out.push_back(
        static_cast<char>(console.video_memory()[text_cell_offset(console.visual_page(), row, c)]));
  return out;
}

inline bool shows(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

// Plays the quiz of a fixture whose speakers are named "Right ..." and whose other names are
// "Wrong ...". plans[k] says what to type at question k, one character a key:
//   R the right answer, W a wrong one (the first "Wrong" name), H help, E Esc, Z a key outside
//   A-D, S Ctrl+S; once the plan of a question is used up, a blank continues.
// The score and clue screens are passed with a blank. At the quiz menu the player chooses the
// next of `menu_items` (arrows and Enter); with none left, or at any other screen, it stops and
// the scripted keys, if any, go on.
class QuizPlayer : public testing_shell::ScreenRecorder {
 public:
  std::vector<std::string> plans;
  std::vector<int> menu_items;
  int question = -1;                 // index into plans of the question on screen
  std::vector<Snapshot> seen;        // the screen at each key the player typed
  std::vector<int> right_positions;  // 1-4 for each question, where "Right" stood
  std::vector<std::string> typed;    // the keys the player typed, in order
  // For data with real names: the speaker of the quotation whose first line is on screen.
  std::function<std::string(const std::string& first_line)> speaker_of;

  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    if (wake_on_key && console.keyboard().empty() && script_used_up()) {
      const std::string key = next_key(console);
      if (!key.empty()) {
        seen.push_back(
            {console.mode(), console.visual_page(), "", console.video_memory(), now_us()});
        console.keyboard().push(key);
        typed.push_back(key);
        return;
      }
    }
    ScreenRecorder::wait_until(console, deadline_us, wake_on_key);
  }

 private:
  std::string last_quotation_;
  std::size_t step_ = 0;
  std::vector<std::string> pending_;  // the rest of a menu choice's keys

  static std::string name_at(const Console& console, int position) {
    const std::string row = visible_row(console, 14 + 2 * position).substr(32);
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  std::string right_name(const Console& console) const {
    return speaker_of ? speaker_of(visible_row(console, 10).substr(14, 50)) : "Right";
  }

  // The letter of the first choice that is (or, with `right` false, is not) the speaker.
  std::string letter_of(const Console& console, bool right) const {
    const std::string speaker = right_name(console);
    for (int position = 1; position <= 4; ++position) {
      const std::string name = name_at(console, position);
      const bool is_speaker = speaker_of ? name == speaker : name.rfind(speaker, 0) == 0;
      if (is_speaker == right) return std::string(1, static_cast<char>('A' + position - 1));
    }
    return "";
  }

  std::string next_key(const Console& console) {
    if (!pending_.empty()) {
      const std::string key = pending_.front();
      pending_.erase(pending_.begin());
      return key;
    }
    if (console.mode() != ScreenMode::text80) return "";
    const std::string row3 = visible_row(console, 3);
    const bool question_screen = shows(visible_row(console, 25), "ESC TO QUIT");
    if (!question_screen) {
      last_quotation_.clear();
      for (int row = 1; row <= 25; ++row) {
        const std::string text = visible_row(console, row);
        if (shows(text, "<< ANY KEY TO CONTINUE >>")) return " ";
      }
      if (shows(visible_row(console, 2), "QUOTATION QUIZ MENU") && !menu_items.empty()) {
        for (int k = 1; k < menu_items.front(); ++k)
          pending_.push_back(extended_key(scan_code::down));
        pending_.push_back("\r");
        menu_items.erase(menu_items.begin());
        return next_key(console);
      }
      return "";
    }
    if (console.visual_page() == 1) return " ";  // the help page
    const std::string quotation = visible_row(console, 10);
    if (quotation != last_quotation_) {
      last_quotation_ = quotation;
      ++question;
      step_ = 0;
      const std::string right = letter_of(console, true);
      right_positions.push_back(right.empty() ? 0 : right[0] - 'A' + 1);
    }
    const std::string plan =
        question < static_cast<int>(plans.size()) ? plans[static_cast<std::size_t>(question)] : "";
    if (step_ >= plan.size()) return " ";
    switch (plan[step_++]) {
      case 'R': return letter_of(console, true);
      case 'W': return letter_of(console, false);
      case 'H': return "h";
      case 'E': return "\x1b";
      case 'Z': return "z";
      case 'S': return "\x13";
      default: return " ";
    }
  }
};

// The fixture record k (1-based): its words, its speaker "Right k" and three "Wrong" names.
inline quotation_quiz::QuotationRecord fixture_record(int k, std::string context = "") {
  quotation_quiz::QuotationRecord r;
  r.quotation = "These are the words of quotation number " + std::to_string(k) + ".";
  r.speaker = "Right " + std::to_string(k);
  r.other_names = {"Wrong one " + std::to_string(k), "Wrong two " + std::to_string(k),
                   "Wrong three " + std::to_string(k)};
  r.context = context.empty() ? "Said in scene " + std::to_string(k) + " of the story." : context;
  r.chapter = static_cast<float>(1 + k % 6);
  r.page = static_cast<float>(k + 1);
  return r;
}

inline std::vector<quotation_quiz::QuotationRecord> fixture_records(int count) {
  std::vector<quotation_quiz::QuotationRecord> records;
  for (int k = 1; k <= count; ++k) records.push_back(fixture_record(k));
  return records;
}

inline const std::array<std::string, quotation_quiz::clue_count> fixture_clues = {
    "The first clue: look far from the river.", "The second clue: under a roof.",
    "The third clue: where nobody sleeps.", "The fourth clue: climb up.",
    "The fifth clue: behind the small dark door."};

struct QuizHarness : BasicGameHarness<QuizPlayer> {
  void write_quotations(const std::vector<quotation_quiz::QuotationRecord>& records) {
    write_bytes(data / "quotquiz.dta", quotation_quiz::quotation_file_bytes(records));
  }
  void write_clues(int revealed) {
    quotation_quiz::ClueFile file;
    file.revealed = revealed;
    for (std::size_t k = 0; k < file.clues.size(); ++k)
      file.clues[k] = quotation_quiz::scramble_clue(fixture_clues[k]);
    write_bytes(home / "clues", quotation_quiz::clue_file_bytes(file));
  }
  static void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Runs `screen` with the scripted `keys` first, then the player; true when it returned.
  bool run(const std::function<void(Session&)>& screen, const std::string& keys = "") {
    host.append_script(parse_key_script(keys));
    try {
      screen(session);
    } catch (const SessionEnded&) {
      return false;
    }
    return true;
  }

  // The first screen the player saw whose row `row` holds `text`; nullptr when none did.
  const Snapshot* first_seen(int row, const std::string& text) const {
    for (const Snapshot& shot : host.seen)
      if (shows(shot.row(row), text)) return &shot;
    return nullptr;
  }
};

}  // namespace tw::testing
