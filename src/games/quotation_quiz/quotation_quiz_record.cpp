#include "games/quotation_quiz/quotation_quiz_record.h"

#include "games/quotation_quiz/quotation_records.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"QUIZ", instructions_label, "REVISION"};
constexpr std::string_view data_files[] = {quotation_quiz::quotation_file_name};
constexpr RecordedItem recorded_items[] = {{"quotation", "<its id in the items index>"}};

}  // namespace

// (The quiz seeds the generator before each choice of a quotation, not at the top of a round.)
const GameRecord quotation_quiz_record{
    .name = "quotation_quiz",
    .label = "QUOTATION QUIZ",
    .menu_title = "QUOTATION QUIZ MENU",
    .menu_items = menu_items,
    .instructions_file = "QUOTQUIZ.INS",
    .instructions_title = "QUOTATION QUIZ INSTRUCTIONS",
    .entry = quotation_quiz_game,
    .data_files = data_files,
    .load = [](Session& session) { quotation_quiz::read_quotations(session); },
    .start = {.sound_on = true, .reseed = false},
    .recorded_items = recorded_items,
};

}  // namespace tw
