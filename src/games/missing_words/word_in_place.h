#pragma once
// The case of a missing word as its slot shows it. A passage file gives each word as it is
// written inside a sentence ("orchard", "Dunmere"); a word whose slot starts a sentence is shown
// with a capital whatever case the file gives it, and elsewhere the word stands as given, so that
// "First came the orchard" keeps its small letter and a name its capital.

#include <string>
#include <string_view>

#include "toolkit/session.h"

namespace tw::missing_words {

// Whether a word right after `text_before` (its item's text up to the slot) starts a sentence:
// nothing but blanks before it, a full stop, "!" or "?" (a closing quote after it too), or an
// opening quote right against the slot.
bool starts_sentence(std::string_view text_before);

// `word` as its slot shows it after `text_before`.
std::string word_in_place(std::string_view text_before, const std::string& word);

// The text of the item of page store page `index` that holds screen position (row, column), from
// the item's start up to that column, its rows laid out as the page writes them from row 7 (rows
// joined by a blank); empty for a position that no item reaches.
std::string text_before(const PageStore& pages, int index, int row, int column);

}  // namespace tw::missing_words
