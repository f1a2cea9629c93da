#include "shell/program.h"

#include <exception>

#include "console/console.h"
#include "console/errors.h"
#include "games/record/student_record.h"
#include "printing/print_notes.h"
#include "shell/error_handler.h"
#include "shell/main_menu.h"
#include "shell/title_sequence.h"
#include "toolkit/configuration.h"
#include "toolkit/session.h"

namespace tw {

namespace {

// Everything before the main menu. An error here abandons the remaining steps: the error box, then
// the main menu, without the title.
void start_up(Session& session) {
  read_configuration(session);  // normalises the data directory and writes the record back
  session.console.randomize();
  play_title_sequence(session);
  session.console.set_mode(ScreenMode::text80);
  session.console.set_pages(0, 0);
}

}  // namespace

void run_program(Console& console, const ProgramSettings& settings) {
  // The session holds the shared lists for the whole run.
  Session session(console);
  install_printing(session);  // the notes viewer and the topics menu print through it
  // The games record their answers through it, and F2 shows what it holds.
  record::install_record(session, settings.exam_day);
  if (settings.support_telephone) session.support_telephone = *settings.support_telephone;

  bool starting = true;
  // The one error handler: any failure below abandons what was running, shows its box and comes
  // back here to the main menu. SessionEnded is no failure and passes through.
  for (;;) {
    try {
      if (starting) {
        starting = false;
        start_up(session);
      }
      main_menu(session);
      return;
    } catch (const RuntimeError& error) {
      report_error(session, error.code(), error.note());
    } catch (const std::exception&) {
      report_error(session, unexpected_failure_code);
    }
  }
}

}  // namespace tw
