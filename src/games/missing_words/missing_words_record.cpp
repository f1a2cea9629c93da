/*
 * Describes the missing-words game in one constant GameRecord. Menu labels and file names both
 * come from passage_choices in the same order, so passage n of the menu and data file n belong
 * together.
 */
#include "games/missing_words/missing_words_record.h"

#include "games/missing_words/passage_file.h"

namespace tw {

namespace {

using missing_words::passage_choices;

// Entries are picked by index, so a fifth passage needs a line here and in data_files.
constexpr std::string_view menu_items[] = {passage_choices[0].label, passage_choices[1].label,
                                           passage_choices[2].label, passage_choices[3].label,
                                           instructions_label};
constexpr std::string_view data_files[] = {passage_choices[0].file, passage_choices[1].file,
                                           passage_choices[2].file, passage_choices[3].file};
constexpr RecordedItem recorded_items[] = {{"gap", "<its id in the items index>"}};

}  // namespace

const GameRecord missing_words_record{
    .name = "missing_words",
    .label = "MISSING WORDS",
    .menu_title = "MISSING WORDS MENU",
    .menu_items = menu_items,
    .instructions_file = "MWords.INS",
    .instructions_title = "MISSING WORDS INSTRUCTIONS",
    .entry = missing_words_game,
    .data_files = data_files,
    .load =
        [](Session& session) {
          // The gap tables go when the lambda returns; the page texts stay in session.pages.
          missing_words::PassageGaps gaps;
          missing_words::read_passage_file(session, passage_choices[0].file, gaps);
        },
    .start = {.sound_on = true, .reseed = false},
    .recorded_items = recorded_items,
};

}  // namespace tw
