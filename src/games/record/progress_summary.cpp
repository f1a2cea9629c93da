/*
 * Sorts recorded and known items into states, counts them, and sets the result out as text or CSV.
 * known_items gathers what can be met; summarize and progress_csv each walk that list first and
 * the record second, with a set of keys so that an item found in both is taken once, under the
 * list's chapter. Both judge an item through item_state against the day they are given.
 * summary_text works from a finished ProgressSummary alone, so summarize has to run before it.
 */
#include "games/record/progress_summary.h"

#include <algorithm>
#include <set>

#include "games/game_list.h"
#include "games/game_services.h"
#include "games/match_maker/match_maker_deal.h"
#include "games/plot_swap/plot_swap_board.h"
#include "games/record/calendar_days.h"

namespace tw::record {

namespace {

// The games that record answers, in menu order (the printed quiz records none).
std::vector<std::string> recording_games() {
  std::vector<std::string> games;
  for (const GameRecord* game : game_list)
    if (!game->recorded_items.empty()) games.emplace_back(game->name);
  return games;
}

// Text already as long as the width is left whole, so a long label pushes its row to the right and
// is not cut.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string counts_text(const StateCounts& counts) {
  std::string text;
  // Each number is right-aligned in ten places: 42 gets eight spaces before it. The size is tested
  // first because 10 - n.size() is unsigned and would wrap round to a huge count for a longer
  // number.
  for (int number : {counts.secure, counts.learning, counts.due, counts.not_met}) {
    const std::string n = std::to_string(number);
    text += std::string(n.size() < 10 ? 10 - n.size() : 0, ' ') + n;
  }
  return text;
}

}  // namespace

std::string_view state_name(ItemState state) {
  switch (state) {
    case ItemState::secure: return "secure";
    case ItemState::learning: return "learning";
    case ItemState::due: return "due";
    // Leaves the switch for the return below, which gives the function a result on every path.
    // With no default case, a compiler can warn when a new state is not handled.
    case ItemState::not_met: break;
  }
  return "not yet met";
}

void StateCounts::add(ItemState state) {
  switch (state) {
    case ItemState::secure: ++secure; break;
    case ItemState::learning: ++learning; break;
    case ItemState::due: ++due; break;
    case ItemState::not_met: ++not_met; break;
  }
}

// A name that is not in game_list comes back unchanged.
std::string game_label(const std::string& game) {
  for (const GameRecord* record : game_list)
    if (game == record->name) return std::string(record->label);
  return game;
}

std::vector<IndexedItem> known_items(Session& session) {
  std::vector<IndexedItem> items = read_item_index(session, {}).items();
  // The level's own name is the item's id, the same text that summarize compares with key.item to
  // find the best score.
  for (const char* level : plot_swap::plot_swap_levels)
    items.push_back({"plot_swap", level, level, 0, 0, ""});
  // The pairs are read whole before the first is added, so a failed read adds none of them and
  // keeps the items gathered above.
  try {
    int number = 0;
    for (const match_maker::MatchPair& pair : match_maker::read_match_pairs(session)) {
      const std::string place = item_place(match_maker::match_data_file, ++number);
      items.push_back({"match_maker", place, item_slug(pair.first), 0, 0, ""});
    }
  } catch (const std::exception&) {
  }
  return items;
}

// A null item means that the record holds no answer for it.
ItemState item_state(const AnswerRecord& record, const ItemRecord* item, std::int64_t today) {
  if (!item) return ItemState::not_met;
  // Tested before the chance of recall, so an item whose due day is today or earlier is due
  // however high that chance is.
  if (item->due_day <= today) return ItemState::due;
  // Secure: recalled with a chance above 0.9 still tomorrow, so that an item missed today (whose
  // chance is whole on the day of the answer, and falls below 0.9 within hours) is learning.
  if (record.retrievability(*item, today + 1) > 0.9) return ItemState::secure;
  return ItemState::learning;
}

ProgressSummary summarize(const AnswerRecord& record, const std::vector<IndexedItem>& known,
                          std::int64_t today) {
  ProgressSummary summary;
  summary.today = today;
  std::map<std::string, StateCounts> by_game;
  std::set<ItemKey> counted;
  // Adds one item to both tables. The clamp keeps the index inside the seven chapter slots: -1
  // counts under 0, and 9 under 6.
  auto count = [&](const std::string& game, int chapter, ItemState state) {
    by_game[game].add(state);
    summary.chapters[static_cast<std::size_t>(std::clamp(chapter, 0, 6))].add(state);
  };
  for (const IndexedItem& item : known) {
    const ItemKey key{item.game, item.id};
    // An item listed twice counts once, with the chapter of its first entry.
    if (!counted.insert(key).second) continue;
    const auto found = record.items().find(key);
    count(item.game, item.chapter,
          item_state(record, found == record.items().end() ? nullptr : &found->second, today));
  }
  // This pass visits the whole record, including items counted above, because the totals, misses
  // and best scores come from the record alone.
  for (const auto& [key, item] : record.items()) {
    summary.answers += item.answers;
    // Takes the earliest day strictly after today: with today 100 and due days 98, 103 and 101,
    // the result is 101.
    if (item.due_day > today && (!summary.next_due_day || item.due_day < *summary.next_due_day))
      summary.next_due_day = item.due_day;
    if (key.game == "quotation_quiz" && item.right < item.answers)
      summary.most_missed.push_back({key.item, item.answers - item.right, item.answers});
    // The score is the swaps negated, so fewer swaps make a higher score: -12 is shown as 12
    // swaps.
    if (key.game == "plot_swap" && item.best_score)
      for (std::size_t level = 0; level < 3; ++level)
        if (key.item == plot_swap::plot_swap_levels[level])
          summary.plot_swap_best_swaps[level] = -*item.best_score;
    // Only items absent from the known list are still uncounted here; they go under the chapter
    // kept in the record.
    if (counted.insert(key).second) count(key.game, item.chapter, item_state(record, &item, today));
  }
  // Sorting has to come before the cut to five. Being stable, it leaves quotations with equal
  // misses in the record's order.
  std::stable_sort(
      summary.most_missed.begin(), summary.most_missed.end(),
      [](const MissedQuotation& a, const MissedQuotation& b) { return a.missed > b.missed; });
  if (summary.most_missed.size() > 5) summary.most_missed.resize(5);
  // Indexing by_game creates zero counts for a game without items, so its row still appears.
  for (const std::string& game : recording_games())
    summary.games.emplace_back(game_label(game), by_game[game]);
  return summary;
}

std::string summary_text(const ProgressSummary& summary, const std::vector<std::string>& clues) {
  const std::string head = padded("", 24) + "    secure  learning due today not yet met\n";
  std::string text = "YOUR PROGRESS on " + calendar_date_text(summary.today) + " (" +
                     std::to_string(summary.answers) + " answers recorded)\n\n" + head;
  for (const auto& [label, counts] : summary.games)
    text += padded(label, 24) + counts_text(counts) + '\n';
  text += '\n' + head;
  // Slot 0 holds the items of no chapter, so the loop starts at 1 and that row follows by itself.
  for (std::size_t chapter = 1; chapter <= 6; ++chapter)
    text += padded("Chapter " + std::to_string(chapter), 24) +
            counts_text(summary.chapters[chapter]) + '\n';
  text += padded("No chapter", 24) + counts_text(summary.chapters[0]) + '\n';
  text += "\nThe quotations most often missed:\n";
  if (summary.most_missed.empty()) text += "  none yet\n";
  for (const MissedQuotation& missed : summary.most_missed)
    text += "  " + missed.id + ": missed " + std::to_string(missed.missed) + " of " +
            std::to_string(missed.answers) + '\n';
  text += "\nPLOT SWAP's best (fewest swaps), ever:\n";
  const char* const levels[] = {"Beginners", "Intermediate", "Advanced"};
  for (std::size_t level = 0; level < 3; ++level)
    text += "  " + padded(levels[level], 14) +
            (summary.plot_swap_best_swaps[level]
                 ? std::to_string(*summary.plot_swap_best_swaps[level]) + " swaps\n"
                 : std::string("not yet won\n"));
  text += "\nClues earned so far: " + std::to_string(clues.size()) + '\n';
  for (std::size_t k = 0; k < clues.size(); ++k)
    text += "  " + std::to_string(k + 1) + ". " + clues[k] + '\n';
  // The day is empty when no recorded item falls due after today, even if some are due now.
  text += summary.next_due_day ? "\nThe next item not yet due comes round on " +
                                     calendar_date_text(*summary.next_due_day) + ".\n"
                               : std::string("\nNo item is waiting for a later day.\n");
  return text;
}

std::string progress_csv(const AnswerRecord& record, const std::vector<IndexedItem>& known,
                         std::int64_t today) {
  std::string csv = "id,game,chapter,state,due,answers,right\n";
  std::set<ItemKey> written;
  // Writes one row unless the key already has one. An item without a record gets "not yet met", an
  // empty date and two zeros.
  auto line = [&](const std::string& game, const std::string& id, int chapter,
                  const ItemRecord* item) {
    if (!written.insert(ItemKey{game, id}).second) return;
    csv += id + ',' + game + ',' + std::to_string(chapter) + ',' +
           std::string(state_name(item_state(record, item, today))) + ',' +
           (item ? calendar_date_text(item->due_day) : std::string()) + ',' +
           std::to_string(item ? item->answers : 0) + ',' + std::to_string(item ? item->right : 0) +
           '\n';
  };
  for (const IndexedItem& item : known) {
    const auto found = record.items().find(ItemKey{item.game, item.id});
    line(item.game, item.id, item.chapter,
         found == record.items().end() ? nullptr : &found->second);
  }
  // Rows written from the known list are turned down by the set, so this adds only the record's
  // remaining items.
  for (const auto& [key, item] : record.items()) line(key.game, key.item, item.chapter, &item);
  return csv;
}

}  // namespace tw::record
