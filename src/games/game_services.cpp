/*
 * Helpers that look at the session before they touch the console: the speed setting scales a
 * pause, the sound flag lets a tune or tone through, and an empty service drops an answer. The
 * sound flag is shared by the functions here, which read it at each call, so a toggle takes effect
 * from the next sound. The loading message builds on the cleared message box, and that on the
 * plain one.
 */
#include "games/game_services.h"

#include "console/console.h"
#include "console/files.h"
#include "toolkit/frames.h"
#include "toolkit/text_colours.h"

namespace tw {

void pause_speed(Session& session, int k) {
  // Widened to long before multiplying, so that the product is not formed in int.
  const long steps = static_cast<long>(k) * session.config.speed_setting();
  if (steps > 0) session.console.delay_steps(steps);
}

void play_tune_if_sound(Session& session, std::string_view macro) {
  if (session.games.sound) session.console.play_tune(macro);
}

void tone_if_sound(Session& session, double frequency_hz, double duration_ticks) {
  if (session.games.sound) session.console.sound_tone(frequency_hz, duration_ticks);
}

// Both words take three cells, so either one written over the other leaves no letter behind.
std::string_view sound_word(const Session& session) { return session.games.sound ? "ON " : "OFF"; }

void toggle_sound(Session& session, int row, int column, std::string_view prefix) {
  session.games.sound = !session.games.sound;
  std::string text(prefix);
  text += sound_word(session);
  session.console.put_text_at(row, column, text);
}

void draw_message_box(Session& session, const MessageBox& message) {
  Console& console = session.console;
  set_text_colours(session);
  draw_box(session, message.top, message.left, message.bottom, message.right);
  console.set_reading_box(message.top, message.left, message.bottom, message.right);
  // An empty line is skipped, and its row and column go unused.
  for (const MessageLine& line : {message.first, message.second})
    if (!line.text.empty()) console.put_text_at(line.row, line.column, line.text);
}

void show_message_box(Session& session, const MessageBox& message) {
  session.console.clear_screen();
  draw_message_box(session, message);
}

void show_loading_message(Session& session, const LoadingMessage& message) {
  show_message_box(session, {message.top,
                             message.left,
                             message.bottom,
                             message.right,
                             {7, 17, message.first_line},
                             {8, 17, message.second_line}});
}

void report_answer(Session& session, const record::Answer& answer) {
  if (session.services.record_answer) session.services.record_answer(session, answer);
}

record::ItemIndex read_item_index(Session& session, std::string_view game) {
  // The path, the reading and the parsing all sit inside the try, so a standard exception from any
  // of them gives the same empty index as a missing file.
  try {
    const std::string path = session.config.data_directory.file(record::item_index_file);
    FileSystem& files = session.console.files();
    if (!files.exists(path)) return {};
    return record::ItemIndex::parse(files.read_file(path, record::largest_item_index_bytes), game);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tw
