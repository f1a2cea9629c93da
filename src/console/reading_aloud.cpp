#include "console/reading_aloud.h"

#include <algorithm>

#include "console/console.h"

namespace tw {

namespace {

bool blank_row(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

// What changed between two looks at the screen: the whole screen when most of its rows are new,
// else the changed rows alone. Nothing when no row changed.
std::string changed_rows(const std::vector<std::string>& before,
                         const std::vector<std::string>& now, bool& whole_screen) {
  whole_screen = before.size() != now.size();
  if (whole_screen) return join_rows(now);
  std::vector<std::string> changed;
  std::size_t written = 0;
  for (std::size_t row = 0; row < now.size(); ++row) {
    if (!blank_row(now[row])) ++written;
    if (now[row] != before[row] && !blank_row(now[row])) changed.push_back(now[row]);
  }
  whole_screen = changed.size() * 2 > written;
  return join_rows(whole_screen ? now : changed);
}

}  // namespace

void ReadingAloud::publish(const Console& console, std::string text) {
  // The rows it told on, to know it again when the screen comes back to them; with no speech port
  // nothing ever reads them.
  if (console.speech().sink() != nullptr) published_rows_ = visible_text_rows(console);
  published_ = std::move(text);
  published_void_ = false;
  ++published_serial_;
  published_stamp_.reset();
}

void ReadingAloud::renew(const Console& console, std::string text) {
  // Still the same screen: the publication keeps its serial, so a reading started on it follows.
  const std::uint64_t serial = published_serial_;
  publish(console, std::move(text));
  published_serial_ = serial;
}

void ReadingAloud::move_focus(Console& console, std::string text, std::string_view focus) {
  const std::uint64_t serial = published_serial_;
  renew(console, std::move(text));
  SpeechSink* sink = console.speech().sink();
  if (on_ && sink != nullptr && serial != 0 && said_publication_ == serial) {
    say(console, *sink, focus);
    said_rows_ = visible_text_rows(console);
  }
}

void ReadingAloud::screen_cleared() { published_void_ = true; }

void ReadingAloud::note_box(const ScreenBox& box) {
  box_ = box;
  ++box_serial_;
}

void ReadingAloud::start(std::string notice) {
  on_ = true;
  notice_ = std::move(notice);
}

void ReadingAloud::announce(std::string text) {
  if (on_) notice_ = join_spoken({notice_, std::move(text)});
}

bool ReadingAloud::published_current(const Console& console,
                                     const std::vector<std::string>& rows) const {
  if (published_serial_ == 0) return false;
  // Unchanged since it told, or back to the words it told them on (a help page put away).
  return !published_stamp_.changed(console.change_count()) ||
         (!published_void_ && rows == published_rows_);
}

std::optional<ScreenBox> ReadingAloud::box_on_top(const Console& console) const {
  if (box_serial_ == 0 || !box_shown(console, box_)) return std::nullopt;
  return box_;
}

std::vector<std::string> ReadingAloud::rows_box_first(const Console& console) const {
  const std::optional<ScreenBox> box = box_on_top(console);
  if (!box) return visible_text_rows(console);
  RowsAroundBox rows = rows_around_box(console, *box);
  rows.inside.insert(rows.inside.end(), rows.under.begin(), rows.under.end());
  return rows.inside;
}

void ReadingAloud::toggle(Console& console) {
  SpeechSink* sink = console.speech().sink();
  if (sink == nullptr) return;
  if (on_) {
    // A second F9 over a box reads the screen under it; otherwise F9 ends the reading.
    if (const std::optional<ScreenBox> box = box_on_top(console);
        box && said_box_ == box_serial_ && !under_box_said_) {
      under_box_said_ = true;
      say(console, *sink,
          published_serial_ != 0 && !published_void_
              ? published_
              : join_rows(rows_around_box(console, *box).under));
      return;
    }
    sink->stop(console.now_us());
    on_ = false;
    notice_.clear();
    return;
  }
  if (!sink->has_voice()) console.alert_tone();
  on_ = true;
  said_publication_ = 0;
  said_box_ = 0;
  said_rows_.clear();
  const std::optional<std::string> text = news(console);
  say(console, *sink, text.value_or(""));
}

std::optional<std::string> ReadingAloud::news(Console& console) {
  std::vector<std::string> rows = visible_text_rows(console);
  const std::optional<ScreenBox> box = box_on_top(console);
  const bool box_put_away = box_read_shown_ && !box;
  box_read_shown_ = box.has_value();
  if (box && said_box_ != box_serial_) {
    said_box_ = box_serial_;
    under_box_said_ = false;
    said_rows_ = std::move(rows);
    said_publication_ = published_serial_;
    return join_rows(rows_around_box(console, *box).inside);
  }
  const bool current = published_current(console, rows);
  if (current && said_publication_ != published_serial_) {
    said_publication_ = published_serial_;
    said_rows_ = std::move(rows);
    return published_;
  }
  // Rows that change with no key taken since the last look (a blinking mark, a clock) are not news.
  const bool input_came = input_since_look_;
  input_since_look_ = false;
  if (rows == said_rows_) return std::nullopt;
  if (!input_came && !said_rows_.empty()) {
    said_rows_ = std::move(rows);
    return std::nullopt;
  }
  if (box_put_away && current) {  // back on the screen under the box
    said_rows_ = std::move(rows);
    return published_;
  }
  bool whole_screen = false;
  std::string changed =
      said_rows_.empty() ? join_rows(rows) : changed_rows(said_rows_, rows, whole_screen);
  said_rows_ = std::move(rows);
  // A screen drawn anew that still tells its own reading (a menu back from its help page).
  if (whole_screen && current) return published_;
  return changed;
}

void ReadingAloud::say(Console& console, SpeechSink& sink, std::string_view text) {
  reading_stamp_.reset();
  std::string spoken = spoken_keys(text);
  if (!notice_.empty()) {
    spoken = join_spoken({notice_, spoken});
    notice_.clear();
  }
  if (spoken.empty())
    sink.stop(console.now_us());
  else
    sink.speak(console.now_us(), spoken);
}

void ReadingAloud::input_taken(std::uint64_t change_count) {
  input_since_look_ = true;
  published_stamp_.input_taken(change_count);
  reading_stamp_.input_taken(change_count);
}

void ReadingAloud::check(Console& console, bool looking_for_input) {
  if (!on_) return;
  SpeechSink* sink = console.speech().sink();
  if (sink == nullptr) return;
  if (reading_stamp_.changed(console.change_count())) {
    reading_stamp_.reset();
    sink->stop(console.now_us());
  }
  if (!looking_for_input) return;
  if (const std::optional<std::string> text = news(console); text && !text->empty())
    say(console, *sink, *text);
}

}  // namespace tw
