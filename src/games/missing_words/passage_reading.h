#pragma once
// What F9 reads of a missing-words page: its text as the screen shows it, each gap still to be
// filled read as "blank" and each filled one as its word.

#include <string>

#include "games/missing_words/passage_file.h"

namespace tw {
class Console;
}

namespace tw::missing_words {

std::string spoken_passage(const Console& console, const PassageGaps& gaps, int page);

// The sentence of the page that holds gap `gap`, that gap read as "blank" like any other still to
// be filled; empty when the gap is not on the screen.
std::string spoken_gap_sentence(const Console& console, const PassageGaps& gaps, int page, int gap);

}  // namespace tw::missing_words
