// MATCH MAKER's data: the pairs "MatchUp.DTA" from data/games/match_maker/MatchUp.DTA.txt, with the
// quotations taken from the one bank data/quotations.txt, and the board image "MatchScr.BAS" (a
// program file beside CONFIG.KTB) from data/games/match_maker/MatchScr.BAS.txt. Each pair names
// the scene or quotation of the story it stands on (a quotation pair, its own quotation), and the
// builder holds the card that answers it to that: a name to a person the reference shows, a
// chapter to its chapter, a place to its place, a thing to its words, a speaker to the quotation's
// speaker (and what the "Said by" card adds of people and places to the quotation's scene).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "builders.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/match_maker/match_maker_deal.h"
#include "games/match_maker/match_maker_record.h"
#include "host/headless_host.h"
#include "match_maker_board_image.h"
#include "notes_quotations.h"
#include "notes_text.h"
#include "picture_language.h"
#include "source_lines.h"
#include "story_reference.h"
#include "story_timeline.h"
#include "text_fit.h"
#include "text_words.h"
#include "toolkit/items.h"

namespace tw::build {

using match_maker::match_board_image;
using match_maker::match_data_file;
using match_maker::match_pairs_dealt;
using match_maker::match_panel_width;
namespace {

// The game needs 15 pairs for one board; the delivery offers twice that, so that boards differ.
constexpr std::size_t delivered_minimum_pairs = 30;

// One accepted line of the source. The place is kept as "path:line" so that the check for repeated
// texts, which runs once all lines are read, can still name both lines at fault.
struct SourcePair {
  std::string first, second;  // code page 437
  std::string where;
};

// Makes a key for comparison, not a text to deliver: "The Boss" and "the boss" both become
// "theboss". Code page 437 has letters above 127; without the unsigned cast a signed char would
// hand tolower a negative number.
std::string folded(std::string text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

void check_fits_a_panel(const std::string& text, const std::string& where) {
  if (text.empty()) throw BuildError(where + ": an empty text");
  if (static_cast<int>(text.size()) < match_panel_width) return;  // centred on one row
  check_fits(text, match_maker::match_panel_area, where, "'" + text + "'", "a panel");
}

// A pair's reference, `reference_text` (empty when the line names none), checked against its kind:
// throws BuildError naming `where` when the card that answers the pair disagrees with the story.
void check_against_the_story(const std::string& kind, const std::string& first,
                             const std::string& second, const std::string& reference_text,
                             const StoryTimeline& timeline, const Quotations& quotations,
                             const std::string& where) {
  if (kind == "quotation") {
    if (!reference_text.empty())
      throw BuildError(where + ": a quotation pair stands on its own quotation; it names no other");
    const StoryReference reference =
        read_story_reference("[" + first + "]", timeline, quotations, where);
    // What the "Said by" card tells of the moment, past the speaker, belongs to the quotation's
    // scene.
    const std::size_t speaker_end = ("Said by " + reference.quotation->speaker).size();
    check_stated_facts(second.substr(std::min(speaker_end, second.size())),
                       {reference.scene, nullptr}, quotations,
                       where + ": the card '" + second + "'");
    return;
  }
  if (kind == "character") {
    const std::vector<std::string> people = people_named(first, quotations);
    if (reference_text.empty()) {
      // The author is no person of the story, and no scene shows him.
      if (!people.empty())
        throw BuildError(where + ": " + people.front() +
                         " is a person of the story; name the scene or [quotation] that shows "
                         "them, after a bar");
      return;
    }
    const StoryReference reference =
        read_story_reference(reference_text, timeline, quotations, where);
    if (people.empty())
      throw BuildError(where + ": '" + first + "' is no person of the story, which " +
                       reference.described() + " could show");
    for (const std::string& person : people)
      if (!shows_person(reference, person, quotations))
        throw BuildError(where + ": " + reference.described() + " does not show " + person +
                         " (they neither say its words nor stand in them)");
    return;
  }
  if (reference_text.empty())
    throw BuildError(where + ": the pair names no scene or [quotation] of the story, after a bar");
  const StoryReference reference =
      read_story_reference(reference_text, timeline, quotations, where);
  if (kind == "event") {
    if (second != "Chapter " + std::to_string(reference.scene->chapter))
      throw BuildError(where + ": '" + second + "', but " + reference.described() +
                       " is in chapter " + std::to_string(reference.scene->chapter));
  } else if (kind == "place") {
    const std::vector<std::string> places = places_named(first);
    if (places.empty())
      throw BuildError(where + ": '" + first + "' is no place of the ranch map or the valley");
    for (const std::string& place : places)
      if (!shows_place(reference, place, quotations))
        throw BuildError(where + ": '" + first + "', but " + reference.described() + " happens " +
                         reference.scene->place + " and its words do not name " + place);
  } else if (kind == "thing") {
    std::string thing = first;
    for (const char* article : {"the ", "a ", "an "})
      if (lower_case(thing).rfind(article, 0) == 0) thing.erase(0, std::strlen(article));
    if (!shows_words(reference, thing, quotations))
      throw BuildError(where + ": the words of " + reference.described() + " do not name '" +
                       thing + "'");
  }
}

std::vector<SourcePair> read_pairs(const std::filesystem::path& source,
                                   const StoryTimeline& timeline, const Quotations& quotations) {
  constexpr std::string_view format = "kind: first text | second text | scene or [quotation]";
  std::vector<SourcePair> pairs;
  for (const auto& [fields, where, number] :
       read_bar_lines(read_source_text(source), source.string(), 2, 3, format)) {
    const std::size_t colon = fields[0].find(':');
    if (colon == std::string::npos)
      throw BuildError(where + ": expected '" + std::string(format) + "'");
    const std::string kind = trim(fields[0].substr(0, colon));
    const std::string first_source = trim(fields[0].substr(colon + 1));
    std::string first = first_source;
    const std::string second = to_delivered_text(fields[1], where);
    const std::string reference = fields.size() > 2 ? fields[2] : "";
    if (kind == "quotation") {
      const Quotation* quotation = quotations.find(first);
      if (!quotation) throw BuildError(where + ": no quotation '" + first + "'");
      const std::string said_by = "Said by " + to_delivered_text(quotation->speaker, where);
      if (second.compare(0, said_by.size(), said_by) != 0)
        throw BuildError(where + ": the words of " + quotation->speaker + " go with '" + said_by +
                         " ...'");
      first = quotation->text;
    } else if (kind == "event") {
      if (second.size() != 9 || second.compare(0, 8, "Chapter ") != 0 || second[8] < '1' ||
          second[8] > '6')
        throw BuildError(where + ": an event goes with 'Chapter 1' to 'Chapter 6'");
    } else if (kind != "character" && kind != "place" && kind != "thing") {
      throw BuildError(where + ": kind '" + kind +
                       "' is not character, quotation, event, place or thing");
    }
    SourcePair pair{to_delivered_text(first, where), second, where};
    check_fits_a_panel(pair.first, where);
    check_fits_a_panel(pair.second, where);
    check_against_the_story(kind, first_source, second, reference, timeline, quotations, where);
    pairs.push_back(std::move(pair));
  }
  // A card's text must belong to one pair only, or a right match could be counted wrong.
  std::map<std::string, std::string> seen;
  for (const SourcePair& pair : pairs)
    for (const std::string* text : {&pair.first, &pair.second}) {
      const auto [at, fresh] = seen.emplace(folded(*text), pair.where);
      if (!fresh)
        throw BuildError(pair.where + ": '" + *text + "' is also a text of " + at->second +
                         "; a card would match two pairs");
    }
  if (pairs.size() < match_pairs_dealt)
    throw BuildError(source.string() + ": " + std::to_string(pairs.size()) +
                     " pairs cannot fill the board's " + std::to_string(match_pairs_dealt));
  if (pairs.size() < delivered_minimum_pairs)
    throw BuildError(source.string() + ": " + std::to_string(pairs.size()) +
                     " pairs; the game needs at least " + std::to_string(delivered_minimum_pairs) +
                     " to vary its boards");
  return pairs;
}

// The number of pairs goes first, as a float, then the two texts of each pair in source order.
std::string pairs_bytes(const std::vector<SourcePair>& pairs) {
  std::string bytes = write_items({Item{static_cast<float>(pairs.size())}});
  for (const SourcePair& pair : pairs) bytes += write_items({Item{pair.first}, Item{pair.second}});
  return bytes;
}

}  // namespace

void build_match_maker(const BuildContext& context) {
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  const std::string pairs = pairs_bytes(read_pairs(
      context.game_source(match_maker_record.name, match_data_file), timeline, quotations));
  const std::string board =
      match_board_cells(context.game_source(match_maker_record.name, match_board_image));
  write_delivered(context.study_data(), match_data_file, pairs);
  try {
    // The picture file is the text page's memory: saved from a console that holds the board.
    HeadlessHost host;
    Console console{host, FileSystem(context.out)};
    std::memcpy(console.video_memory().data(), board.data(), board.size());
    console.save_picture(match_board_image, 0, board.size());
  } catch (const RuntimeError& e) {
    throw BuildError(std::string("MATCH MAKER data: ") + e.what());
  }
}

}  // namespace tw::build
