#pragma once
// The checks that nothing a student can read fills a missing word, so that only a student who
// remembers the passage scores:
// * the screen: a gap's word (in any of its forms, "hens" for "Hens", "crashed" for "Crashing")
//   stands nowhere on the screen while the gap is asked: not in the passage's title, not in the
//   words of its page (a quotation printed with it among them, and the gaps already filled), not
//   on a page before it;
// * the notes: no sentence of a delivered notes page (data/notes/, the essay topics among them)
//   holds the gap's word beside a word of the gap's surroundings as the screen shows them (the
//   five words either side of the slot in its paragraph, the small words such as "the" and "he"
//   left out): a student who has read the summary, not the book, would find it there.
// Each finding names the gap, its passage page and where the word is given away.

#include <string>
#include <string_view>
#include <vector>

#include "missing_words_passage.h"
#include "notes_source.h"

namespace tw::build {

// A sentence of a delivered notes page, in lower-case words.
struct NotesSentence {
  std::vector<std::string> words;
  std::string text;   // as delivered, for the message
  std::string where;  // "CH6.PLT page 5 (source:line)"
};

// The sentences of every page of `notes` and every line of `topics`; the rows of one list point
// are read as the one text they were written as.
std::vector<NotesSentence> notes_sentences(const std::vector<NotesFile>& notes,
                                           const std::vector<TopicFile>& topics);

// One message for each gap whose word the screen shows while it is asked; `title` is the title
// shown on every page of the passage.
std::vector<std::string> gaps_the_screen_fills(const Passage& passage, std::string_view title);

// One message for each gap that a sentence of the notes fills.
std::vector<std::string> gaps_the_notes_fill(const Passage& passage,
                                             const std::vector<NotesSentence>& notes);

}  // namespace tw::build
