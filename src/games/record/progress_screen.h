#pragma once
// YOUR PROGRESS, which F2 opens from any menu: the summary of the record of answers (for each game
// and chapter the items secure, learning, due today and not yet met), a second page with the
// quotations most often missed, PLOT SWAP's best at each level and the clues earned so far (each
// readable again), and REVIEW WHAT IS DUE: a mixed round of at most 20 due items, most overdue
// first, each marked at once and rescheduled. When nothing is due, the screen says when the next
// item is and offers a round of the least secure items.

#include <cstdint>
#include <vector>

#include "games/record/item_index.h"

namespace tw {
struct Session;
}

namespace tw::record {

struct StudentRecord;
class AnswerRecord;

inline constexpr int review_round_items = 20;

void show_progress(Session& session, StudentRecord& student);

// The items of a review round: the due items of the games it asks (most overdue first, at most
// 20, then mixed so that one game or chapter does not follow itself where another can come
// between); when none is due, the least secure of those answered before.
std::vector<IndexedItem> review_items(const AnswerRecord& record,
                                      const std::vector<IndexedItem>& known, std::int64_t today,
                                      bool& any_due);

}  // namespace tw::record
