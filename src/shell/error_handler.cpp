/*
 * Turns an error code into a message box on a cleared text screen and holds it until a key is
 * pressed. The printer job is closed first; then the display is reset, since the error may arrive
 * with another screen mode or page in use, and only then are the box and its texts drawn. The
 * wording is chosen by code, with a general message for codes that have none of their own.
 */
#include "shell/error_handler.h"

#include "console/console.h"
#include "toolkit/frames.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw {

// The lines are written uncut from column 18 in a box whose right border is column 67, so each has
// room for 49 characters. The ending " for help." takes 10 of them, which leaves 39 for the
// telephone number.
std::array<std::string, 3> error_message_lines(int code, const std::string& support_telephone) {
  switch (code) {
    case 5:
      return {"Illegal Function Call", "This programme requires a CGA card or better.",
              "Try again on a colour-capable display."};
    case 25: return {"Device fault.", "Check that printer is on and try again.", ""};
    case 27: return {"Out of paper.", "Insert paper in printer and try again.", ""};
    case 53:
      return {"File not found.", "Check you have correct disk inserted and that",
              "Drive/Directory are correct in SetUp option."};
    case 64: return {"Bad file name.", "Use SETUP to check Drive/Directory option.", ""};
    case 70:
      return {"Write protect error. The programme needs ",
              "to write to the disk. Please remove the", "write-protect tab, and try again."};
    case 71: return {"Disk not ready.", "Check that the drive door is shut and try again.", ""};
    case 75: return {"Path/File access error.", "Use SETUP to check Drive/Directory option.", ""};
    case 76: return {"Path not found.", "Use SETUP to check Drive/Directory option.", ""};
    // Code 9, raised for a quiz bank of the wrong size, is one that ends up here.
    default:
      return {"Unexpected error.", "If it persists, note the error number and call",
              support_telephone + " for help."};
  }
}

namespace {

// A job cut short by the error is closed, so the next printout starts a job of its own. The
// printer may fail again while closing; that failure is the one being reported already.
void abandon_printer_job(Console& console) {
  // An exception leaving this function would end report_error before the box is drawn. Only
  // RuntimeError is held back; other exceptions pass through.
  try {
    console.printer().abort_job();
  } catch (const RuntimeError&) {
  }
}

}  // namespace

void report_error(Session& session, int code) { report_error(session, code, std::string()); }

void report_error(Session& session, int code, const std::string& note) {
  Console& console = session.console;
  abandon_printer_job(console);

  console.set_mode(ScreenMode::text80);
  console.set_pages(0, 0);
  console.set_background(0);
  console.clear_screen();

  set_colours(console, notice_colours);
  draw_box(session, 5, 14, 12, 67);
  console.set_reading_box(5, 14, 12, 67);
  const auto write_at = [&](int row, int column, const std::string& text) {
    console.locate(row, column, false);
    console.put_text(text);
  };
  // This title and the key prompt lie on the top and bottom borders, so the box must be drawn
  // before them.
  write_at(5, 37, " ERROR ");
  write_at(7, 30, "ERROR # " + number_text(code));
  const auto lines = error_message_lines(code, session.support_telephone);
  for (int i = 0; i < 3; ++i) write_at(8 + i, 18, lines[static_cast<std::size_t>(i)]);
  write_at(12, 24, " Press any key to return to Main Menu ");
  if (!note.empty()) {
    // Two rows of 78 characters below the box, in white on black.
    console.set_colour(15, 0);
    constexpr std::size_t row_width = 78;
    // A note of 200 characters shows 156 and loses the last 44. The size test also keeps substr
    // from starting past the end of the note, where it would throw.
    for (std::size_t row = 0; row < 2 && row * row_width < note.size(); ++row)
      write_at(14 + static_cast<int>(row), 2, note.substr(row * row_width, row_width));
    set_colours(console, notice_colours);
  }
  wait_key(session);
}

}  // namespace tw
