/*
 * Holds a text written about the story to the one scene or quotation it refers to. A reference is
 * first read into a scene and, if given in brackets, a quotation; reference_text then gathers the
 * words it shows. People, places and numbers are picked out of both the text and those words by
 * the same helpers, so that both sides are read alike, and check_stated_facts throws a BuildError
 * at the first one the reference does not show. Chapters and pages are compared with the
 * reference's own numbers instead, and weekdays with the scene's day or its words.
 */
#include "story_reference.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "builders.h"
#include "source_lines.h"
#include "text_words.h"

namespace tw::build {
namespace {

using Words = std::vector<std::string>;

// A place of the ranch map or of the valley, by the words that name it, and the words by which a
// scene's place or a quotation shows it ("the Velling River" is shown by "at the river camp").
struct PlaceName {
  const char* name;
  const char* shown_by;
};
// The order matters: names_in takes the first name that fits at a position, so "velling river"
// must come before "velling", and "county road" would have to come before "road" if they began
// alike. The names are written as lower_case_words cuts a text, hence "boss s house".
constexpr std::array<PlaceName, 13> place_names{{{"velling river", "river"},
                                                 {"bunk house", "bunk house"},
                                                 {"boss s house", "boss s house"},
                                                 {"county road", "road"},
                                                 {"velling", "river"},
                                                 {"river", "river"},
                                                 {"camp", "camp"},
                                                 {"barn", "barn"},
                                                 {"forge", "forge"},
                                                 {"road", "road"},
                                                 {"yard", "yard"},
                                                 {"tarranda", "tarranda"},
                                                 {"dunmere", "dunmere"}}};

constexpr std::array<const char*, 7> weekdays{"monday", "tuesday",  "wednesday", "thursday",
                                              "friday", "saturday", "sunday"};

bool is_digits(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The value of a word of digits; past six digits no number of the book, so -1, which nothing
// shows.
int digits_value(const std::string& word) { return word.size() > 6 ? -1 : std::stoi(word); }

// The value of a number word ("two" ... "ninety"), or nothing.
std::optional<int> number_word(const std::string& word) {
  // The position in the list is the value, so the order must not change. In the tens list "forty"
  // is at 2, which gives 20 + 10 * 2 = 40.
  static const std::array<const char*, 20> small{
      "zero",     "one",     "two",     "three",     "four",     "five",    "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static const std::array<const char*, 8> tens{"twenty", "thirty",  "forty",  "fifty",
                                               "sixty",  "seventy", "eighty", "ninety"};
  for (std::size_t n = 0; n < small.size(); ++n)
    if (word == small[n]) return static_cast<int>(n);
  for (std::size_t n = 0; n < tens.size(); ++n)
    if (word == tens[n]) return static_cast<int>(20 + 10 * n);
  return std::nullopt;
}

// "hundred" and "thousand" have no value of their own in number_word, as they multiply what stands
// before them; number_at handles them itself.
bool is_number_word(const std::string& word) {
  return number_word(word).has_value() || word == "hundred" || word == "thousand";
}

// A number as the words state it, and the word position after it.
struct StatedNumber {
  int value = 0;
  std::string text;
  std::size_t end = 0;
};

// The number that starts at `at` ("340", "three hundred and forty"), or nothing; "one" alone is
// no number.
std::optional<StatedNumber> number_at(const Words& words, std::size_t at) {
  // A number in digits is one word and is never joined with the words after it.
  if (is_digits(words[at])) return StatedNumber{digits_value(words[at]), words[at], at + 1};
  if (!is_number_word(words[at])) return std::nullopt;
  // Past a million no number of the book: -1, which nothing shows (and no sum overflows).
  constexpr long long largest = 1'000'000;
  // `total` holds the finished thousands and `current` the part still being built. "two thousand
  // three hundred and forty" goes: current 2; total 2000, current 0; current 3, 300, 340; together
  // 2340.
  long long total = 0, current = 0;
  std::size_t end = at;
  std::string text;
  while (end < words.size()) {
    const std::string& word = words[end];
    // An "and" belongs to the number only when another number word follows. In "forty and more"
    // the number ends before the "and", so neither its text nor its end takes that word in.
    if (word == "and" && end > at && end + 1 < words.size() && is_number_word(words[end + 1])) {
      text += " and";
      ++end;
      continue;
    }
    if (!is_number_word(word)) break;
    // A bare "hundred" or "thousand" counts as one of them: current is 0 there, and the 1 put in
    // its place gives 100 or 1000.
    if (word == "hundred")
      current = std::max(current, 1LL) * 100;
    else if (word == "thousand")
      total += std::max(current, 1LL) * 1000, current = 0;
    else
      current += *number_word(word);
    // Capping both parts at 1000001 after each word keeps the next multiplication small, however
    // long the run of number words, and still leaves the value above the limit, so it ends as -1.
    total = std::min(total, largest + 1);
    current = std::min(current, largest + 1);
    text += (text.empty() ? "" : " ") + word;
    ++end;
  }
  // Tested after the whole run is read, so that "one hundred" is still a number, 100.
  if (end == at + 1 && words[at] == "one") return std::nullopt;
  const long long value = total + current;
  return StatedNumber{value > largest ? -1 : static_cast<int>(value), text, end};
}

// The numbers `words` state, but those that are a chapter or a page.
std::vector<StatedNumber> numbers_stated(const Words& words) {
  std::vector<StatedNumber> numbers;
  for (std::size_t at = 0; at < words.size();) {
    const std::string& word = words[at];
    if (word == "chapter" || word == "chapters" || word == "p" || word == "pp" || word == "page" ||
        word == "pages") {
      // Its numbers (and a range's second one) are a chapter or pages, checked apart.
      ++at;
      // `word` stays the "chapter" or "page" word while `at` moves on. Number words are passed
      // over only after a chapter word, since pages_stated reads digits alone: "page two"
      // therefore still states the number 2.
      while (at < words.size() && (is_digits(words[at]) || words[at] == "and" ||
                                   (is_number_word(words[at]) && word.rfind("chapter", 0) == 0)))
        ++at;
      continue;
    }
    if (const std::optional<StatedNumber> number = number_at(words, at)) {
      numbers.push_back(*number);
      // Goes on after the whole number, so that the "forty" in "three hundred and forty" is not
      // stated a second time as 40.
      at = number->end;
    } else {
      ++at;
    }
  }
  return numbers;
}

// A chapter or page a text names: its value and its words.
struct NamedNumber {
  int value;
  std::string text;
};

// The chapters that "chapter N" in `words` names.
std::vector<NamedNumber> chapters_stated(const Words& words) {
  std::vector<NamedNumber> chapters;
  // Stops one word early, because a "chapter" at the very end has no number after it; written as a
  // sum, the test also holds for an empty list.
  for (std::size_t at = 0; at + 1 < words.size(); ++at)
    if (words[at] == "chapter") {
      if (is_digits(words[at + 1]))
        chapters.push_back({digits_value(words[at + 1]), words[at + 1]});
      else if (const std::optional<int> n = number_word(words[at + 1]))
        chapters.push_back({*n, words[at + 1]});
    }
  return chapters;
}

// The pages that "p. N", "pp. N-M", "page N" or "pages N-M" in `words` name.
std::vector<NamedNumber> pages_stated(const Words& words) {
  std::vector<NamedNumber> pages;
  for (std::size_t at = 0; at + 1 < words.size(); ++at) {
    const std::string& word = words[at];
    if (word != "p" && word != "pp" && word != "page" && word != "pages") continue;
    // Looks at no more than two words after the page word, and stops at the first that is not
    // digits. "pp", "12", "14" gives 12 and 14; after "p" or "page" the first number is the last.
    for (std::size_t next = at + 1; next < words.size() && next <= at + 2; ++next) {
      if (!is_digits(words[next])) break;
      pages.push_back({digits_value(words[next]), words[next]});
      if (word == "p" || word == "page") break;
    }
  }
  return pages;
}

// The words of what `reference` shows: the quotation's speaker, context and words, or the scene's
// "what happens" and each of its quotations.
std::string reference_text(const StoryReference& reference, const Quotations& quotations) {
  auto quotation_text = [](const Quotation& q) {
    // The full stops keep the last word of one part from running into the first word of the next
    // when the text is cut into words.
    return q.speaker + ". " + q.context + ". " + q.text + ". ";
  };
  // A quotation shows its own words alone, even though its scene is known too. A scene shows what
  // happens in it and the text of each quotation that carries its id, so a fact may pass against
  // the scene and fail against one of its quotations.
  if (reference.quotation) return quotation_text(*reference.quotation);
  std::string text = reference.scene->what_happens + ". ";
  for (const Quotation& q : quotations.all())
    if (q.scene == reference.scene->id) text += quotation_text(q);
  return text;
}

std::vector<std::string> speakers(const Quotations& quotations) {
  std::set<std::string> names;
  for (const Quotation& q : quotations.all())
    if (!q.is_narration()) names.insert(q.speaker);
  std::vector<std::string> sorted(names.begin(), names.end());
  // The longest name first, so that "Ferrit's wife" is not read as "Ferrit".
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    // Compares the number of words, not of letters. Names with equally many words keep the
    // alphabetical order of the set, so the result is the same on each run.
    return lower_case_words(a).size() > lower_case_words(b).size();
  });
  return sorted;
}

bool starts_at(const Words& words, std::size_t at, const Words& phrase) {
  // The length test must come first: it keeps the comparison from reading past the end of `words`.
  return at + phrase.size() <= words.size() &&
         std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<long>(at));
}

// The names of `names` (lower-case words joined by blanks, longest first) that stand in `words`.
std::vector<std::string> names_in(const Words& words, const std::vector<std::string>& names) {
  // Takes the first name that fits at each position and then steps over it whole. "velling river
  // camp" gives "velling river" and "camp", without "river" as a third. Names come in the order of
  // the text, and one that stands twice is given twice.
  std::vector<std::string> found;
  for (std::size_t at = 0; at < words.size();) {
    std::size_t length = 0;
    for (const std::string& name : names) {
      const Words phrase = lower_case_words(name);
      if (starts_at(words, at, phrase)) {
        found.push_back(name);
        length = phrase.size();
        break;
      }
    }
    // Moves on at least one word, so that the loop ends where no name fits.
    at += std::max<std::size_t>(length, 1);
  }
  return found;
}

std::string joined(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::string StoryReference::described() const {
  if (!quotation) return "scene " + scene->described();
  return "[" + quotation->id + "] (" + quotation->speaker + ", chapter " +
         std::to_string(quotation->chapter) + ", p. " + std::to_string(quotation->page) + ")";
}

int StoryReference::page() const { return quotation ? quotation->page : scene->first_page; }

// The result has a scene in either form; the quotation is null when the text names a scene. It
// holds the pointers that the two lookups return, not copies.
StoryReference read_story_reference(std::string_view text, const StoryTimeline& timeline,
                                    const Quotations& quotations, const std::string& where) {
  const std::string reference = trim(text);
  if (reference.empty()) throw BuildError(where + ": names no scene or quotation of the story");
  // A lone "[" cannot pass both tests, so at least two characters are left and the length minus 2
  // cannot wrap round.
  if (reference.front() == '[' && reference.back() == ']') {
    const std::string id = reference.substr(1, reference.size() - 2);
    const Quotation* quotation = quotations.find(id);
    if (!quotation) throw BuildError(where + ": no quotation [" + id + "] in the quotation bank");
    const StoryScene* scene = timeline.find(quotation->scene);
    if (!scene)
      throw BuildError(where + ": [" + id + "] stands in scene '" + quotation->scene +
                       "', which is not in the story's timeline");
    return {scene, quotation};
  }
  const StoryScene* scene = timeline.find(reference);
  if (!scene)
    throw BuildError(where + ": scene '" + reference +
                     "' is not in the story's timeline (a quotation goes in brackets: [id])");
  return {scene, nullptr};
}

std::vector<std::string> people_named(std::string_view text, const Quotations& quotations) {
  const std::vector<std::string> names = speakers(quotations);
  std::vector<std::string> lower_names;
  // Has the same order as `names`, so the position of a lower-case hit leads back to the name as
  // the bank spells it.
  for (const std::string& name : names) lower_names.push_back(joined(lower_case_words(name)));
  std::vector<std::string> found;
  for (const std::string& name : names_in(lower_case_words(text), lower_names))
    found.push_back(names[static_cast<std::size_t>(
        std::find(lower_names.begin(), lower_names.end(), name) - lower_names.begin())]);
  return found;
}

bool shows_person(const StoryReference& reference, const std::string& person,
                  const Quotations& quotations) {
  // Reads the reference with the same longest-first search, so words that name "Ferrit's wife" do
  // not show Ferrit. `person` must be spelled as people_named returns it.
  const std::vector<std::string> shown =
      people_named(reference_text(reference, quotations), quotations);
  return std::find(shown.begin(), shown.end(), person) != shown.end();
}

std::vector<std::string> places_named(std::string_view text) {
  std::vector<std::string> names;
  for (const PlaceName& place : place_names) names.push_back(place.name);
  return names_in(lower_case_words(text), names);
}

bool shows_place(const StoryReference& reference, const std::string& place,
                 const Quotations& quotations) {
  // `place` has to be a name of the table in lower case, as places_named gives it; any other is
  // not shown.
  const auto known = std::find_if(place_names.begin(), place_names.end(),
                                  [&](const PlaceName& p) { return place == p.name; });
  if (known == place_names.end()) return false;
  const Words shown_by = lower_case_words(known->shown_by);
  const Words words = lower_case_words(reference_text(reference, quotations));
  // One of three is enough: the scene's place holds the showing word, the reference's words hold
  // it, or they hold the name itself. "velling river" is thus shown by a scene at "the river
  // camp", where the full name does not stand.
  return holds_phrase(lower_case_words(reference.scene->place), shown_by) ||
         holds_phrase(words, shown_by) || holds_phrase(words, lower_case_words(place));
}

bool shows_words(const StoryReference& reference, std::string_view phrase,
                 const Quotations& quotations) {
  return holds_phrase(lower_case_words(reference_text(reference, quotations)),
                      lower_case_words(phrase));
}

void check_stated_facts(std::string_view text, const StoryReference& reference,
                        const Quotations& quotations, const std::string& where) {
  const std::string against = " that " + reference.described() + " does not show";
  const Words words = lower_case_words(text);
  for (const std::string& person : people_named(text, quotations))
    if (!shows_person(reference, person, quotations))
      throw BuildError(where + ": names " + person + against +
                       " (they neither say its words nor stand in them)");
  for (const std::string& place : places_named(text))
    if (!shows_place(reference, place, quotations))
      throw BuildError(where + ": names the place '" + place + "'" + against + " (its place is " +
                       reference.scene->place + ")");
  const Words shown = lower_case_words(reference_text(reference, quotations));
  // Worked out once, before the loop. Values are compared, not spellings, so "340" is shown by
  // "three hundred and forty".
  const std::vector<StatedNumber> shown_numbers = numbers_stated(shown);
  // A negative value fails even when the reference has one too; otherwise two different numbers
  // past the limit, both -1, would pass as equal.
  for (const StatedNumber& number : numbers_stated(words))
    if (std::none_of(shown_numbers.begin(), shown_numbers.end(),
                     [&](const StatedNumber& n) { return n.value == number.value; }) ||
        number.value < 0)
      throw BuildError(where + ": states the number '" + number.text + "'" +
                       (number.value < 0         ? " (past any number of the book)"
                        : is_digits(number.text) ? ""
                                                 : " (" + std::to_string(number.value) + ")") +
                       against);
  // The chapter is the scene's, also when the reference is a quotation.
  for (const auto& [chapter, chapter_text] : chapters_stated(words))
    if (chapter != reference.scene->chapter)
      throw BuildError(where + ": names chapter " + chapter_text + ", but " +
                       reference.described() + " is in chapter " +
                       std::to_string(reference.scene->chapter));
  // Against a quotation each page named must be its own page; against a scene it may be any from
  // the first to the last, both included.
  for (const auto& [page, page_text] : pages_stated(words))
    if (reference.quotation
            ? page != reference.quotation->page
            : page < reference.scene->first_page || page > reference.scene->last_page)
      throw BuildError(where + ": names page " + page_text + ", but " + reference.described() +
                       " stands elsewhere");
  // A day passes if it is the scene's or if the reference's words name it, as when someone speaks
  // of another day. For the message, taking 32 from a lower-case ASCII letter gives its capital:
  // 'm' is 109, 'M' is 77.
  for (const char* day : weekdays)
    if (holds_phrase(words, {day}) && lower_case(reference.scene->weekday) != day &&
        !holds_phrase(shown, {day}))
      throw BuildError(where + ": names " + std::string(1, static_cast<char>(day[0] - 32)) +
                       (day + 1) + against + " (it happens on a " + reference.scene->weekday + ")");
}

}  // namespace tw::build
