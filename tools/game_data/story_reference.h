#pragma once
// What a game item stands on in the story, and what the words of an item may state of it. The
// sources of the games name, beside an item, the scene of data/story/timeline.txt that shows it
// ("grells-dog") or the quotation of data/quotations.txt it stands on ("[savings]"); the builder
// reads the reference and holds the people, places, numbers, chapters, pages and days that the
// item's words state to what the scene or the quotation shows. These references are read by the
// builder only: the delivered files do not hold them.
//
// What words can show, and so what the checks hold:
//   a person  (a speaker of the quotation bank: "Vesk", "Ferrit's wife", "the boss") is shown by a
//             quotation that they say or whose words or context name them; by a scene whose
//             quotations do so, or whose "what happens" names them
//   a place   (the ranch map's and the valley's: the bunk house, the barn, the forge, the river,
//             the camp, the road, the yard, the boss's house, Tarranda, Dunmere) is shown by the
//             scene's place, or by the words of the quotation or of the scene's quotations
//   a number  ("340", "three hundred and forty"; "one" alone is no number, it is too often a
//             pronoun) is shown when the same number stands in those words
//   "chapter N" is the chapter of the scene, "p. N" a page of the quotation or scene, and a day of
//   the week the scene's day, or one those words name.

#include <string>
#include <string_view>
#include <vector>

#include "notes_quotations.h"
#include "story_timeline.h"

namespace tw::build {

struct StoryReference {
  const StoryScene* scene = nullptr;     // always set: for a quotation, the scene it stands in
  const Quotation* quotation = nullptr;  // set when the reference is a quotation

  // "[savings] (Grell, chapter 3, p. 53)" or "scene grells-dog (chapter 3, pp. 46-50)".
  std::string described() const;
  // The page the reference stands on: the quotation's, or the scene's first.
  int page() const;
};

// Reads a reference: a scene id, or a quotation id in brackets. Throws BuildError starting with
// `where` for an empty reference, an unknown scene or quotation, or a quotation whose scene the
// timeline does not hold.
StoryReference read_story_reference(std::string_view text, const StoryTimeline& timeline,
                                    const Quotations& quotations, const std::string& where);

// The person of the quotation bank (a speaker other than the narrator) that `text` names, the
// longest name first ("Ferrit's wife" before "Ferrit"), in the order they stand.
std::vector<std::string> people_named(std::string_view text, const Quotations& quotations);
// Whether `reference` shows `person` (see above).
bool shows_person(const StoryReference& reference, const std::string& person,
                  const Quotations& quotations);

// The places of the ranch map and the valley that `text` names, as written in the text.
std::vector<std::string> places_named(std::string_view text);
// Whether `reference` shows the place that `places_named` gave.
bool shows_place(const StoryReference& reference, const std::string& place,
                 const Quotations& quotations);

// Whether the words of what `reference` shows hold `phrase` whole, regardless of case.
bool shows_words(const StoryReference& reference, std::string_view phrase,
                 const Quotations& quotations);

// Throws BuildError "`where`: ..." naming the first person, place, number, chapter, page or day
// of the week that `text` states and `reference` does not show, and the reference.
void check_stated_facts(std::string_view text, const StoryReference& reference,
                        const Quotations& quotations, const std::string& where);

}  // namespace tw::build
