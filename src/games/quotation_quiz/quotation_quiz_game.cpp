// The quotation quiz: its menu, and the loading of the quotations before each quiz or revision.
#include <vector>

#include "console/console.h"
#include "games/game_services.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "games/quotation_quiz/quotation_quiz_record.h"

namespace tw::quotation_quiz {

namespace {

const GameMenu quiz_menu = game_menu(quotation_quiz_record);
constexpr int quiz_item = 1;
constexpr int revision_item = 3;

std::vector<QuotationRecord> load_quotations(Session& session) {
  show_loading_message(session, quotation_loading);
  return read_quotations(session);
}

// The quiz's menu, until the player leaves it.
void run_quiz_menu(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.set_pages(0, 0);
    start_round(session, quotation_quiz_record);
    QuizCounts counts;
    console.set_mode(ScreenMode::text80);
    console.set_colour(session.config.text_foreground_colour(), 0);
    console.clear_screen();
    const GameMenuChoice choice = run_game_menu(session, quiz_menu);
    if (choice.action == GameMenuAction::leave) return;
    if (choice.action != GameMenuAction::play) continue;
    std::vector<QuotationRecord> records = load_quotations(session);
    if (choice.item == quiz_item) run_quiz(session, counts, records);
    if (choice.item == revision_item) run_revision(session, counts, records);
  }
}

}  // namespace

}  // namespace tw::quotation_quiz

namespace tw {

void quotation_quiz_game(Session& session) { quotation_quiz::run_quiz_menu(session); }

}  // namespace tw
