#pragma once
// What YOUR PROGRESS and `tarnwick --progress` tell of the record of answers: for each game and
// each chapter the items secure (a chance of recall above 0.9, still so tomorrow), learning
// (answered, not yet due, less sure than that), due today and not yet met; the quotations most
// often missed; PLOT SWAP's best at each level, ever; when the next item is due.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/record/answer_record.h"
#include "games/record/item_index.h"

namespace tw {
struct Session;
}

namespace tw::record {

enum class ItemState { secure, learning, due, not_met };
std::string_view state_name(ItemState state);  // "secure", "learning", "due", "not yet met"

// The items a student can meet: the index's, PLOT SWAP's three levels and MATCH MAKER's pairs,
// read from the data directory (a file that cannot be read adds none).
std::vector<IndexedItem> known_items(Session& session);

struct StateCounts {
  int secure = 0, learning = 0, due = 0, not_met = 0;
  void add(ItemState state);
};

struct MissedQuotation {
  std::string id;
  int missed = 0, answers = 0;
};

struct ProgressSummary {
  std::int64_t today = 0;
  std::vector<std::pair<std::string, StateCounts>> games;  // by the games menu's labels, in order
  std::array<StateCounts, 7> chapters{};                   // chapters 1-6; 0: items of no chapter
  std::vector<MissedQuotation> most_missed;                // at most five, most missed first
  std::array<std::optional<int>, 3> plot_swap_best_swaps;  // beginners, intermediate, advanced
  std::optional<std::int64_t> next_due_day;                // the first day after today with one
  int answers = 0;
};

ItemState item_state(const AnswerRecord& record, const ItemRecord* item, std::int64_t today);

ProgressSummary summarize(const AnswerRecord& record, const std::vector<IndexedItem>& known,
                          std::int64_t today);

// The game's label in the games menu ("QUOTATION QUIZ") of its name ("quotation_quiz").
std::string game_label(const std::string& game);

// The summary as text, one line each, for standard output.
std::string summary_text(const ProgressSummary& summary, const std::vector<std::string>& clues);

// One line an item: id, game, chapter, state, due date, answers, right (with a header line).
std::string progress_csv(const AnswerRecord& record, const std::vector<IndexedItem>& known,
                         std::int64_t today);

}  // namespace tw::record
