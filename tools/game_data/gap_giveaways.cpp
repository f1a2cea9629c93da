/*
 * Finds gaps whose word a student could copy instead of recall, and reports them as messages
 * rather than by throwing. Both checks compare word stems: one looks through the title and the
 * pages shown so far, the other through sentences of the notes. The notes go through
 * notes_sentences first, and its result is what gaps_the_notes_fill searches. Both checks rebuild
 * the page with items_while_asking, so they rely on a page's gaps standing in the order of its
 * slots. Each check gives at most one message a gap, for the first match it meets.
 */
#include "gap_giveaways.h"

#include <algorithm>
#include <set>

#include "games/missing_words/passage_file.h"
#include "text_words.h"

namespace tw::build {

namespace {

// The words either side of a slot, within its sentence, that make its surroundings.
constexpr std::size_t words_around = 5;
// Used both to cut the notes and to bound the sentence round a slot, so the two agree on where a
// sentence stops. The test is by character alone: "p. 8" is cut after its "p.".
constexpr const char* sentence_ends = ".!?";

// Words that any sentence may hold: two sentences that share only these tell nothing of each
// other.
const std::set<std::string, std::less<>> small_words = {
    "a",    "about", "after", "all",  "an",   "and",   "any",   "are", "as",   "at",
    "be",   "been",  "but",   "by",   "can",  "could", "did",   "do",  "for",  "from",
    "had",  "has",   "have",  "he",   "her",  "him",   "his",   "i",   "if",   "in",
    "into", "is",    "it",    "its",  "ll",   "me",    "my",    "no",  "not",  "of",
    "on",   "one",   "or",    "out",  "s",    "she",   "so",    "t",   "that", "the",
    "them", "then",  "there", "they", "this", "to",    "up",    "was", "we",   "were",
    "what", "when",  "which", "who",  "will", "with",  "would", "you", "your",
};

// `page` counts from 0, the message from 1.
std::string where_of(const Passage& passage, std::size_t page, const PassageGap& gap) {
  return passage.name + " page " + std::to_string(page + 1) + " (" + passage.source.string() + ":" +
         std::to_string(gap.source_line) + ")";
}

// The stem of the gap's word ("Stannet's" is "stannet").
std::string gap_stem(const PassageGap& gap) {
  // Only the first word of the split counts. If the split finds none, the whole gap text is used,
  // so words[0] is not read from an empty list.
  const std::vector<std::string> words = lower_case_words(gap.word);
  return word_stem(words.empty() ? lower_case(gap.word) : words[0]);
}

// `stem` must already be a stem; only the words of the list are reduced here.
bool holds_stem(const std::vector<std::string>& words, const std::string& stem) {
  return std::any_of(words.begin(), words.end(),
                     [&stem](const std::string& word) { return word_stem(word) == stem; });
}

std::string quoted_words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "'" : ", '") + word + "'";
  return out;
}

std::string shortened(const std::string& text) {
  // The limit includes the dots: a text of 101 characters keeps its first 97 and gains three.
  constexpr std::size_t longest = 100;
  return text.size() <= longest ? text : text.substr(0, longest - 3) + "...";
}

// The sentences of `text`, each ending at a full stop, "!" or "?".
std::vector<std::string> sentences_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The loop runs one step past the last character, so a text without a closing mark still gives
  // up its tail: "He ran. Why" yields "He ran." and "Why".
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() &&
        std::string_view(sentence_ends).find(text[at]) == std::string_view::npos)
      continue;
    const std::size_t end = at < text.size() ? at + 1 : at;
    const std::string sentence = text.substr(start, end - start);
    // It is shown from its first letter: what a page reference's full stop leaves ("8) ") and the
    // quotation marks before it are no part of it.
    const std::size_t first =
        sentence.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A piece without a letter is dropped, which also removes the empty pieces that "..." or a
    // final full stop leaves.
    if (first != std::string::npos) out.push_back(sentence.substr(first));
    start = end;
  }
  return out;
}

void add_sentences(std::vector<NotesSentence>& out, const std::string& text,
                   const std::string& where) {
  for (const std::string& sentence : sentences_of(text))
    out.push_back({lower_case_words(sentence), sentence, where});
}

// The items of a page or topic, those of one source line (the rows of a list point) joined.
void add_items(std::vector<NotesSentence>& out, const std::vector<SourceItem>& items,
               const std::string& name, const std::filesystem::path& source) {
  // The inner loop moves `i` on, at least once since an item matches its own line. Only
  // neighbouring items join, and the blank added after each keeps the last word of a row apart
  // from the first of the next.
  for (std::size_t i = 0; i < items.size();) {
    std::string text;
    const int line = items[i].source_line;
    for (; i < items.size() && items[i].source_line == line; ++i) text += items[i].text + " ";
    add_sentences(out, text, name + " (" + source.string() + ":" + std::to_string(line) + ")");
  }
}

}  // namespace

// Each page is added on its own, so no sentence runs over a page end. The order, notes before
// topics, decides which sentence gaps_the_notes_fill reports.
std::vector<NotesSentence> notes_sentences(const std::vector<NotesFile>& notes,
                                           const std::vector<TopicFile>& topics) {
  std::vector<NotesSentence> out;
  for (const NotesFile& file : notes)
    for (std::size_t page = 0; page < file.pages.size(); ++page)
      add_items(out, file.pages[page].items, file.name + " page " + std::to_string(page + 1),
                file.source);
  for (const TopicFile& topic : topics) add_items(out, topic.lines, topic.name, topic.source);
  return out;
}

std::vector<std::string> gaps_the_screen_fills(const Passage& passage, std::string_view title) {
  std::vector<std::string> findings;
  for (std::size_t page = 0; page < passage.pages.size(); ++page) {
    for (std::size_t asked = 0; asked < passage.pages[page].gaps.size(); ++asked) {
      const PassageGap& gap = passage.pages[page].gaps[asked];
      const std::string stem = gap_stem(gap);
      // What the screen shows: the title, then the pages up to this one as far as it is filled.
      std::string shown_at;
      // A filled `shown_at` also means "found": it stops the searches below, so the earliest place
      // is the one named.
      std::string shown_word;
      for (const std::string& word : lower_case_words(title))
        if (shown_at.empty() && word_stem(word) == stem) {
          shown_at = "in the title '" + std::string(title) + "'";
          shown_word = word;
        }
      // Earlier pages are complete, while the gap's own page is filled only before `asked`. With
      // `asked` 2, gaps 0 and 1 show their words and the gap's own slot is still blank, so it
      // cannot match itself. A word used by two gaps is reported for the later one, when the
      // earlier is already filled.
      for (std::size_t before = 0; before <= page && shown_at.empty(); ++before) {
        const PassagePage& shown = passage.pages[before];
        const std::vector<std::string> items =
            before < page ? filled_items(shown) : items_while_asking(shown, asked);
        for (std::size_t item = 0; item < items.size() && shown_at.empty(); ++item)
          for (const std::string& word : lower_case_words(items[item]))
            if (shown_at.empty() && word_stem(word) == stem) {
              shown_at = "on page " + std::to_string(before + 1) + " (" + passage.source.string() +
                         ":" + std::to_string(shown.item_lines[item]) + ")";
              shown_word = word;
            }
      }
      if (!shown_at.empty())
        findings.push_back(where_of(passage, page, gap) + ": '" + gap.word +
                           "' is on the screen while it is asked: '" + shown_word + "' " +
                           shown_at + "; a student reads the gap off the screen");
    }
  }
  return findings;
}

std::vector<std::string> gaps_the_notes_fill(const Passage& passage,
                                             const std::vector<NotesSentence>& notes) {
  // Must equal the slot that make_slots writes, or no slot is found and no gap has surroundings.
  const std::string slot(missing_words::passage_layout::slot_width, slot_fill);
  std::vector<std::string> findings;
  for (std::size_t page = 0; page < passage.pages.size(); ++page) {
    for (std::size_t asked = 0; asked < passage.pages[page].gaps.size(); ++asked) {
      const PassageGap& gap = passage.pages[page].gaps[asked];
      const std::string stem = gap_stem(gap);
      // The gaps before it are filled, so its slot is the first one left on the page.
      std::vector<std::string> around;
      for (const std::string& item : items_while_asking(passage.pages[page], asked)) {
        const std::size_t at = item.find(slot);
        if (at == std::string::npos) continue;
        // Its sentence, from the last sentence end before the slot to the first one after it.
        const std::size_t start = item.find_last_of(sentence_ends, at);
        const std::size_t end = item.find_first_of(sentence_ends, at + slot.size());
        // Without an earlier sentence end the sentence begins with the item; otherwise just after
        // the mark.
        const std::size_t from_at = start == std::string::npos ? 0 : start + 1;
        const std::vector<std::string> before =
            lower_case_words(item.substr(from_at, at - from_at));
        const std::vector<std::string> after = lower_case_words(
            item.substr(at + slot.size(),
                        end == std::string::npos ? std::string::npos : end - at - slot.size()));
        // Keeps the words nearest the slot: of 8 words before it, `from` is 3 and the last five
        // stay.
        const std::size_t from = before.size() > words_around ? before.size() - words_around : 0;
        around.assign(before.begin() + static_cast<std::ptrdiff_t>(from), before.end());
        around.insert(
            around.end(), after.begin(),
            after.begin() + static_cast<std::ptrdiff_t>(std::min(words_around, after.size())));
        break;
      }
      // Done after the cut to five a side, so small words use up places in the window. If nothing
      // is left, the gap gets no finding.
      std::erase_if(around, [](const std::string& word) { return small_words.count(word) > 0; });
      for (const NotesSentence& sentence : notes) {
        if (!holds_stem(sentence.words, stem)) continue;
        // Words match by stem but are listed as the passage spells them, each spelling once.
        std::vector<std::string> shared;
        for (const std::string& word : around)
          if (holds_stem(sentence.words, word_stem(word)) &&
              std::find(shared.begin(), shared.end(), word) == shared.end())
            shared.push_back(word);
        if (shared.empty()) continue;
        findings.push_back(where_of(passage, page, gap) + ": '" + gap.word + "' stands with " +
                           quoted_words(shared) + " of the words around it in " + sentence.where +
                           ": \"" + shortened(sentence.text) +
                           "\"; a student fills the gap from the notes");
        // One sentence is enough to give the gap away; the rest of the notes are not searched for
        // it.
        break;
      }
    }
  }
  return findings;
}

}  // namespace tw::build
