#include "printing/print_quiz_record.h"

#include "printing/print_quiz.h"
#include "printing/print_quiz_bank.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"PRINT SHORT ANSWER QUIZ", instructions_label};
constexpr std::string_view data_files[] = {quiz_bank_file};

}  // namespace

// A printout: no answers to record, no sound; each quiz draws afresh.
const GameRecord print_quiz_record{
    .name = "print_quiz",
    .label = "PRINT QUIZ",
    .menu_title = "PRINT QUIZ MENU",
    .menu_items = menu_items,
    .instructions_file = "PrntQuiz.INS",
    .instructions_title = "PRINTED QUIZ INSTRUCTIONS",
    .entry = print_quiz,
    .data_files = data_files,
    .load = [](Session& session) { read_quiz_bank(session); },
    .start = {.sound_on = false, .reseed = true},
    .recorded_items = {},
};

}  // namespace tw
