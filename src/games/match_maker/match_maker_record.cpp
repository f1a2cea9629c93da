/*
 * Defines the constant record from which the game's run loop builds its menu and which it hands to
 * start_round before each menu showing.
 */
#include "games/match_maker/match_maker_record.h"

#include "games/match_maker/match_maker_deal.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"PLAY MATCHMAKER", instructions_label};
constexpr std::string_view data_files[] = {match_maker::match_data_file};
// A pair is reported under its first text whichever of its two cards was chosen first, so both
// orders count as one item.
constexpr RecordedItem recorded_items[] = {{"pair", "<its first text as a slug>"}};

}  // namespace

// The load step discards the pairs it parses, leaving only the reader's errors to matter; each
// deal reads the file again.
const GameRecord match_maker_record{
    .name = "match_maker",
    .label = "MATCH MAKER",
    .menu_title = "MATCHUP MENU",
    .menu_items = menu_items,
    .instructions_file = "MATCHUP.INS",
    .instructions_title = "MATCHMAKER INSTRUCTIONS",
    .entry = match_maker_game,
    .data_files = data_files,
    .load = [](Session& session) { match_maker::read_match_pairs(session); },
    .start = {.sound_on = true, .reseed = true},
    .recorded_items = recorded_items,
};

}  // namespace tw
