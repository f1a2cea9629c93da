/*
 * Takes the user through a printout on the 80-column text screen and tells where it went. As
 * print_topic shows, the confirmation paints the whole screen, the printing window goes on top,
 * the printout is sent, and the finished window is drawn over what is there without clearing it.
 * That last step asks the printer for its last destination, so it belongs after the sending.
 * Destination names are first turned into code page 437, so the cutting and centring that follow
 * can count bytes as columns.
 */
#include "printing/print_screens.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "printing/printout.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/wait_key.h"

namespace tw {

namespace {

constexpr int blue = 1;
constexpr int green = 2;
constexpr int magenta = 5;
constexpr int light_grey = 7;
constexpr int white = 15;
// Bright white (15) plus 16, which makes text-mode characters blink.
constexpr int blinking_white = 31;
constexpr int destination_row = 21;  // below the finished window and its shadow

}  // namespace

namespace {

// The UTF-8 text in code page 437, "?" for what it lacks (control characters too).
std::string shown_on_screen(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> c = next_utf8(text, at);
    if (at == start) ++at;  // never stuck on a malformed byte
    // One character gives one byte whatever its UTF-8 length, so the size of the result is its
    // width on the screen.
    const std::optional<std::uint8_t> byte =
        c && *c >= 32 && *c != 127 ? unicode_to_cp437(*c) : std::nullopt;
    shown += byte ? static_cast<char>(*byte) : '?';
  }
  return shown;
}

// At most `widest` characters: the start and the end of `text`, "..." between them.
std::string middle_left_out(const std::string& text, std::size_t widest) {
  if (text.size() <= widest) return text;
  // A third of what the dots leave goes to the front and the rest to the end: for 69 columns 66
  // are kept, 22 before the dots and 44 after. `widest` must be at least 3, or the unsigned
  // subtraction wraps round.
  const std::size_t kept = widest - 3, front = kept / 3;
  return text.substr(0, front) + "..." + text.substr(text.size() - (kept - front));
}

// At most `widest` characters: the start of `text`, "..." at the cut.
std::string end_left_out(const std::string& text, std::size_t widest) {
  return text.size() <= widest ? text : text.substr(0, widest - 3) + "...";
}

}  // namespace

std::vector<std::string> destination_rows(const PrintDestination& destination) {
  constexpr std::size_t widest = 78;  // a blank either side on the 80 columns
  const std::string name = shown_on_screen(destination.name);
  std::vector<std::string> rows;
  if (destination.kind == PrintDestination::Kind::file) {
    const std::string text = "Saved in " + name;
    const auto slash = name.rfind('/');
    // A 69-character path just fits after the nine characters of "Saved in "; one of 70 makes 79
    // and is split after its last slash. With no slash there is no folder to part off, so the end
    // is cut instead.
    if (text.size() <= widest || slash == std::string::npos) {
      rows = {end_left_out(text, widest)};
    } else {
      const std::string saved_in = "Saved in ";
      rows = {saved_in + middle_left_out(name.substr(0, slash + 1), widest - saved_in.size()),
              end_left_out(name.substr(slash + 1), widest)};
    }
  }
  if (destination.kind == PrintDestination::Kind::command)
    rows = {end_left_out("Sent to " + name, widest)};
  for (std::string& row : rows) row = " " + row + " ";
  return rows;
}

std::string print_heading(const Session& session) {
  return "Versello Computer Programmes - " + session.config.title;
}

bool confirm_printing(Session& session, const std::string& window_title,
                      const std::string& subject) {
  Console& console = session.console;
  console.set_pages(0, 0);
  console.set_colour(light_grey, blue);
  fill_screen(session, 0, "\xB1");
  console.set_colour(white, blue);
  // Centred with a blank each side; a heading too long to centre starts at column 1 and runs as
  // far as the row allows.
  const std::string heading = " " + print_heading(session) + " ";
  // The offset of the bare heading serves as the column of its leading blank: 40 characters give
  // 20, so the text itself fills columns 21 to 60. Cutting to 81 - column characters ends the row
  // at column 80.
  const int column = std::max(1, centring_offset(heading.substr(1, heading.size() - 2)));
  console.put_text_at(3, column, heading.substr(0, static_cast<std::size_t>(81 - column)));

  draw_window(session, {.box = {.top = 6, .left = 12, .bottom = 14, .right = 68},
                        .foreground = blue,
                        .background = green,
                        .title = window_title});
  console.put_text_at(8, 14, subject);
  console.put_text_at(
      10, 14, "Current Printer is " + session.config.printer_type + ". Please check that the");
  console.put_text_at(11, 14, "printer is turned on and has paper.");
  console.put_text_at(13, 14, "Press any key when ready or <Esc> to cancel");
  return wait_key(session) != key_esc;
}

void show_printing_now(Session& session) {
  Console& console = session.console;
  draw_window(session, {.box = {.top = 11, .left = 20, .bottom = 15, .right = 50},
                        .foreground = white,
                        .background = blue});
  // Set after the window is drawn, so that the blinking is for the words alone.
  console.set_colour(blinking_white, blue);
  console.put_text_at(13, 23, "PRINTING NOW");
}

void show_printing_finished(Session& session, int right_column, const std::string& return_text) {
  Console& console = session.console;
  draw_window(session, {.box = {.top = 13, .left = 23, .bottom = 18, .right = right_column},
                        .foreground = white,
                        .background = magenta});
  console.put_text_at(15, 25, "Finished Printing");
  console.put_text_at(16, 25, return_text);
  int row = destination_row;
  for (const std::string& destination : destination_rows(console.printer().last_destination())) {
    console.set_colour(white, blue);
    // Here the blanks count as part of the text, so the offset needs + 1 to become a column: a
    // full row of 80 has offset 0 and starts at column 1.
    console.put_text_at(row++, std::max(1, centring_offset(destination) + 1), destination);
  }
  wait_key(session);
}

}  // namespace tw
