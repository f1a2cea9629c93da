/*
 * Describes the plot-swap game in one constant GameRecord with its menu, files, entry and load
 * function. The three level items must keep the order of level_files and plot_swap_levels, because
 * the game indexes both with the chosen item less one.
 */
#include "games/plot_swap/plot_swap_record.h"

#include "games/plot_swap/plot_swap_board.h"

namespace tw {

namespace {

constexpr std::string_view menu_items[] = {"BEGINNERS' PLOTSWAP", "INTERMEDIATE PLOTSWAP",
                                           "ADVANCED PLOTSWAP", instructions_label};
constexpr RecordedItem recorded_items[] = {{"level", "beginners, intermediate or advanced"}};

}  // namespace

const GameRecord plot_swap_record{
    .name = "plot_swap",
    .label = "PLOT SWAP",
    .menu_title = "PLOTSWAP MENU",
    .menu_items = menu_items,
    .instructions_file = "PlotSwap.INS",
    .instructions_title = "PLOTSWAP INSTRUCTIONS",
    .entry = plot_swap_game,
    .data_files = plot_swap::level_files,
    .load =
        [](Session& session) {
          // The events are dropped, but the call still raises an error when the first level's file
          // is absent, short or holds fewer than twelve.
          plot_swap::read_plot_events(session, std::string(plot_swap::level_files[0]));
        },
    .start = {.sound_on = true, .reseed = true},
    .recorded_items = recorded_items,
};

}  // namespace tw
